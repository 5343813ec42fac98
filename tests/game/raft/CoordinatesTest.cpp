// Cells, storeys and positions: rounding of world points to cells, the
// raft radius, on-raft tests, picking through storeys and the deck's turn.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "RaftFixture.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace {

using test::RaftFixture;

TEST_F(RaftFixture, WorldPointsRoundToCellsHalfToEven) {
    struct Case {
        glm::vec3 local;
        glm::ivec2 cell;
    };
    const Case cases[] = {
        {{3, 0, -3}, {2, -2}},         // 1.5 and −1.5 go to the even 2 and −2
        {{1, 0, 1}, {0, 0}},           // 0.5 goes to 0
        {{-1, 0, -1}, {0, 0}},         // −0.5 goes to 0
        {{5, 0, 7}, {2, 4}},           // 2.5 → 2, 3.5 → 4
        {{-5, 0, -7}, {-2, -4}},
        {{1.01f, 0, -1.01f}, {1, -1}},  // just past the half
        {{0.99f, 0, 2.2f}, {0, 1}},
        {{4, 5, 4}, {2, 2}},           // height does not matter
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid->WorldToCoord(c.local), c.cell) << c.local.x << "," << c.local.z;
    }
}

TEST_F(RaftFixture, CellsFollowTheRaftRoot) {
    grid->Root()->SetLocalPosition({10, 1, -4});
    grid->Root()->SetLocalRotation(engine::Euler(glm::vec3(0, 90, 0)));
    for (glm::ivec2 cell : {glm::ivec2{0, 0}, glm::ivec2{2, -1}, glm::ivec2{-3, 4}}) {
        const glm::vec3 w = grid->CoordToWorld(cell);
        EXPECT_EQ(grid->WorldToCoord(w), cell);
        EXPECT_EQ(grid->WorldToCoord(w + glm::vec3(0.9f, 0, -0.9f)), cell);
    }
    // The raft-local point (3, 0, −3) still rounds to (2, −2) through the root.
    EXPECT_EQ(grid->WorldToCoord(grid->Root()->TransformPoint({3, 0, -3})), glm::ivec2(2, -2));
}

TEST_F(RaftFixture, StoreysStackByTheConfiguredHeight) {
    EXPECT_EQ(grid->CoordToLocal({1, -2}), glm::vec3(2, 0, -4));
    EXPECT_FLOAT_EQ(grid->CoordToLocal({1, -2}, 2).y, 5.2f);
    config.layerHeight = 3.0f;
    EXPECT_FLOAT_EQ(grid->CoordToLocal({0, 0}, 3).y, 9.0f);
    game::RaftTile* plate = grid->AddFloor({0, 0}, 1, false, false);
    EXPECT_FLOAT_EQ(plate->transform().LocalPosition().y, 3.0f);
    EXPECT_EQ(plate->gameObject().Name(), "Floor1_0_0");
    EXPECT_EQ(grid->AddTile({-2, 3}, false, false)->gameObject().Name(), "Tile_-2_3");
}

TEST_F(RaftFixture, RadiusGrowsWithTheFarthestGroundCell) {
    EXPECT_FLOAT_EQ(grid->Radius(), 3.0f);  // before the first recomputation
    grid->Build(save);
    EXPECT_FLOAT_EQ(grid->Radius(), 1.5f);  // no ground tile
    grid->AddTile({0, 0}, false, true);
    EXPECT_FLOAT_EQ(grid->Radius(), 1.5f);
    grid->AddTile({1, 1}, false, false);  // not notified: radius unchanged
    EXPECT_FLOAT_EQ(grid->Radius(), 1.5f);
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) save.tiles.push_back({x, y});
    grid->Build(save);  // the 3 × 3 start square
    EXPECT_NEAR(grid->Radius(), std::sqrt(8.0f) + 1.5f, 1e-5f);
    // Plates do not widen the raft.
    grid->AddFloor({1, 1}, 1, false, true);
    EXPECT_NEAR(grid->Radius(), std::sqrt(8.0f) + 1.5f, 1e-5f);
}

