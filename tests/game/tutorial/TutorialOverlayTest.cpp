// The tutorial overlay on its own canvas at a layer scale of 1 (a 1920 ×
// 1080 screen): the mask's hole, its glide and clamping, the blocks' pointer
// hits, and the view's forced-step canvas order and panel placement.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "UI/TutorialMask.h"
#include "UI/TutorialOverlay.h"
#include "UI/TutorialView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

using engine::UIRect;
using game::TutorialMask;
using game::TutorialView;

class OverlayScene : public test::HeadlessGame {
public:
    OverlayScene() : HeadlessGame(HubOnly()) {
        engine::Input::SetScreenSize({1920, 1080});
        engine::UIScreen::SetSize({1920, 1080});
        Start();
        engine::GameObject* canvas = engine::UIBuild::CreateCanvas(Scene(), "TestCanvas", 10, 0.5f);
        parts = game::TutorialOverlay::Build(*canvas, nullptr);
        Step();
    }
    ~OverlayScene() { engine::UIScreen::ClearSize(); }
    static Options HubOnly() {
        Options o;
        o.hubOnly = true;
        return o;
    }
    TutorialMask& Mask() { return *parts.mask; }
    TutorialView& View() { return *parts.view; }
    // Steps until the shown hole has settled on the target.
    void Settle() { StepSeconds(2); }

    game::TutorialOverlay::Parts parts;
};

void ExpectRect(const UIRect& r, float cx, float cy, float w, float h) {
    EXPECT_NEAR(r.Center().x, cx, 0.01f);
    EXPECT_NEAR(r.Center().y, cy, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

// --- The hole ------------------------------------------------------------------------

TEST(TutorialMaskHole, PaddedToTheMinimumAndCentredOnTheTarget) {
    struct Case {
        UIRect button;
        float w, h;
    };
    const Case cases[] = {
        {{300, 200, 40, 40}, 130, 130},
        {{300, 200, 200, 60}, 236, 130},
        {{300, 200, 300, 200}, 336, 236},
        {{300, 200, 0, 0}, 130, 130},
    };
    OverlayScene g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.width);
        g.Mask().Focus(c.button);
        // Local space is centred on the screen's centre at scale 1.
        ExpectRect(g.Mask().Target(), c.button.Center().x - 960, c.button.Center().y - 540, c.w, c.h);
    }
}

TEST(TutorialMaskHole, FirstFocusClosesInFromBeyondTheEdges) {
    OverlayScene g;
    ASSERT_FALSE(g.Mask().Visible());
    g.Mask().Focus({900, 500, 40, 40});
    EXPECT_TRUE(g.Mask().Visible());
    const UIRect start = g.Mask().Shown();
    EXPECT_NEAR(start.width, 1920 + 400, 0.01f);
    EXPECT_NEAR(start.height, 1080 + 400, 0.01f);

    const UIRect target = g.Mask().Target();
    const float gap = start.width - target.width;
    g.StepSeconds(0.1f);
    EXPECT_GT(g.Mask().Shown().width - target.width, 0.2f * gap);
    g.StepSeconds(0.15f);
    // About 95% of the way in after a quarter second.
    EXPECT_LT(g.Mask().Shown().width - target.width, 0.06f * gap);
    EXPECT_GT(g.Mask().Shown().width - target.width, 0.04f * gap);

    // A later focus glides from where the hole is; it does not reopen.
    g.Settle();
    const UIRect settled = g.Mask().Shown();
    g.Mask().Focus({200, 200, 40, 40});
    EXPECT_EQ(g.Mask().Shown(), settled);

    // After hiding, a new focus closes in from the edges again.
    g.Mask().Hide();
    EXPECT_FALSE(g.Mask().Visible());
    g.Mask().Focus({200, 200, 40, 40});
    EXPECT_NEAR(g.Mask().Shown().width, 1920 + 400, 0.01f);
}

