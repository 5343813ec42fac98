// The forced targets' screen rectangles and the test that keeps a forced
// tap on open water, seen from a camera low over the sea behind the raft.

#include <optional>

#include <gtest/gtest.h>

#include "Core/TutorialTargets.h"
#include "Raft/RaftGrid.h"
#include "TutorialTestGame.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "UI/HUD.h"
#include "engine/ui/RectTransform.h"

namespace {

using game::TutorialTargets;
using test::TutorialTestGame;

const glm::vec2 kScreen{1280, 720};

// A camera 30 m in front of the raft, 5.5 m up, looking across it.
engine::Camera& LowCamera(TutorialTestGame& g) {
    engine::GameObject* go = g.Scene().CreateObject("TestCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    const glm::vec3 at(0, 5.5f, -30);
    go->transform().SetPosition(at);
    go->transform().SetRotation(engine::LookRotation(glm::vec3(0, 0, 4) - at));
    return *cam;
}

TEST(TutorialTargets, WorldRectBoundsThePointAndItsSpread) {
    TutorialTestGame g;
    g.Begin(6);
    engine::Camera& cam = LowCamera(g);
    const glm::vec3 p(0, 0, 4);
    const std::optional<engine::UIRect> r = TutorialTargets::WorldRect(cam, p, 1.1f, kScreen);
    ASSERT_TRUE(r);
    const glm::vec3 s = cam.WorldToScreenPoint(p, kScreen);
    EXPECT_TRUE(r->Contains({s.x, s.y}));
    EXPECT_GT(r->width, 1);
    EXPECT_GT(r->height, 1);
    // A bigger radius never gives a smaller box.
    const std::optional<engine::UIRect> big = TutorialTargets::WorldRect(cam, p, 3, kScreen);
    ASSERT_TRUE(big);
    EXPECT_GT(big->width, r->width);

    // Behind the camera, or wholly off the screen: none.
    EXPECT_FALSE(TutorialTargets::WorldRect(cam, {0, 0, -40}, 1.1f, kScreen));
    EXPECT_FALSE(TutorialTargets::WorldRect(cam, {200, 0, 4}, 1.1f, kScreen));
    EXPECT_FALSE(TutorialTargets::WorldRect(cam, {0, 60, 4}, 1.1f, kScreen));
}

TEST(TutorialTargets, ItemsHiddenBehindTheRaftAreNotTappableInWater) {
    TutorialTestGame g;
    g.Begin(6);
    engine::Camera& cam = LowCamera(g);
    const game::RaftGrid& raft = *g.Hub().Raft();
    struct Case {
        glm::vec3 at;
        bool tappable;
    };
    const Case cases[] = {
        {{0, 0, -8}, true},   // between the camera and the raft
        {{12, 0, 6}, true},   // off to the side
        {{0, 0, 8}, false},   // seen across the raft's storeys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x + c.at.z);
        EXPECT_EQ(TutorialTargets::TappableInWater(cam, raft, c.at, kScreen), c.tappable);
    }
}

TEST(TutorialTargets, UiRectNeedsAnActiveElement) {
    TutorialTestGame g;
    g.Begin(6);
    EXPECT_FALSE(TutorialTargets::UiRect(nullptr));
    engine::RectTransform* button = g.UI().Hud()->ExpandButton();
    ASSERT_NE(button, nullptr);
    const std::optional<engine::UIRect> r = TutorialTargets::UiRect(button);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, button->ScreenRect());
    button->gameObject().SetActive(false);
    EXPECT_FALSE(TutorialTargets::UiRect(button));
}

}  // namespace
