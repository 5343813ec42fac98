// The loot grant with the real relic manager behind the sea's links: a
// caught relic crate reveals a relic of its quality.
#include <gtest/gtest.h>

#include <vector>

#include "RelicTestScene.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/Loot.h"
#include "Floating/SeaLinks.h"
#include "Relics/RelicCrate.h"
#include "Relics/RelicManager.h"
#include "engine/core/GameObject.h"

using game::RelicManager;
using game::RelicQuality;
using test::MakeRelic;

namespace {

// Runs a full scene and records the two outputs of a loot grant: the reveal shown to the player
// and the RelicFound event. The catalogue has a single relic for each of Blue, Purple and Gold, so
// a given quality leads to a known relic. It has no Red one, and "gold" has a maximum of 1, so its
// second find converts.
class RelicLootTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RelicSceneOptions o;
        o.relics = {MakeRelic("blue", RelicQuality::Blue), MakeRelic("purple", RelicQuality::Purple),
                    MakeRelic("gold", RelicQuality::Gold, {}, 1)};
        scene_ = std::make_unique<test::RelicTestScene>(o);
        scene_->Begin();
        // Replaces the reveal display with a recorder, so the tests can read the results that
        // would be shown.
        Relics().showReveal = [this](const RelicManager::GrantResult& r) { reveals_.push_back(r); };
        found_ = game::GameEvents::RelicFound.Add([this](const game::RelicDefinition* d) { events_.push_back(d); });
    }
    // The handler holds a pointer to this fixture while the event is global, so it has to be
    // removed here, or a find in a later test would write into a destroyed object.
    void TearDown() override { game::GameEvents::RelicFound.Remove(found_); }

    RelicManager& Relics() { return scene_->Relics(); }
    game::GameManager& Hub() { return scene_->Hub(); }

    std::unique_ptr<test::RelicTestScene> scene_;
    std::vector<RelicManager::GrantResult> reveals_;
    std::vector<const game::RelicDefinition*> events_;
    // The handle returned by Add, kept so that TearDown can remove exactly this handler.
    int found_ = 0;
};

}  // namespace

TEST_F(RelicLootTest, ACaughtCrateRevealsARelicOfItsQuality) {
    game::FloatingItem* item = Relics().SpawnSurfaceCrate();
    ASSERT_NE(item, nullptr);
    // Overrides the quality the crate got at spawning, so the outcome does not depend on it. The
    // link must read the crate's current value, as the next line confirms.
    item->gameObject().GetComponent<game::RelicCrate>()->SetQuality(RelicQuality::Gold);
    ASSERT_EQ(game::SeaLinks::I().crateQuality(*item), RelicQuality::Gold);

    // Goes the whole way of a catch: the item's quality is read through the link, a relic of that
    // quality is granted, then the reveal and the event follow.
    game::Loot::Collect(item, {0, 0, 5}, true, 1.0f);
    const game::RelicDefinition* gold = scene_->Def("gold");
    EXPECT_EQ(Relics().Level(gold), 1);
    ASSERT_EQ(reveals_.size(), 1u);
    EXPECT_EQ(reveals_[0].def, gold);
    EXPECT_TRUE(reveals_[0].isNew);
    EXPECT_EQ(reveals_[0].newLevel, 1);
    EXPECT_EQ(events_, (std::vector<const game::RelicDefinition*>{gold}));
    EXPECT_EQ(Hub().Save().relicsFound, 1);
    // The collected item is used up and cannot be caught a second time.
    EXPECT_FALSE(item->IsAvailable());
}

TEST_F(RelicLootTest, ASecondFindOfAMaxedRelicShowsTheGoldInTheReveal) {
    const game::FloatingItemDefinition* crate = Hub().Config().GetItem("relic_crate");
    ASSERT_NE(crate, nullptr);
    // Grants straight from the definition, with no crate afloat, so the quality is passed in. The
    // first call brings "gold" to its maximum of 1 and the second pays 240.
    game::Loot::Grant(crate, {0, 0, 5}, 1.0, RelicQuality::Gold);
    game::Loot::Grant(crate, {0, 0, 5}, 1.0, RelicQuality::Gold);
    ASSERT_EQ(reveals_.size(), 2u);
    EXPECT_EQ(reveals_[1].convertedGold, 240);
    EXPECT_EQ(reveals_[1].newLevel, 1);
    EXPECT_EQ(Hub().Bank().Get(game::ResourceType::Gold), 240);
    // The converted find counts like the first one.
    EXPECT_EQ(Hub().Save().relicsFound, 2);
}

TEST_F(RelicLootTest, ARelicItemWithoutACrateRollsItsOwnQuality) {
    const game::FloatingItemDefinition* deep = Hub().Config().GetItem("deep_relic");
    ASSERT_NE(deep, nullptr);
    // The dive table also rolls Red, which this catalogue lacks: those
    // finds reveal nothing.
    for (int i = 0; i < 20; ++i) game::Loot::Grant(deep, {0, -3, 5}, 1.0);
    // The qualities are rolled, so the exact number varies and just a lower bound of half the 20
    // grants is checked. Finds of a relic already at its maximum still reveal, which keeps the
    // count up with three relics in the catalogue.
    EXPECT_GE(reveals_.size(), 10u);
    EXPECT_EQ(events_.size(), reveals_.size());
    // Reveals, events and the saved counter must agree whatever was rolled; a find that reveals
    // nothing may not raise the other two.
    EXPECT_EQ(Hub().Save().relicsFound, static_cast<int>(reveals_.size()));
    EXPECT_GE(Relics().OwnedCount(), 1);
}

TEST_F(RelicLootTest, AQualityWithNoRelicRevealsNothing) {
    const game::FloatingItemDefinition* crate = Hub().Config().GetItem("relic_crate");
    // No relic has this quality, and the grant must not fall back to another one: no reveal, no
    // event, no level and no find counted.
    game::Loot::Grant(crate, {0, 0, 5}, 1.0, RelicQuality::Red);
    EXPECT_TRUE(reveals_.empty());
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(Relics().OwnedCount(), 0);
    EXPECT_EQ(Hub().Save().relicsFound, 0);
}

TEST_F(RelicLootTest, PlainSalvageCarriesNoCrateQuality) {
    const game::FloatingItemDefinition* plank = Hub().Config().GetItem("plank");
    game::FloatingItem* item = scene_->Spawner()->Spawn(plank, {0, 0, 10});
    ASSERT_NE(item, nullptr);
    // An item without a crate answers with an empty optional and not with some default quality, so
    // callers can tell plain salvage from a crate.
    EXPECT_FALSE(game::SeaLinks::I().crateQuality(*item).has_value());
}