TEST(TutorialMaskHole, BlocksTileTheAreaAndStayInsideNearTheEdges) {
    const UIRect holes[] = {{900, 500, 40, 40}, {-30, -30, 40, 40}, {1900, 1060, 60, 60}, {-500, 400, 100, 100}};
    for (const UIRect& hole : holes) {
        SCOPED_TRACE(hole.x);
        OverlayScene g;
        g.Mask().Focus(hole);
        g.Settle();
        const TutorialMask& m = g.Mask();
        float covered = 0;
        for (engine::RectTransform* b : {m.top, m.bottom, m.left, m.right}) {
            const glm::vec2 size = b->SizeDelta();
            EXPECT_GE(size.x, 0);
            EXPECT_GE(size.y, 0);
            const glm::vec2 lo = b->AnchoredPosition() - size * 0.5f, hi = b->AnchoredPosition() + size * 0.5f;
            EXPECT_GE(lo.x, -960.01f);
            EXPECT_GE(lo.y, -540.01f);
            EXPECT_LE(hi.x, 960.01f);
            EXPECT_LE(hi.y, 540.01f);
            covered += size.x * size.y;
        }
        // Blocks plus the (clamped) hole cover the area exactly once.
        const UIRect s = m.Shown();
        const float hw = std::max(0.0f, std::min(s.XMax(), 960.0f) - std::max(s.XMin(), -960.0f));
        const float hh = std::max(0.0f, std::min(s.YMax(), 540.0f) - std::max(s.YMin(), -540.0f));
        EXPECT_NEAR(covered + hw * hh, 1920.0f * 1080.0f, 20.0f);
        // The ring follows the unclamped hole.
        EXPECT_NEAR(m.ring->AnchoredPosition().x, s.Center().x, 0.01f);
        EXPECT_NEAR(m.ring->AnchoredPosition().y, s.Center().y, 0.01f);
        EXPECT_NEAR(m.ring->SizeDelta().x, s.width + 2 * m.ringMargin, 0.01f);
    }
}

TEST(TutorialMaskHole, TapsOutsideTheHoleLandOnTheMaskAndInsideItPassThrough) {
    OverlayScene g;
    g.Mask().Focus({900, 500, 100, 100});
    g.Settle();
    EXPECT_FALSE(engine::UISystem::IsPointerOverUI(g.Scene(), {950, 550}));
    EXPECT_TRUE(engine::UISystem::IsPointerOverUI(g.Scene(), {200, 200}));
    EXPECT_TRUE(engine::UISystem::IsPointerOverUI(g.Scene(), {950, 900}));
    g.Mask().Hide();
    EXPECT_FALSE(engine::UISystem::IsPointerOverUI(g.Scene(), {200, 200}));
}

TEST(TutorialMaskHole, UnconvertibleRectangleHidesTheMask) {
    OverlayScene g;
    g.Mask().Focus({900, 500, 40, 40});
    ASSERT_TRUE(g.Mask().Visible());
    // A degenerate area cannot convert screen points.
    g.Mask().area->transform().SetLocalScale({0, 0, 1});
    g.Mask().Focus({900, 500, 40, 40});
    EXPECT_FALSE(g.Mask().Visible());
}

// --- The view in forced steps ----------------------------------------------------------------