TEST_F(RaftFixture, OnRaftNeedsAGroundTileAndTheMargin) {
    Square(1);
    struct Case {
        glm::vec3 point;
        float margin;
        bool on;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, true},     {{2.9f, 0, 0}, 0, true},   // inside (1, 0)
        {{3.0f, 0, 0}, 1, false},  // between (1, 0) and (2, 0): the even cell 2 is water
        {{4.0f, 0, 0}, 0, false}, {{-2.9f, 0, 2.9f}, 0, true},
        {{2, 0, 7}, 5, false},    // cell (1, 4) has no tile whatever the margin
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid->IsOnRaft(c.point, c.margin), c.on) << c.point.x << "," << c.point.z;
    }
    // A negative margin shrinks the test square around the cell centre.
    EXPECT_TRUE(grid->IsOnRaft({0.4f, 0, 0}, -0.5f));
    EXPECT_FALSE(grid->IsOnRaft({0.6f, 0, 0}, -0.5f));
}

TEST_F(RaftFixture, PickingTriesTheHighestVisibleStoreyFirst) {
    Square(1);
    grid->AddFloor({1, 0}, 1, false, false);
    const engine::Ray down{{2, 20, 0}, {0, -1, 0}};
    game::RaftTile* tile = nullptr;
    ASSERT_TRUE(grid->TryPickTile(down, tile));
    EXPECT_EQ(tile->Layer(), 1);
    // With only the ground shown the plate is skipped.
    grid->SetViewLayer(0);
    ASSERT_TRUE(grid->TryPickTile(down, tile));
    EXPECT_EQ(tile->Layer(), 0);
    EXPECT_EQ(tile->Coord(), glm::ivec2(1, 0));
    grid->SetViewLayer(-1);
    // A slanted ray hits the ground cell under its ground-plane crossing.
    const engine::Ray slant{{-10, 10.3f, 0}, glm::normalize(glm::vec3(1, -1, 0))};
    ASSERT_TRUE(grid->TryPickTile(slant, tile));
    EXPECT_EQ(tile->Coord(), glm::ivec2(0, 0));
    // Parallel to the deck, pointing away, or over water: no hit.
    EXPECT_FALSE(grid->TryPickTile({{0, 5, 0}, {1, 0, 0}}, tile));
    EXPECT_EQ(tile, nullptr);
    EXPECT_FALSE(grid->TryPickTile({{0, 5, 0}, {0, 1, 0}}, tile));
    EXPECT_FALSE(grid->TryPickTile({{20, 5, 0}, {0, -1, 0}}, tile));
}

TEST_F(RaftFixture, NeighbouringDecksAreTurnedApart) {
    struct Case {
        glm::ivec2 cell;
        float degrees;
    };
    const Case cases[] = {{{0, 0}, 0}, {{1, 0}, 270}, {{0, 1}, 90}, {{-1, 1}, 180}, {{3, -2}, 270}, {{-4, 0}, 0}};
    for (const Case& c : cases) {
        game::RaftTile* t = grid->AddTile(c.cell, false, false);
        ASSERT_NE(t->visual, nullptr);
        const glm::quat want = engine::Euler(glm::vec3(0, c.degrees, 0));
        EXPECT_NEAR(std::fabs(glm::dot(t->visual->LocalRotation(), want)), 1.0f, 1e-4f) << c.cell.x << "," << c.cell.y;
    }
}

TEST_F(RaftFixture, SkinIndicesAreClampedToTheLooks) {
    game::RaftTile* t = grid->AddTile({0, 0}, false, false);
    ASSERT_GE(t->skins.size(), 2u);
    t->SetSkin(99);
    EXPECT_EQ(t->meshFilter->mesh(), t->skins.back());
    t->SetSkin(-3);
    EXPECT_EQ(t->meshFilter->mesh(), t->skins.front());
    // Plates show at most deck look 2.
    grid->ApplySkin(5, false);
    game::RaftTile* plate = grid->AddFloor({0, 0}, 1, false, false);
    EXPECT_EQ(plate->Skin(), 2);
    EXPECT_EQ(t->Skin(), 5);
}

}  // namespace
