// Item stacks, kept fish, catch records, rods and bait over the save.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Core/Inventory.h"
#include "Core/SaveData.h"
#include "Data/GameConfig.h"
#include "engine/core/Random.h"

namespace game {
namespace {

// Gives each test a small catalogue in cfg and a blank save. Inventory works directly on the
// SaveData passed to it, so tests read results from save and also plant entries there that the
// public calls would not create. GoogleTest builds a new fixture for each test, so nothing carries
// over from one to the next.
class InventoryTest : public ::testing::Test {
protected:
    InventoryTest() {
        // Quality and sortOrder are picked so that the sort test has exactly one valid order. The
        // two Rare materials differ only by sortOrder (glue 0, steel 1), and plank's 2 puts it
        // behind the Common worm with 0.
        plank = Item<ItemDefinition>("plank", ItemQuality::Common, 2);
        pearl = Item<ItemDefinition>("pearl", ItemQuality::Epic, 0, ItemCategory::Treasure);
        steel = Item<ItemDefinition>("steel_plate", ItemQuality::Rare, 1);
        glue = Item<ItemDefinition>("glue", ItemQuality::Rare, 0);
        cfg.items = {plank, pearl, steel, glue};
        cod = Item<FishDefinition>("cod", ItemQuality::Common, 0, ItemCategory::Fish);
        // Only cod gets a weight range and a price here. The random catches in the uid test must
        // land between 0.3 and 1.5.
        cod->minWeight = 0.3f;
        cod->maxWeight = 1.5f;
        cod->sellPrice = 100;
        eel = Item<FishDefinition>("eel", ItemQuality::Rare, 0, ItemCategory::Fish);
        cfg.fish = {cod, eel};
        worm = Item<BaitDefinition>("worm", ItemQuality::Common, 0, ItemCategory::Bait);
        cfg.baits = {worm};
        bamboo = Item<RodDefinition>("bamboo_rod", ItemQuality::Common, 0, ItemCategory::Rod);
        carbon = Item<RodDefinition>("carbon_rod", ItemQuality::Rare, 0, ItemCategory::Rod);
        cfg.rods = {bamboo, carbon};
    }

    // Builds a definition of any of the config's types and shares it between the fixture member
    // and cfg. Both hold the same object, which is why tests can compare the pointers Inventory
    // returns with plank.get() and the like.
    template <class T>
    std::shared_ptr<T> Item(const char* id, ItemQuality q, int sortOrder, ItemCategory c = ItemCategory::Material) {
        auto d = std::make_shared<T>();
        d->id = id;
        d->displayName = id;
        d->quality = q;
        d->sortOrder = sortOrder;
        d->category = c;
        return d;
    }

