/*
 * Extends the plain item with a rod's own numbers and presents both sets to a visitor. The type
 * only holds values and computes nothing from them. As it derives from ItemDefinition, a rod can
 * be used through an item pointer.
 */
#pragma once
// RodDefinition: a fishing rod — its handling values, price, the fish trade
// that can pay for it and its upgrade price base.

#include <string>

#include "Data/ItemDefinition.h"

namespace game {

class RodDefinition : public ItemDefinition {
public:
    RodType rodType = RodType::Bamboo;
    int tier = 0;
    float biteWait = 1;
    float hookWindow = 0.8f;
    float tension = 1;
    float reelPower = 1;
    float luck = 0;
    float nightLuck = 0;
    float priceBonus = 0;
    double goldPrice = 0;
    // Each trade quality pairs with the count that follows it; both counts default to 0.
    ItemQuality tradeQuality = ItemQuality::Epic;
    int tradeCount = 0;
    ItemQuality tradeQuality2 = ItemQuality::Legendary;
    int tradeCount2 = 0;
    double upgradeBaseCost = 200;
    std::string rodModel;

    // Hides the base template and is not virtual, so a call through an ItemDefinition visits the
    // item keys only.
    template <class V>
    void Fields(V& v) {
        // Visits the inherited keys first, so id and the other item fields precede the rod's own.
        ItemDefinition::Fields(v);
        v("rodType", rodType);
        v("tier", tier);
        v("biteWait", biteWait);
        v("hookWindow", hookWindow);
        v("tension", tension);
        v("reelPower", reelPower);
        v("luck", luck);
        v("nightLuck", nightLuck);
        v("priceBonus", priceBonus);
        v("goldPrice", goldPrice);
        v("tradeQuality", tradeQuality);
        v("tradeCount", tradeCount);
        v("tradeQuality2", tradeQuality2);
        v("tradeCount2", tradeCount2);
        v("upgradeBaseCost", upgradeBaseCost);
        v("rodModel", rodModel);
    }
};

}  // namespace game
