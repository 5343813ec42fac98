// The moving parts of the building models in the real game scene: every
// working kind gets its own small moving part (and producers their work
// particles), which moves while the building works and rests while it is
// idle; the net swings its panel; the tower shows one segment per level
// and keeps its beacon on top.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Buildings/Building.h"
#include "Buildings/NetBuilding.h"
#include "Buildings/ProducerBuilding.h"
#include "Buildings/SupportBuilding.h"
#include "Buildings/TowerBuilding.h"
#include "Buildings/TurretBuilding.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/ResourceBank.h"
#include "Core/SaveData.h"
#include "Core/TutorialController.h"
#include "Data/GameConfig.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

using game::Building;

// A 5 × 5 raft with one of each working kind; with `automation` every
// building that needs a worker runs without one.
class WorkingPartsTest : public ::testing::Test {
protected:
    void Begin(bool automation) {
        game::SaveData s;
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y) s.tiles.push_back({x, y});
        s.raftLevel = 10;
        s.tutorialStep = 6;
        s.diveIntroShown = true;
        if (automation) s.techs = {"automation", "high_rise"};
        s.buildings = {
            {1, 1, "sawmill", 1, 0, ""},       {1, -1, "planter", 1, 0, ""},   {2, 0, "market", 1, 0, ""},
            {-1, 1, "smelter", 1, 0, ""},      {-1, -1, "research_lab", 1, 0, ""},
            {-2, -2, "wind_turbine", 1, 0, ""}, {0, 1, "kitchen", 1, 0, ""},   {2, 2, "net", 1, 0, ""},
            {-2, 2, "tower", 3, 0, ""},        {0, -2, "concrete_mixer", 1, 0, ""},
            {2, -2, "clinic", 1, 0, ""},       {-2, 0, "cannon", 1, 0, ""},
        };
        g.WriteSaveFile(s, g.WallClock());
        g.Start();
        g.Step();
        g.Hub().BeginGame();
        g.Step();
        if (auto* t = g.Hub().Tutorial()) t->SkipForTest();
        // Inputs for the converter and the market.
        g.Hub().Bank().Add(game::ResourceType::Wood, 1000);
        g.Hub().Bank().Add(game::ResourceType::Scrap, 1000);
        g.Hub().Bank().Add(game::ResourceType::Food, 1000);
        g.Hub().Inventory().Add(g.Hub().Config().GetAnyItem("coral_chunk"), 50);
    }
    Building* At(const std::string& id) {
        for (Building* b : g.Hub().Raft()->Buildings())
            if (b && b->Def() && b->Def()->id == id) return b;
        return nullptr;
    }
    // The pose of a part, to see whether it moved.
    struct Pose {
        glm::vec3 pos;
        glm::quat rot;
    };
    static Pose PoseOf(const engine::Transform* t) { return {t->LocalPosition(), t->LocalRotation()}; }
    static bool Moved(const Pose& a, const Pose& b) {
        return glm::length(a.pos - b.pos) > 1e-3f || std::abs(glm::dot(a.rot, b.rot)) < 0.9999f;
    }
    // A part is a small mesh of its own under the building's visual, not the
    // building's per-level model.
    static void ExpectOwnMesh(const Building& b, const engine::Transform* part) {
        ASSERT_NE(part, nullptr);
        auto* r = part->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->mesh(), nullptr);
        EXPECT_NE(r->mesh(), b.levelModel->mesh());
        bool underVisual = false;
        for (const engine::Transform* p = part; p; p = p->Parent()) underVisual |= p == b.visual;
        EXPECT_TRUE(underVisual);
    }

    test::HeadlessGame g;
};

