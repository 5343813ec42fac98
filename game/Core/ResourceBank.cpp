/*
 * Keeps four balances in one array, indexed by resource type. Spending and stealing both withdraw
 * through the single-resource Add, so the floor at 0 and the Changed event are handled once. A
 * whole cost is checked by Missing before TrySpend takes its first part.
 */
#include "Core/ResourceBank.h"

#include <algorithm>
#include <cmath>

#include "Data/ResourceInfo.h"

namespace game {

namespace {
double StartValue(double v) { return std::isfinite(v) ? std::max(0.0, v) : 0.0; }
}  // namespace

ResourceBank::ResourceBank(double wood, double scrap, double food, double gold)
    : values_{StartValue(wood), StartValue(scrap), StartValue(food), StartValue(gold)} {}

ResourceBank::ResourceBank(const Cost& start) : ResourceBank(start.wood, start.scrap, start.food, start.gold) {}

int ResourceBank::Index(ResourceType t) {
    int i = static_cast<int>(t);
    // An out-of-range type lands on slot 3, gold in ToCost, so the array access stays in bounds.
    return (i >= 0 && i < 4) ? i : 3;
}

double ResourceBank::Get(ResourceType t) const { return values_[Index(t)]; }

void ResourceBank::Add(ResourceType t, double amount) {
    if (amount == 0 || !std::isfinite(amount)) return;
    double& v = values_[Index(t)];
    double old = v;
    // With 5 held, a cost of 5.0000005 passes the slack; the balance stops at 0 and listeners hear
    // −5.
    double now = std::max(0.0, old + amount);
    v = now;
    Changed.Invoke(t, now - old);
}

void ResourceBank::Add(const Cost& c) {
    for (ResourceType t : ResourceInfo::All) Add(t, c[t]);
}

bool ResourceBank::CanAfford(ResourceType t, double amount) const { return amount <= Get(t) + kSlack; }

bool ResourceBank::CanAfford(const Cost& c) const { return !Missing(c).has_value(); }

bool ResourceBank::TrySpend(const Cost& c) {
    if (!CanAfford(c)) return false;
    for (ResourceType t : ResourceInfo::All) Add(t, -c[t]);
    return true;
}

std::optional<ResourceType> ResourceBank::Missing(const Cost& c) const {
    for (ResourceType t : ResourceInfo::All) {
        // A NaN part can never be paid.
        if (!(c[t] <= Get(t) + kSlack)) return t;
    }
    return std::nullopt;
}

double ResourceBank::Steal(ResourceType t, double percent, double min) {
    double balance = Get(t);
    double want = std::floor(balance * percent);
    if (!std::isfinite(want)) want = 0;
    // With 50 held, percent 0.1 and min 10, want is 5 and min raises it to 10; with 6 held, only 6
    // is taken.
    double amount = std::min(balance, std::max(min, want));
    if (!(amount > 0)) return 0;
    Add(t, -amount);
    return amount;
}

Cost ResourceBank::ToCost() const { return {values_[0], values_[1], values_[2], values_[3]}; }

}  // namespace game
