// The raft follows research and feeds the achievements: 高层建筑 with a
// three-storey tower opens the second floor, automation runs worker-less
// buildings, steel defence strengthens the walls, and building upgrades
// count towards UpgradesBought. On the real game scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Buildings/Building.h"
#include "Core/AchievementManager.h"
#include "Core/ResearchManager.h"
#include "Data/BuildingDefinition.h"
#include "Data/GameConfig.h"
#include "Data/TechDefinition.h"
#include "Raft/RaftGrid.h"
#include "WiredGame.h"
#include "engine/core/Format.h"

namespace {

// A level-7 raft, where the tower and the walls can be built.
class RaftWiring : public ::testing::Test {
protected:
    RaftWiring() : g(7) {}
    game::RaftGrid& Raft() { return *g.Hub().Raft(); }
    game::ResearchManager& Research() { return *g.Scene().FindObjectOfType<game::ResearchManager>(true); }
    // Completes the first tech that switches the feature on.
    void Learn(game::TechFeature f) {
        // The features are bit flags, so a tech that carries several of them matches on any shared
        // bit. The tech is granted directly, without going through the research steps.
        for (const auto& t : g.Hub().Config().techs)
            if (t && (t->features & f) != game::TechFeature::None) {
                Research().Grant(t.get());
                break;
            }
        // Catches a config in which no tech carries the feature. A failure here leaves only Learn,
        // and the calling test runs on.
        ASSERT_TRUE(Research().Has(f));
    }
    // ASSERT needs a function that returns void, so an unknown id is recorded with EXPECT and null
    // is returned. The callers assert on the result.
    game::Building* Place(const std::string& id, glm::ivec2 cell, int level = 1) {
        const game::BuildingDefinition* def = g.Hub().Config().GetBuilding(id);
        EXPECT_NE(def, nullptr) << id;
        return def ? Raft().PlaceBuilding(def, cell, level, false, false) : nullptr;
    }
    test::WiredGame g;
};

TEST_F(RaftWiring, HighRiseResearchWithAThreeStoreyTowerOpensTheSecondFloor) {
    // The tower comes first, so that research is the one requirement left to report. Floors count
    // from 0, which makes floor 1 the second.
    ASSERT_NE(Place("tower", {1, 1}, 3), nullptr);
    const std::string needs = engine::Format(game::RaftGrid::kNeedResearch, game::RaftGrid::kLayer2Name);
    EXPECT_EQ(Raft().FloorRequirementText(1), std::optional<std::string>(needs));
    Learn(game::TechFeature::Layer2);
    EXPECT_EQ(Raft().FloorRequirementText(1), std::nullopt);
    EXPECT_GE(Raft().MaxFloorLayer(), 1);
}

TEST_F(RaftWiring, AutomationStaffsABuildingWithoutAWorker) {
    const game::BuildingDefinition* staffed = nullptr;
    for (const auto& d : g.Hub().Config().buildings)
        if (d && d->needsWorker && d->unlockLevel <= 7 && !d->requiredTech && d->kind == game::BuildingKind::Producer) {
            staffed = d.get();
            break;
        }
    ASSERT_NE(staffed, nullptr) << "no producer that needs a worker";
    game::Building* b = Raft().PlaceBuilding(staffed, {-1, 1}, 1, false, false);
    ASSERT_NE(b, nullptr);
    // Without this baseline, the check after the research could pass on a building that was
    // staffed all along.
    ASSERT_FALSE(b->IsStaffed());
    Learn(game::TechFeature::Automation);
    EXPECT_TRUE(b->IsStaffed());
    // Automation stands in for a worker at half the factor.
    EXPECT_FLOAT_EQ(b->WorkerFactor(), 0.5f);
}

TEST_F(RaftWiring, SteelDefenceStrengthensTheWalls) {
    ASSERT_NE(Place("fence", {-1, -1}), nullptr);
    const float plain = Raft().Defense();
    // With a defence of 0 the last check would hold even if the research did nothing, since 0
    // times 1.5 is still 0. A defence of 0.2 has to become 0.3.
    ASSERT_GT(plain, 0.0f);
    Learn(game::TechFeature::SteelDefense);
    EXPECT_NEAR(Raft().Defense(), plain * 1.5f, 1e-5f);
}

TEST_F(RaftWiring, ABuildingUpgradeCountsTowardsUpgradesBought) {
    game::Building* b = Place("planter", {1, -1});
    ASSERT_NE(b, nullptr);
    game::AchievementManager& achievements = *g.Scene().FindObjectOfType<game::AchievementManager>(true);
    // The test compares against the earlier value, so it does not depend on the counter starting
    // at zero.
    const double before = achievements.Value(game::AchStat::UpgradesBought);
    ASSERT_TRUE(b->TryUpgrade());
    EXPECT_EQ(achievements.Value(game::AchStat::UpgradesBought), before + 1);
}

}  // namespace
