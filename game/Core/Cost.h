#pragma once
// Cost: a four-part amount of wood, scrap, food and gold.
//
// Used for prices, rewards, production rates and saved balances; copied by
// value. Prices scale with Scaled, which rounds each part up; addition and
// multiplication by a factor do not round. Saved as {"wood","scrap","food",
// "gold"} in that order.

#include "Data/Enums.h"

namespace game {

struct Cost {
    double wood = 0;
    double scrap = 0;
    double food = 0;
    double gold = 0;

    static constexpr int Count = 4;

    Cost() = default;
    constexpr Cost(double w, double s, double f, double g) : wood(w), scrap(s), food(f), gold(g) {}

    // Part by resource: Wood, Scrap, Food, and any other value reads gold.
    double& operator[](ResourceType t);
    double operator[](ResourceType t) const;

    // True when no part is positive (negative parts count as nothing).
    bool IsZero() const;
    // Each part times k, rounded up to a whole number.
    Cost Scaled(double k) const;

    Cost operator+(const Cost& o) const { return {wood + o.wood, scrap + o.scrap, food + o.food, gold + o.gold}; }
    Cost operator*(double k) const { return {wood * k, scrap * k, food * k, gold * k}; }
    bool operator==(const Cost& o) const = default;

    template <class V>
    void Fields(V& v) {
        v("wood", wood);
        v("scrap", scrap);
        v("food", food);
        v("gold", gold);
    }
};

}  // namespace game