TEST_F(WorkingPartsTest, WorkingKindsMoveTheirPartsAndPlayTheirParticles) {
    Begin(true);
    const char* working[] = {"sawmill", "planter", "market", "smelter", "research_lab", "concrete_mixer"};
    const char* support[] = {"wind_turbine", "kitchen", "clinic"};
    std::vector<std::pair<engine::Transform*, Pose>> rest;
    for (const char* id : working) {
        SCOPED_TRACE(id);
        auto* p = dynamic_cast<game::ProducerBuilding*>(At(id));
        ASSERT_NE(p, nullptr);
        ExpectOwnMesh(*p, p->animated);
        EXPECT_NE(p->workAnim, game::ProducerBuilding::WorkAnim::None);
        ASSERT_NE(p->workParticles, nullptr);
        rest.emplace_back(p->animated, PoseOf(p->animated));
    }
    for (const char* id : support) {
        SCOPED_TRACE(id);
        auto* s = dynamic_cast<game::SupportBuilding*>(At(id));
        ASSERT_NE(s, nullptr);
        ExpectOwnMesh(*s, s->animated);
        EXPECT_TRUE(s->spinSpeed != 0 || s->bobAmount != 0);
        rest.emplace_back(s->animated, PoseOf(s->animated));
    }
    auto* net = dynamic_cast<game::NetBuilding*>(At("net"));
    ASSERT_NE(net, nullptr);
    ExpectOwnMesh(*net, net->netVisual);
    rest.emplace_back(net->netVisual, PoseOf(net->netVisual));
    auto* cannon = dynamic_cast<game::TurretBuilding*>(At("cannon"));
    ASSERT_NE(cannon, nullptr);
    ExpectOwnMesh(*cannon, cannon->turret);
    EXPECT_NE(cannon->muzzle, nullptr);

    g.StepSeconds(1.3f);
    for (const auto& [part, pose] : rest)
        EXPECT_TRUE(Moved(pose, PoseOf(part))) << part->Parent()->Parent()->gameObject().Name();
    for (const char* id : working) {
        auto* p = dynamic_cast<game::ProducerBuilding*>(At(id));
        EXPECT_TRUE(p->workParticles->IsPlaying()) << id;
        EXPECT_GT(p->workParticles->ParticleCount(), 0) << id;
    }
}

TEST_F(WorkingPartsTest, IdleBuildingsKeepTheirPartsStill) {
    // Without workers (and without automation) the staffed kinds stand idle.
    Begin(false);
    auto* saw = dynamic_cast<game::ProducerBuilding*>(At("sawmill"));
    auto* kitchen = dynamic_cast<game::SupportBuilding*>(At("kitchen"));
    ASSERT_NE(saw, nullptr);
    ASSERT_NE(kitchen, nullptr);
    ASSERT_TRUE(saw->NeedsWorker());
    const Pose sawRest = PoseOf(saw->animated), kitchenRest = PoseOf(kitchen->animated);
    g.StepSeconds(1.3f);
    EXPECT_FALSE(Moved(sawRest, PoseOf(saw->animated)));
    EXPECT_FALSE(Moved(kitchenRest, PoseOf(kitchen->animated)));
    EXPECT_FALSE(saw->workParticles->IsPlaying());
    EXPECT_EQ(saw->workParticles->ParticleCount(), 0);
}

TEST_F(WorkingPartsTest, TowerShowsOneSegmentPerLevelUnderItsBeacon) {
    Begin(true);
    auto* tower = dynamic_cast<game::TowerBuilding*>(At("tower"));
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(static_cast<int>(tower->storeys.size()), tower->Def()->maxLevel);
    ASSERT_NE(tower->beacon, nullptr);
    const float storey = g.Hub().Config().layerHeight;
    auto shown = [&] {
        int n = 0;
        for (engine::GameObject* s : tower->storeys) n += s->ActiveSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 3);
    EXPECT_NEAR(tower->beacon->LocalPosition().y, 3 * storey + 0.4f, 1e-4f);
    for (size_t i = 0; i < tower->storeys.size(); ++i) {
        EXPECT_NEAR(tower->storeys[i]->transform().LocalPosition().y, storey * static_cast<float>(i), 1e-4f);
        ExpectOwnMesh(*tower, &tower->storeys[i]->transform());
    }
    // One storey more after an upgrade, with the beacon on top of it.
    game::Inventory& items = g.Hub().Inventory();
    items.Add(g.Hub().Config().GetAnyItem("steel_plate"), 12);
    items.Add(g.Hub().Config().GetAnyItem("coral_concrete"), 2);
    for (game::ResourceType t : {game::ResourceType::Wood, game::ResourceType::Scrap, game::ResourceType::Gold})
        g.Hub().Bank().Add(t, 1e7);
    ASSERT_TRUE(tower->TryUpgrade());
    EXPECT_EQ(shown(), 4);
    EXPECT_NEAR(tower->beacon->LocalPosition().y, 4 * storey + 0.4f, 1e-4f);
}

// Research done in the save reaches the raft's rules in the assembled game:
// automation staffs buildings without a worker, and the second storey opens
// over a tower of three.
TEST_F(WorkingPartsTest, ResearchReachesTheRaftRules) {
    Begin(true);
    Building* saw = At("sawmill");
    ASSERT_NE(saw, nullptr);
    EXPECT_TRUE(saw->NeedsWorker());
    EXPECT_TRUE(saw->IsStaffed());
    EXPECT_EQ(g.Hub().Raft()->MaxFloorLayer(), 1);
}

TEST_F(WorkingPartsTest, WithoutResearchNothingIsUnlocked) {
    Begin(false);
    EXPECT_FALSE(At("sawmill")->IsStaffed());
    EXPECT_EQ(g.Hub().Raft()->MaxFloorLayer(), 0);
}

}  // namespace
