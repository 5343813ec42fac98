// The build marker's states and the raft's ride on the waves.
#include <cmath>

#include <glm/geometric.hpp>

#include "Ocean/OceanWaves.h"
#include "Raft/GhostTile.h"
#include "Raft/RaftBob.h"
#include "Raft/RaftModels.h"
#include "RaftFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace {

using test::RaftFixture;

TEST_F(RaftFixture, MarkerShowsTheModeAndThePrice) {
    engine::GameObject* g = scene->Instantiate(game::RaftModels::GhostTemplate());
    auto* ghost = g->GetComponent<game::GhostTile>();
    ASSERT_NE(ghost, nullptr);
    // The first argument chooses between the build and plus icons, the second the plate's
    // material.
    ghost->Show(true, false);
    EXPECT_TRUE(ghost->buildIcon->ActiveSelf());
    EXPECT_FALSE(ghost->plusIcon->ActiveSelf());
    EXPECT_EQ(ghost->plate->material(), ghost->invalidMaterial);
    EXPECT_GE(ghost->Phase(), 0.0f);
    EXPECT_LE(ghost->Phase(), 6.0f);
    ghost->SetAffordable(true);
    EXPECT_EQ(ghost->plate->material(), ghost->validMaterial);
    // Showing again forces the material whatever the previous state.
    ghost->plate->SetMaterial(nullptr);
    ghost->Show(false, true);
    EXPECT_EQ(ghost->plate->material(), ghost->validMaterial);
    EXPECT_TRUE(ghost->plusIcon->ActiveSelf());
    EXPECT_FALSE(ghost->buildIcon->ActiveSelf());
    // A repeated state changes nothing.
    ghost->plate->SetMaterial(nullptr);
    ghost->SetAffordable(true);
    EXPECT_EQ(ghost->plate->material(), nullptr);
    // It floats between 0.17 and 0.33 m.
    ghost->Update();
    const float y = ghost->bob->LocalPosition().y;
    EXPECT_GE(y, 0.17f - 1e-6f);
    EXPECT_LE(y, 0.33f + 1e-6f);
}

class RaftBobTest : public RaftFixture {
protected:
    // Time and the waves are global, so they are reset both here and in TearDown; otherwise the
    // zero calm radius would reach later tests. The fixed wave time makes the heights repeatable.
    void SetUp() override {
        RaftFixture::SetUp();
        engine::Time::Reset();
        game::OceanWaves::ResetDefaults();
        game::OceanWaves::SetCalmRadius(0.0f);  // real waves under the sample points
        game::OceanWaves::SetTime(7.3f);
        bob = grid->Root()->gameObject().AddComponent<game::RaftBob>();
    }
    void TearDown() override {
        game::OceanWaves::ResetDefaults();
        engine::Time::Reset();
        RaftFixture::TearDown();
    }
    // The mean of four points 2.5 m from the centre along the axes is the height the bob is
    // expected to approach. The normals are discarded.
    static float MeanHeight() {
        glm::vec3 n;
        return 0.25f * (game::OceanWaves::Height(2.5f, 0, n) + game::OceanWaves::Height(0, 2.5f, n) +
                        game::OceanWaves::Height(-2.5f, 0, n) + game::OceanWaves::Height(0, -2.5f, n));
    }
    game::RaftBob* bob = nullptr;
};

TEST_F(RaftBobTest, EachFrameCoversAFixedShareOfTheWay) {
    // The frame must begin before LateUpdate, which takes its time step from it. Starting at
    // height 0, one step covers 1 − e^(−0.05), and the root then rides at 0.05 plus 55% of the
    // smoothed height.
    engine::Time::BeginFrame(1.0f / 60.0f);
    bob->LateUpdate();
    const float k = 1.0f - std::exp(-3.0f / 60.0f);  // about 5%
    EXPECT_NEAR(k, 0.049f, 0.001f);
    EXPECT_NEAR(bob->SmoothedHeight(), MeanHeight() * k, 1e-6f);
    EXPECT_NEAR(grid->Root()->LocalPosition().y, 0.05f + bob->SmoothedHeight() * 0.55f, 1e-6f);
    EXPECT_NEAR(glm::length(bob->SmoothedNormal()), 1.0f, 1e-4f);
}

TEST_F(RaftBobTest, WithoutTiltTheRaftOnlyHeaves) {
    bob->tilt = 0.0f;
    for (int i = 0; i < 120; ++i) {
        engine::Time::BeginFrame(1.0f / 60.0f);
        bob->LateUpdate();
    }
    // An unturned quaternion has w of 1 or −1, both the same rotation, hence the absolute value.
    EXPECT_NEAR(std::fabs(grid->Root()->LocalRotation().w), 1.0f, 1e-5f);
    EXPECT_NE(grid->Root()->LocalPosition().y, 0.05f);
    // Paused time holds the pose.
    const glm::vec3 pose = grid->Root()->LocalPosition();
    // The scale is set before the frame begins so that its step is zero, which makes the share
    // covered 1 − e^0 = 0. The wave time still jumps, so an unchanged pose cannot come from
    // unchanged water.
    engine::Time::SetTimeScale(0.0f);
    engine::Time::BeginFrame(1.0f / 60.0f);
    game::OceanWaves::SetTime(20.0f);
    bob->LateUpdate();
    EXPECT_EQ(grid->Root()->LocalPosition(), pose);
}

}  // namespace
