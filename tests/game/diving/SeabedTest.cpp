// The seabed height field, its ray march and the seabed loot pieces.

#include <gtest/gtest.h>

#include <cmath>

#include "Diving/Seabed.h"
#include "Diving/SeabedLoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace test {
namespace {

// Samples a grid of 9 × 9 points, 5 units apart, around the centre, and then compares two points
// further out along the x axis.
TEST(Seabed, FloorStaysNearItsMeanAndRisesBeyondThePlayArea) {
    for (float x = -20; x <= 20; x += 5)
        for (float z = -20; z <= 20; z += 5) {
            const float h = game::Seabed::Height(x, z);
            EXPECT_GT(h, -29.0f);
            EXPECT_LT(h, -19.0f);
        }
    // 20 units further out, the ramp alone adds 9 units.
    const float inner = game::Seabed::Height(38, 0), outer = game::Seabed::Height(58, 0);
    // The floor's own unevenness may take back part of the ramp's 9 units, so a rise of only 5 is
    // asked for.
    EXPECT_GT(outer - inner, 5.0f);
}

// A ray and whether it must meet the floor. The direction need not have unit length, and one of
// the cases relies on that.
struct RayCase {
    const char* name;
    glm::vec3 origin, direction;
    bool hit;
};

class SeabedRay : public ::testing::TestWithParam<RayCase> {};

TEST_P(SeabedRay, MeetsTheFloorOrGivesNoPoint) {
    const RayCase c = GetParam();
    // Starts from a value that is not zero, so the check on a miss shows that Raycast wrote the
    // zero point itself.
    glm::vec3 p(9.0f);
    const bool hit = game::Seabed::Raycast({c.origin, c.direction}, p);
    EXPECT_EQ(hit, c.hit);
    if (!hit) {
        EXPECT_EQ(p, glm::vec3(0.0f)) << "a miss gives the zero point";
        return;
    }
    EXPECT_NEAR(p.y, game::Seabed::Height(p.x, p.z), 0.01f) << "the point lies on the floor";
    // The point lies on the ray.
    const glm::vec3 to = p - c.origin;
    // The cross product of two unit vectors has the sine of their angle as its length, so a length
    // near zero means the point lies on the ray's line. Both are normalised first because a case
    // may give a longer direction.
    EXPECT_NEAR(glm::length(glm::cross(glm::normalize(to), glm::normalize(c.direction))), 0.0f, 1e-3f);
}

// The three misses differ in kind: one ray points away from the floor, one runs level far above
// it, and one points straight down from 300 units up, beyond the reach of the march. The level ray
// at y = -15 hits because the floor rises towards the rim.
INSTANTIATE_TEST_SUITE_P(
    Seabed, SeabedRay,
    ::testing::Values(RayCase{"straight_down", {3, 10, -2}, {0, -1, 0}, true},
                      RayCase{"slanted", {0, 10, -30}, {0, -0.7f, 0.7f}, true},
                      RayCase{"unnormalised", {5, 0, 5}, {0, -5, 2}, true},
                      RayCase{"sky", {0, 10, 0}, {0, 1, 0}, false},
                      RayCase{"level_high_above", {0, 100, 0}, {1, 0, 0}, false},
                      RayCase{"level_meets_the_rising_rim", {0, -15, 0}, {1, 0, 0}, true},
                      RayCase{"too_far", {0, 300, 0}, {0, -1, 0}, false}),
    [](const ::testing::TestParamInfo<RayCase>& i) { return std::string(i.param.name); });

class SeabedLootTest : public ::testing::Test {
protected:
    // The engine's time is global, so each test clears what the one before it left there.
    void SetUp() override { engine::Time::Reset(); }
    // The time must be advanced before the tick, so that the scene's updates see this frame's dt.
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        scene.Tick();
    }
    engine::Scene scene;
};

// Follows one piece through its flight: 12 frames of 0.02 s make 0.24 s, when it is still on its
// way, and 15 more bring the total to 0.54 s, when it must have arrived.
TEST_F(SeabedLootTest, CollectedPieceReachesTheMovingDiverAfterItsFlight) {
    game::FloatingItemDefinition def;
    def.id = "seabed_scrap";
    engine::GameObject* root = scene.CreateObject("Piece");
    engine::GameObject* vis = scene.CreateObject("Visual", &root->transform());
    auto* piece = root->AddComponent<game::SeabedLoot>();
    piece->visual = &vis->transform();
    engine::GameObject* diver = scene.CreateObject("Diver");
    diver->transform().SetPosition({5, -20, 0});
    Frame(0.016f);
    piece->Init(&def);
    EXPECT_FALSE(piece->Taken);
    // The piece keeps the address it was given, so a definition has to live for as long as the
    // piece uses it.
    EXPECT_EQ(piece->Def, &def);
    EXPECT_FALSE(piece->Quality().has_value());

    int done = 0;
    piece->Collect(&diver->transform(), [&](game::SeabedLoot* p) {
        EXPECT_EQ(p, piece);
        ++done;
    });
    EXPECT_TRUE(piece->Taken);
    piece->Collect(&diver->transform(), [&](game::SeabedLoot*) { ++done; });  // ignored: already taken
    for (int i = 0; i < 12; ++i) {
        // The diver moves half a unit per frame, so a flight aimed at the spot where it began
        // would end in the wrong place.
        diver->transform().SetPosition({5 + 0.5f * static_cast<float>(i), -20, 0});
        Frame(0.02f);
    }
    EXPECT_EQ(done, 0) << "still flying after 0.24 s";
    for (int i = 0; i < 15; ++i) Frame(0.02f);
    // Exactly 1 shows that the callback ran once, and that the callback of the second Collect,
    // which would add to the same counter, was dropped.
    EXPECT_EQ(done, 1);
    // The flight ends 0.4 above the diver's latest position. Its x is then 10.5, from 5 + 0.5 ×
    // 11.
    const glm::vec3 want = diver->transform().Position() + glm::vec3(0, 0.4f, 0);
    EXPECT_NEAR(glm::length(root->transform().Position() - want), 0.0f, 1e-3f);
    EXPECT_NEAR(vis->transform().LocalScale().x, 0.3f, 1e-4f);

    // Re-initialised for the next dive, the piece is whole again.
    piece->Init(&def);
    EXPECT_FALSE(piece->Taken);
    EXPECT_FLOAT_EQ(vis->transform().LocalScale().x, 1.0f);
}

// This piece has no visual set, so the test also covers Collect and CompleteNow without one.
TEST_F(SeabedLootTest, PieceWaitsWhileTheDiverIsGone) {
    game::FloatingItemDefinition def;
    engine::GameObject* root = scene.CreateObject("Piece");
    auto* piece = root->AddComponent<game::SeabedLoot>();
    engine::GameObject* diver = scene.CreateObject("Diver");
    Frame(0.016f);
    piece->Init(&def);
    root->transform().SetPosition({1, 2, 3});
    int done = 0;
    piece->Collect(&diver->transform(), [&](game::SeabedLoot*) { ++done; });
    scene.Destroy(diver);
    // These 40 frames make 0.8 s, longer than the 0.54 s within which the flight ended in the test
    // above, so a piece that did not wait would be done.
    for (int i = 0; i < 40; ++i) Frame(0.02f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(root->transform().Position(), glm::vec3(1, 2, 3));
    // CompleteNow grants the piece without needing the diver, which no longer exists here.
    piece->CompleteNow();
    EXPECT_EQ(done, 1) << "the dive's finish still grants a piece in flight";
}

}  // namespace
}  // namespace test