    GameConfig cfg;
    SaveData save;
    std::shared_ptr<ItemDefinition> plank, pearl, steel, glue;
    std::shared_ptr<FishDefinition> cod, eel;
    std::shared_ptr<BaitDefinition> worm;
    std::shared_ptr<RodDefinition> bamboo, carbon;
};

// The constructor itself writes the starter rod into the save, so merely creating an Inventory can
// change the record.
TEST_F(InventoryTest, StarterRodIsGivenOnlyWhenNoneOwned) {
    Inventory inv(save, cfg);
    ASSERT_EQ(save.rods.size(), 1u);
    EXPECT_EQ(save.rods[0].id, "bamboo_rod");
    EXPECT_EQ(save.rods[0].level, 1);
    EXPECT_EQ(inv.EquippedRod(), bamboo.get());

    // A save that already has a rod is left as it is: the list stays at one entry and that rod is
    // the equipped one.
    SaveData owned;
    owned.rods = {{"carbon_rod", 3}};
    Inventory again(owned, cfg);
    EXPECT_EQ(owned.rods.size(), 1u);
    EXPECT_EQ(again.EquippedRod(), carbon.get());

    // With no rods in the config there is nothing to hand out, so both equipped-rod getters must
    // return null instead of indexing an empty list.
    GameConfig noRods;
    SaveData empty;
    Inventory none(empty, noRods);
    EXPECT_EQ(none.EquippedRodSave(), nullptr);
    EXPECT_EQ(none.EquippedRod(), nullptr);
}

// The third argument of Add decides whether Changed fires. ItemAdded is separate from it and
// reports gains only.
TEST_F(InventoryTest, StacksGrowShrinkAndDisappear) {
    Inventory inv(save, cfg);
    std::vector<std::pair<const ItemDefinition*, int>> added;
    int changed = 0;
    inv.ItemAdded.Add([&](const ItemDefinition* d, int n) { added.push_back({d, n}); });
    inv.Changed.Add([&] { ++changed; });

    inv.Add(plank.get(), 3, true);
    EXPECT_EQ(inv.Count(plank.get()), 3);
    EXPECT_EQ(inv.Count("plank"), 3);
    // Taking 5 from a stack of 3 stops at 0 instead of going negative, and the emptied entry is
    // erased from the save, not kept with a zero count.
    inv.Add(plank.get(), -5, false);
    EXPECT_EQ(inv.Count(plank.get()), 0);
    EXPECT_TRUE(save.items.empty());
    EXPECT_EQ(added.size(), 1u);  // gains only
    EXPECT_EQ(changed, 1);        // notify only when asked

    // A null item or a zero amount is a no-op, so the Changed counter stays at 1.
    inv.Add(nullptr, 4);
    inv.Add(plank.get(), 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(inv.Count("unknown_id"), 0);
    // The cast names the pointer overload of Count, as opposed to the one that takes an id.
    EXPECT_EQ(inv.Count(static_cast<const ItemDefinition*>(nullptr)), 0);
}

TEST_F(InventoryTest, AddingFishKeepsSeparateFishWithUidsAndRecords) {
    // Fish added by number get random weights, so the seed makes the run repeatable.
    engine::Random::Seed(7);
    Inventory inv(save, cfg);
    std::vector<int> counts;
    inv.ItemAdded.Add([&](const ItemDefinition*, int n) { counts.push_back(n); });
    inv.Add(cod.get(), 3, true);
    ASSERT_EQ(inv.Fish().size(), 3u);
    // Three fish added in one call raise one ItemAdded with 3, not three events with 1.
    EXPECT_EQ(counts, (std::vector<int>{3}));
    EXPECT_EQ(inv.Count(cod.get()), 3);
    EXPECT_TRUE(save.items.empty());  // fish never stack
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(inv.Fish()[i].uid, i + 1);
        EXPECT_GE(inv.Fish()[i].weight, 0.3f);
        EXPECT_LE(inv.Fish()[i].weight, 1.5f);
    }
    // Uids 1 to 3 are handed out, and the counter in the save holds the next free one.
    EXPECT_EQ(save.nextFishUid, 4);
    ASSERT_NE(inv.RecordOf("cod"), nullptr);
    EXPECT_EQ(inv.RecordOf("cod")->count, 3);

    // Uids are never reused, even after removal.
    FishSave first = inv.Fish()[0];
    // The fish was copied before this call, so the same value can be offered twice. The second
    // removal finds no such fish and returns false. The next catch then gets 4, not the freed 1.
    EXPECT_TRUE(inv.RemoveFish(first));
    EXPECT_FALSE(inv.RemoveFish(first));
    EXPECT_EQ(inv.AddFish(cod.get(), 1.0f, false).uid, 4);
}

// Both 0.125f and 0.375f are exact in binary, so they are true ties: 12.5 goes down to the even 12
// and 37.5 goes up to the even 38. The other inputs round normally, as 299.4 to 299. Weights above
// cod's maximum of 1.5 are stored without clamping.
TEST_F(InventoryTest, WeightsAreRoundedHalfToEvenToTwoDecimals) {
    struct Case {
        float in, stored;
    };
    const Case cases[] = {{0.456f, 0.46f}, {0.125f, 0.12f}, {0.375f, 0.38f}, {1.0f, 1.0f}, {2.994f, 2.99f}};
    Inventory inv(save, cfg);
    for (const auto& c : cases) EXPECT_FLOAT_EQ(inv.AddFish(cod.get(), c.in, false).weight, c.stored) << c.in;
    // The record takes the rounded weight, not the 2.994 that was passed in.
    EXPECT_FLOAT_EQ(inv.RecordOf("cod")->best, 2.99f);
}

// The count goes up with every catch, while best keeps the larger weight: 2.0 after 3.5 leaves
// 3.5. A species without a catch has no record at all, so RecordOf returns null and callers must
// check for it.
TEST_F(InventoryTest, RecordCatchCountsWithoutKeeping) {
    Inventory inv(save, cfg);
    inv.RecordCatch(eel.get(), 3.5f);
    inv.RecordCatch(eel.get(), 2.0f);
    EXPECT_TRUE(inv.Fish().empty());
    EXPECT_EQ(inv.RecordOf("eel")->count, 2);
    EXPECT_FLOAT_EQ(inv.RecordOf("eel")->best, 3.5f);
    EXPECT_EQ(inv.RecordOf("cod"), nullptr);
}

// Of 0.8, 0.5 and 1.1, paying two cod takes 0.5 and 0.8 and leaves the heaviest. The listener is
// attached after the fish are added, so the single Changed belongs to the whole payment, not to
// each fish.
TEST_F(InventoryTest, SpendingFishTakesTheLightest) {
    Inventory inv(save, cfg);
    inv.AddFish(cod.get(), 0.8f, false);
    inv.AddFish(cod.get(), 0.5f, false);
    inv.AddFish(cod.get(), 1.1f, false);
    int changed = 0;
    inv.Changed.Add([&] { ++changed; });
    EXPECT_TRUE(inv.TrySpend({{cod.get(), 2}}));
    ASSERT_EQ(inv.Fish().size(), 1u);
    EXPECT_FLOAT_EQ(inv.Fish()[0].weight, 1.1f);
    EXPECT_EQ(changed, 1);
}

// Each entry of 2 would pass on its own against 3 planks, so the check has to add up equal items
// first: 2 + 2 = 4 is more than 3. One more plank makes the same price payable and uses up the
// stack.
TEST_F(InventoryTest, SameItemTwiceInOnePriceNeedsAndTakesTheSum) {
    Inventory inv(save, cfg);
    inv.Add(plank.get(), 3, false);
    std::vector<ItemAmount> price = {{plank.get(), 2}, {plank.get(), 2}};
    EXPECT_FALSE(inv.Has(price));
    EXPECT_EQ(inv.FirstMissing(price), plank.get());
    EXPECT_FALSE(inv.TrySpend(price));
    EXPECT_EQ(inv.Count(plank.get()), 3);
    inv.Add(plank.get(), 1, false);
    EXPECT_TRUE(inv.TrySpend(price));
    EXPECT_EQ(inv.Count(plank.get()), 0);
}

TEST_F(InventoryTest, HasAndFirstMissing) {
    Inventory inv(save, cfg);
    inv.Add(plank.get(), 5, false);
    inv.AddFish(cod.get(), 1, false);
    struct Case {
        std::vector<ItemAmount> list;
        bool has;
        const ItemDefinition* missing;
    };
    // Has and FirstMissing are checked on the same lists, since they must agree. Zero and negative
    // amounts ask nothing, even for items not owned. When several items are short, the first in
    // list order is reported, so steel comes before pearl. Fish are counted from the kept fish, so
    // one cod covers a price of 1 but not 2.
    const Case cases[] = {
        {{}, true, nullptr},
        {{{plank.get(), 5}}, true, nullptr},
        {{{plank.get(), 6}}, false, plank.get()},
        {{{nullptr, 99}, {plank.get(), 1}}, true, nullptr},  // entries without an item ask nothing
        {{{steel.get(), 0}, {pearl.get(), -2}}, true, nullptr},
        {{{plank.get(), 1}, {steel.get(), 1}, {pearl.get(), 1}}, false, steel.get()},
        {{{cod.get(), 1}}, true, nullptr},
        {{{cod.get(), 2}}, false, cod.get()},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(inv.Has(cases[i].list), cases[i].has) << i;
        EXPECT_EQ(inv.FirstMissing(cases[i].list), cases[i].missing) << i;
    }
    // A refused spend changes nothing.
    EXPECT_FALSE(inv.TrySpend({{plank.get(), 2}, {steel.get(), 1}}));
    // Plank comes first in that price and could be paid, yet none is taken, because the whole list
    // is checked before anything is removed.
    EXPECT_EQ(inv.Count(plank.get()), 5);
}

TEST_F(InventoryTest, StacksSortByQualityThenSortOrderAndFilter) {
    Inventory inv(save, cfg);
    inv.Add(plank.get(), 1, false);  // Common, 2
    inv.Add(glue.get(), 1, false);   // Rare, 0
    inv.Add(pearl.get(), 2, false);  // Epic treasure
    inv.Add(steel.get(), 4, false);  // Rare, 1
    inv.Add(worm.get(), 9, false);   // Common, 0: bait stacks like any item
    // These two entries go straight into the save: one id that the config does not know and one
    // stack with nothing in it. Stacks must skip both, or the list would hold seven entries
    // instead of five.
    save.items.push_back({"retired_item", 5});
    save.items.push_back({"plank", 0});

    std::vector<Inventory::Entry> all = inv.Stacks();
    std::vector<const ItemDefinition*> order;
    for (const auto& e : all) order.push_back(e.item);
    // Higher quality comes first, and within one quality the lower sortOrder: Epic pearl, Rare
    // glue 0 and steel 1, then Common worm 0 and plank 2.
    EXPECT_EQ(order, (std::vector<const ItemDefinition*>{pearl.get(), glue.get(), steel.get(), worm.get(), plank.get()}));
    EXPECT_EQ(all[0].count, 2);

    auto materials = inv.Stacks(ItemCategory::Material);
    EXPECT_EQ(materials.size(), 3u);
    auto baits = inv.Stacks(ItemCategory::Bait);
    ASSERT_EQ(baits.size(), 1u);
    EXPECT_EQ(baits[0].count, 9);
}

TEST_F(InventoryTest, FishOfQualityCountAndRemoval) {
    Inventory inv(save, cfg);
    inv.AddFish(eel.get(), 3.0f, false);
    inv.AddFish(eel.get(), 2.0f, false);
    inv.AddFish(cod.get(), 1.0f, false);
    // A fish whose species is not in the config has no quality to look up, so it must not be
    // counted.
    save.fish.push_back({99, "extinct", 1.0f});
    EXPECT_EQ(inv.FishCountOfQuality(ItemQuality::Rare), 2);
    EXPECT_EQ(inv.FishCountOfQuality(ItemQuality::Legendary), 0);
    int changed = 0;
    inv.Changed.Add([&] { ++changed; });
    // The second argument is the most fish to remove. A limit of 0 removes nothing and raises no
    // Changed.
    EXPECT_EQ(inv.RemoveFishOfQuality(ItemQuality::Rare, 0), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(inv.RemoveFishOfQuality(ItemQuality::Rare, 1), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_FLOAT_EQ(inv.Fish()[0].weight, 3.0f);  // the lighter eel went
    // Asking for more than there are is allowed: one eel is left, so the call for 5 removes it and
    // returns 1.
    EXPECT_EQ(inv.RemoveFishOfSpecies("eel", 5), 1);
    EXPECT_EQ(inv.FishCount("eel"), 0);
}

// ReturnFish puts back a fish that was removed earlier. Uids must stay unique, and the counter
// must stay above every uid in use.
TEST_F(InventoryTest, ReturnedFishKeepsItsUidUnlessTakenThenGetsAFreshOne) {
    Inventory inv(save, cfg);
    FishSave fs = inv.AddFish(cod.get(), 0.9f, false);
    ASSERT_TRUE(inv.RemoveFish(fs));
    int changed = 0;
    inv.Changed.Add([&] { ++changed; });
    inv.ReturnFish(fs);
    ASSERT_EQ(inv.Fish().size(), 1u);
    EXPECT_EQ(inv.Fish()[0].uid, fs.uid);
    // The same uid again (a collision): the fish is kept under a new uid.
    const int next = save.nextFishUid;
    FishSave twin{fs.uid, "cod", 1.7f};
    // The first fish holds uid 1 and the counter stands at 2, so the twin becomes 2 and the
    // counter moves to 3. Its weight stays 1.7, although that is over cod's maximum.
    inv.ReturnFish(twin);
    ASSERT_EQ(inv.Fish().size(), 2u);
    EXPECT_EQ(inv.Fish()[1].uid, next);
    EXPECT_FLOAT_EQ(inv.Fish()[1].weight, 1.7f);
    EXPECT_EQ(save.nextFishUid, next + 1);
    EXPECT_EQ(changed, 2);
    // A returned uid beyond the counter moves it on, so new catches never meet it.
    inv.ReturnFish({next + 10, "cod", 1.0f});
    EXPECT_EQ(save.nextFishUid, next + 11);
    EXPECT_EQ(inv.AddFish(cod.get(), 1.0f, false).uid, next + 11);
}

// The price factor runs from 75% at the minimum weight to 135% at the maximum, and weights outside
// the range are clamped to it. The bonus multiplies the result: 100 * 0.75 * 1.5 = 112.5.
// Fractions go up to the next whole number, so the tiny excess of 1.35f is enough to turn 135 into
// 136.
TEST_F(InventoryTest, FishPriceAcrossTheWeightRange) {
    struct Case {
        float min, max, weight, bonus;
        double price;
    };
    const Case cases[] = {
        {0.3f, 1.5f, 0.3f, 0, 75},    // lightest: 75%
        // Heaviest: 135%, in single precision (1.35f lies just above 1.35).
        {0.3f, 1.5f, 1.5f, 0, 136},
        {0.3f, 1.5f, 9.0f, 0, 136},   // clamped
        {0.3f, 1.5f, 0.0f, 0, 75},
        {2.0f, 2.0f, 2.0f, 0, 105},   // no range: the middle
        {0.3f, 1.5f, 0.3f, 0.5f, 113},  // 112.5 rounded up
    };
    for (const auto& c : cases) {
        FishDefinition d;
        d.sellPrice = 100;
        d.minWeight = c.min;
        d.maxWeight = c.max;
        EXPECT_EQ(Inventory::FishPrice(&d, c.weight, c.bonus), c.price) << c.weight;
    }
    // A missing definition is worth 0, so callers need no null check of their own.
    EXPECT_EQ(Inventory::FishPrice(nullptr, 1, 0), 0);
}

TEST_F(InventoryTest, RodsEquipClampAndBait) {
    Inventory inv(save, cfg);
    int added = 0;
    inv.ItemAdded.Add([&](const ItemDefinition*, int) { ++added; });
    // A rod is owned once: the second call adds no entry and raises no event. The total of 2 is
    // the starter bamboo plus one carbon.
    inv.AddRod(carbon.get());
    inv.AddRod(carbon.get());
    EXPECT_EQ(inv.Rods().size(), 2u);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(inv.HasRod("carbon_rod"));
    // The equipped rod is an index into the save's rod list. With two rods, 7 is clamped to 1 and
    // -1 to 0.
    inv.Equip(7);
    EXPECT_EQ(save.equippedRod, 1);
    inv.Equip(-1);
    EXPECT_EQ(save.equippedRod, 0);
    // Writing the field directly bypasses the clamp in Equip, so the getter has to clamp on its
    // own: 12 reads as the last rod.
    save.equippedRod = 12;  // an out-of-range saved index still reads a rod
    EXPECT_EQ(inv.EquippedRod(), carbon.get());

    inv.Add(worm.get(), 1, false);
    inv.EquipBait(worm.get());
    EXPECT_EQ(inv.EquippedBait(), worm.get());
    // Running out of bait is not the same as taking it off. EquippedBait returns null while none
    // is owned, but the chosen id stays in the save.
    inv.Add(worm.get(), -1, false);
    EXPECT_EQ(inv.EquippedBait(), nullptr);
    EXPECT_EQ(save.equippedBait, "worm");
    inv.EquipBait(nullptr);
    EXPECT_EQ(save.equippedBait, "");
}

}  // namespace
}  // namespace game
