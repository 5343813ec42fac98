// The first forced tap of a new game: the mask darkens the sea but the
// salvage to tap, inside the highlight ring, shows as it is. A real frame
// under SDL's offscreen GL driver, kept as docs/tutorial-ring.png; skipped
// without a GL 3.3 context.
#include <gtest/gtest.h>

#include "../ui/LookShot.h"
#include "TutorialTestGame.h"
#include "UI/Toast.h"
#include "engine/ui/RectTransform.h"

namespace {

TEST(TutorialRingShot, TheRingOutlinesTheSalvageWithoutCoveringIt) {
    test::LookShot shot(1280, 720);
    if (!shot.Ready()) GTEST_SKIP() << "no GL 3.3 context: " << shot.Why();
    test::TutorialTestGame g;
    g.Begin(0);
    // Salvage drifts in; the forced step closes its hole around one item.
    for (int i = 0; i < 40 && !(g.Mask() && g.Mask()->Visible()); ++i) g.StepSeconds(0.25f);
    ASSERT_TRUE(g.Mask() && g.Mask()->Visible()) << "no forced target appeared";
    g.StepSeconds(1.0f);  // the hole glides in
    // A toast at this moment (the start-up achievement summary) steps off
    // the ring rather than lie over the thing to tap.
    g.UI().ShowToast("<sprite name=\"trophy\"> 你已经达成了 3 个成就，快去领取奖励！", 3);
    g.StepSeconds(0.6f);
    {
        engine::UIRect t = g.UI().toast->panel->ScreenRect(), r = g.Mask()->ring->ScreenRect();
        engine::UIRect i = engine::UIRect::Intersect(t, r);
        EXPECT_FALSE(i.width > 0.5f && i.height > 0.5f) << "the toast covers the ring";
    }
    engine::ImageRGBA frame = shot.Take(g.Scene(), test::LookShot::Docs("tutorial-ring.png"));
    ASSERT_EQ(frame.width, 1280);

    // Inside the ring, away from its border, nothing is painted yellow: the
    // pixels are the sea and the salvage, not the ring's colour.
    engine::UIRect ring = g.Mask()->ring->ScreenRect();
    ASSERT_GT(ring.width, 60.0f);
    int yellow = 0, probes = 0;
    for (float fx = 0.3f; fx <= 0.71f; fx += 0.1f)
        for (float fy = 0.3f; fy <= 0.71f; fy += 0.1f) {
            uint8_t px[4];
            frame.Pixel(static_cast<int>(ring.x + ring.width * fx), frame.height - 1 - static_cast<int>(ring.y + ring.height * fy), px);
            ++probes;
            if (px[0] > 200 && px[1] > 160 && px[2] < 110) ++yellow;
        }
    EXPECT_LT(yellow, probes / 4) << "the ring's inside is filled";
    // Its border does show, just inside the ring's left edge.
    uint8_t edge[4];
    frame.Pixel(static_cast<int>(ring.x + 2.5f), frame.height - 1 - static_cast<int>(ring.y + ring.height * 0.5f), edge);
    EXPECT_GT(edge[0], 180);
    EXPECT_GT(edge[1], 140);
}

}  // namespace
