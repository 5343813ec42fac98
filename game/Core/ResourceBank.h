#pragma once
// ResourceBank: the player's live balances of the four resources.
//
// Balances are doubles and never below 0. Add is the one write path; every
// accepted change raises Changed with the actual change of the balance
// (after clamping at 0). Affordability allows a slack of 0.000001 so that
// balances accumulated in fractions are not refused by rounding noise.
// Amounts that are not finite numbers (NaN, ±infinity) are ignored.

#include <optional>

#include "Core/Cost.h"
#include "Core/Event.h"
#include "Data/Enums.h"

namespace game {

class ResourceBank {
public:
    static constexpr double kSlack = 0.000001;

    // Start balances; negative or non-finite values start at 0.
    ResourceBank() = default;
    ResourceBank(double wood, double scrap, double food, double gold);
    explicit ResourceBank(const Cost& start);

    double Get(ResourceType t) const;

    // Adds amount (negative to withdraw), stopping at 0. Zero and
    // non-finite amounts do nothing and raise nothing.
    void Add(ResourceType t, double amount);
    // Add of each part, in resource order.
    void Add(const Cost& c);

    bool CanAfford(ResourceType t, double amount) const;
    bool CanAfford(const Cost& c) const;
    // Withdraws the whole cost when affordable; otherwise changes nothing.
    bool TrySpend(const Cost& c);
    // The first resource the cost exceeds, or none.
    std::optional<ResourceType> Missing(const Cost& c) const;
    // Takes min(balance, max(min, floor(balance × percent))) and returns it.
    double Steal(ResourceType t, double percent, double min);

    Cost ToCost() const;

    // (resource, signed change) after every accepted Add.
    Event<ResourceType, double> Changed;

private:
    static int Index(ResourceType t);
    double values_[4] = {0, 0, 0, 0};
};

}  // namespace game
