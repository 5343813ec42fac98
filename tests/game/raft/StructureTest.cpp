// The structural refresh: support posts under plates, storey visibility,
// deck looks and the deck's motions.
#include <vector>

#include "Core/GameEvents.h"
#include "RaftFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace {

using test::RaftFixture;

// Renderers are gathered from the object and its children. One hidden renderer makes the answer
// false, and so does having none, so a true result means at least one renderer exists and each of
// them is visible. A false result does not tell a partly hidden object from an empty one.
bool Drawn(engine::GameObject& g) {
    std::vector<engine::Renderer*> rs;
    g.GetComponentsInChildren<engine::Renderer>(rs, true);
    bool any = false;
    for (engine::Renderer* r : rs) {
        if (!r->Visible()) return false;
        any = true;
    }
    return any;
}

// Runs the tweens alone, without stepping the scene, in frames of 1/60 s with the same value for
// both time arguments. Whole frames are used, so the time covered can pass the request by part of
// a frame; the tests keep their checks away from exact end times.
void Advance(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) game::Tween::AdvanceAll(1.0f / 60.0f, 1.0f / 60.0f);
}

TEST_F(RaftFixture, PlatesGetOnePostPerEmptyStoreyBelow) {
    grid->AddTile({0, 0}, false, false);
    game::RaftTile* overGround = grid->AddFloor({0, 0}, 2, false, false);  // storey 1 empty
    // The cell has no ground tile, so storey 0 counts as an empty storey and the plate on storey 1
    // needs one post.
    game::RaftTile* floating1 = grid->AddFloor({3, 0}, 1, false, false);   // nothing below
    game::RaftTile* floating2 = grid->AddFloor({3, 3}, 2, false, false);
    game::RaftTile* resting = grid->AddFloor({3, 0}, 2, false, false);     // on the plate below
    // The plates above were added with the last argument false, which leaves the posts alone, so
    // the refresh is asked for once here. The later AddFloor passes true and updates the posts by
    // itself.
    grid->RefreshStructure();
    EXPECT_EQ(overGround->extraPosts.size(), 1u);
    EXPECT_EQ(floating1->extraPosts.size(), 1u);
    EXPECT_EQ(floating2->extraPosts.size(), 2u);
    EXPECT_EQ(resting->extraPosts.size(), 0u);
    // Posts are ordered downwards: index 0 hangs one storey height of 2.6 below the plate and
    // index 1 two of them, at -5.2.
    EXPECT_FLOAT_EQ(floating2->extraPosts[1]->transform().LocalPosition().y, -2.0f * 2.6f);
    // Filling the gap removes the post.
    grid->AddFloor({0, 0}, 1, false, true);
    EXPECT_EQ(overGround->extraPosts.size(), 0u);
}

TEST_F(RaftFixture, LoweringThePostCountRemovesTheLowestPosts) {
    game::RaftTile* plate = grid->AddFloor({0, 0}, 3, false, false);
    plate->SetExtraPosts(3, 2.6f);
    ASSERT_EQ(plate->extraPosts.size(), 3u);
    engine::GameObject* top = plate->extraPosts[0];
    // A weak handle, because the post is to be destroyed and a plain pointer could not tell
    // whether it is gone. It is tested after Flush, which carries out the pending destruction.
    engine::Weak<engine::GameObject> lowest(plate->extraPosts[2]);
    plate->SetExtraPosts(1, 2.6f);
    ASSERT_EQ(plate->extraPosts.size(), 1u);
    // The same object has to survive, so lowering the count trims the end of the list and does not
    // rebuild the posts.
    EXPECT_EQ(plate->extraPosts[0], top);
    EXPECT_FLOAT_EQ(top->transform().LocalPosition().y, -2.6f);
    Flush();
    EXPECT_FALSE(lowest);
    // Without a post template nothing changes.
    plate->postSegment = nullptr;
    plate->SetExtraPosts(4, 2.6f);
    EXPECT_EQ(plate->extraPosts.size(), 1u);
}