TEST(TutorialViewForced, HoleUnderThePanelMovesItToTheBottomAndBack) {
    // The top panel spans x 410..1510 and y 702..852 on this screen; holes
    // count as under it within 30 px.
    struct Case {
        UIRect hole;
        bool bottom;
    };
    const Case cases[] = {
        {{900, 800, 100, 60}, true},  {{100, 100, 50, 50}, false}, {{1539, 850, 40, 40}, true},
        {{1541, 850, 40, 40}, false}, {{900, 633, 40, 40}, true},  {{900, 631, 40, 40}, false},
        {{900, 881, 40, 40}, true},   {{900, 883, 40, 40}, false},
    };
    OverlayScene g;
    TutorialView& v = g.View();
    const glm::vec2 topPos = v.panel->AnchoredPosition(), topPivot = v.panel->Pivot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hole.x + c.hole.y);
        v.SetForced(true, c.hole);
        EXPECT_EQ(v.PanelAtBottom(), c.bottom);
        if (c.bottom) {
            EXPECT_EQ(v.panel->AnchoredPosition(), glm::vec2(0, TutorialView::kBottomY));
            EXPECT_EQ(v.panel->Pivot(), glm::vec2(0.5f, 0));
            EXPECT_EQ(v.panel->AnchorMin(), glm::vec2(0.5f, 0));
        } else {
            EXPECT_EQ(v.panel->AnchoredPosition(), topPos);
            EXPECT_EQ(v.panel->Pivot(), topPivot);
        }
    }
    v.SetForced(true, UIRect{900, 800, 100, 60});
    ASSERT_TRUE(v.PanelAtBottom());
    v.SetForced(false, UIRect{900, 800, 100, 60});
    EXPECT_FALSE(v.PanelAtBottom());
    EXPECT_EQ(v.panel->AnchoredPosition(), topPos);
    v.SetForced(true, std::nullopt);
    EXPECT_FALSE(v.PanelAtBottom());
}

TEST(TutorialViewForced, ForcedStepsDrawTheViewAboveTheMask) {
    OverlayScene g;
    TutorialView& v = g.View();
    ASSERT_NE(v.canvas, nullptr);
    EXPECT_FALSE(v.canvas->OverrideSorting());
    v.SetForced(true, std::nullopt);
    EXPECT_TRUE(v.Forced());
    EXPECT_TRUE(v.canvas->OverrideSorting());
    EXPECT_EQ(v.canvas->SortingOrder(), 31);
    v.SetForced(false, std::nullopt);
    EXPECT_FALSE(v.canvas->OverrideSorting());
}

TEST(TutorialViewPanel, ShowSpringsInOnceThenNudgesAndHideDeactivates) {
    OverlayScene g;
    TutorialView& v = g.View();
    ASSERT_FALSE(v.gameObject().ActiveSelf());
    v.Show();
    EXPECT_TRUE(v.Visible());
    EXPECT_TRUE(v.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(v.panel->transform().LocalScale().x, 0.6f);
    g.StepSeconds(0.5f);
    EXPECT_NEAR(v.panel->transform().LocalScale().x, 1.0f, 1e-4f);
    // A second Show only nudges: the panel does not fade in again.
    v.Show();
    g.Step();
    EXPECT_GT(v.panel->transform().LocalScale().x, 0.9f);
    v.Hide();
    EXPECT_FALSE(v.Visible());
    EXPECT_FALSE(v.gameObject().ActiveSelf());

    v.SetText("一");
    v.SetSubText("二");
    EXPECT_EQ(v.Text(), "一");
    EXPECT_EQ(v.SubText(), "二");
}

}  // namespace

namespace {

// A target just above the instruction panel: resting below it, the hand
// would lie on the text, so it points from above instead; a target far from
// the panel keeps the usual pose.
TEST(TutorialViewHand, FlipsAboveATargetRatherThanCoverTheText) {
    OverlayScene g;
    TutorialView& v = g.View();
    v.Show();
    g.Step();
    const engine::RectTransform& panel = *v.panel;
    const glm::vec2 parent = panel.ParentRect()->Size();
    const glm::vec2 centre(0, parent.y * 0.5f + panel.AnchoredPosition().y - panel.Size().y * 0.5f);
    struct Case {
        glm::vec2 target;
        bool flipped;
    };
    const Case cases[] = {{centre + glm::vec2(0, 80), true}, {glm::vec2(0, -300), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.y);
        v.PointAt(c.target);
        g.StepSeconds(1.0f);
        EXPECT_EQ(v.HandFlipped(), c.flipped);
        UIRect hand = v.hand->ScreenRect(), text = v.panel->ScreenRect();
        UIRect overlap = UIRect::Intersect(hand, text);
        EXPECT_FALSE(overlap.width > 0.5f && overlap.height > 0.5f) << "the hand lies on the text";
    }
}

}  // namespace