TEST_F(RaftFixture, ShowingOneStoreyHidesTheOthersButKeepsThemRunning) {
    Square(1);
    game::BuildingDefinition* hut = Def("hut");
    // The 1 here is not a storey: the hut disappears at view layer 1 and shows at layer 0, so it
    // stands on the ground.
    game::Building* below = grid->PlaceBuilding(hut, {1, 0}, 1, false, false);
    game::RaftTile* p1 = grid->AddFloor({1, 0}, 1, false, false);
    game::RaftTile* p2 = grid->AddFloor({1, 0}, 2, false, false);
    // A bare object stands in for the hero. It needs a renderer, since Drawn reports false for an
    // object without one.
    engine::GameObject* hero = scene->CreateObject("Hero");
    hero->AddComponent<engine::MeshRenderer>();
    grid->hero = hero;
    // A start value that matches no layer used here, so reading 1 later proves that the event was
    // raised.
    int announced = -5;
    game::GameEvents::LayerViewChanged.Add([&](int layer) { announced = layer; });

    grid->SetViewLayer(1);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(Drawn(grid->GetTile({0, 0})->gameObject()));
    EXPECT_FALSE(Drawn(below->gameObject()));
    EXPECT_FALSE(Drawn(*hero));
    EXPECT_TRUE(Drawn(p1->gameObject()));
    EXPECT_FALSE(Drawn(p2->gameObject()));
    EXPECT_TRUE(below->gameObject().ActiveInHierarchy());  // its work goes on
    EXPECT_FALSE(grid->IsLayerVisible(0));
    EXPECT_TRUE(grid->IsLayerVisible(1));

    // The hero goes with storey 0: hidden while storey 1 is viewed and back together with the
    // ground.
    grid->SetViewLayer(0);
    EXPECT_TRUE(Drawn(below->gameObject()));
    EXPECT_TRUE(Drawn(*hero));
    EXPECT_FALSE(Drawn(p1->gameObject()));

    // Layer -1 lifts the filter and shows every storey at once.
    grid->SetViewLayer(-1);
    EXPECT_TRUE(Drawn(p1->gameObject()) && Drawn(p2->gameObject()) && Drawn(*hero));
    // The handler refers to a local variable, so it must be gone before the test returns; a later
    // layer change would otherwise write to a dead variable.
    game::GameEvents::Reset();
}

TEST_F(RaftFixture, LevelUpSkinRipplesTheGroundOnly) {
    Square(1);
    grid->AddTile({3, 3}, false, false);  // 8.5 m out: its ripple starts after 0.25 s
    game::RaftTile* plate = grid->AddFloor({0, 0}, 1, false, false);
    const int plateSkin = plate->Skin();
    grid->ApplySkin(4, true);
    for (game::RaftTile* t : grid->Tiles()) EXPECT_EQ(t->Skin(), 4);
    EXPECT_EQ(plate->Skin(), plateSkin);
    EXPECT_EQ(grid->Skin(), 4);
    // The far corner starts later than the centre and all settle back.
    Advance(0.2f);
    // At 0.2 s the centre is already well up, while the tile at {3, 3} is still inside its 0.25 s
    // delay and has not moved.
    EXPECT_GT(grid->GetTile({0, 0})->visual->LocalPosition().y, 0.1f);
    EXPECT_FLOAT_EQ(grid->GetTile({3, 3})->visual->LocalPosition().y, 0.0f);
    Advance(1.0f);
    for (game::RaftTile* t : grid->Tiles()) EXPECT_FLOAT_EQ(t->visual->LocalPosition().y, 0.0f);
    // New tiles take the current skin.
    EXPECT_EQ(grid->AddTile({5, 5}, false, false)->Skin(), 4);
}

TEST_F(RaftFixture, MotionsEndAtRest) {
    game::RaftTile* t = grid->AddTile({1, 0}, true, true);
    // Checked before any tween frame has run: the start pose, 3 m up and at 0.3 of full size, must
    // be set by AddTile itself, or the tile would flash at its resting place.
    EXPECT_FLOAT_EQ(t->visual->LocalPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(t->visual->LocalScale().x, 0.3f);
    Advance(0.6f);
    EXPECT_NEAR(t->visual->LocalPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(t->visual->LocalScale().x, 1.0f, 1e-4f);
    const glm::quat base = t->visual->LocalRotation();
    t->Shake(1.0f);
    Advance(0.2f);
    EXPECT_LT(t->visual->LocalPosition().y, 0.0f);
    Advance(0.5f);
    // The dot product of two unit quaternions is 1 when they are equal, so this shows that the
    // shake gave back the rotation it found.
    EXPECT_NEAR(glm::dot(t->visual->LocalRotation(), base), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(t->visual->LocalPosition().y, 0.0f);
    // A destroyed tile's motions stop silently.
    t->Ripple(0.0f);
    scene->Destroy(&t->gameObject());
    Flush();
    Advance(0.5f);
}

}  // namespace
