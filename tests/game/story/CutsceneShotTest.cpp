// A real frame of a cutscene shot under SDL's offscreen GL driver: the
// pirate captain's close-up on his deck from the black-flag chapter of the
// shipped story, the letterbox bars, the skip button, and his line half
// typed beside his painted portrait. Kept as docs/cutscene.png. Skipped with
// a message when no GL 3.3 context can be made here.
#include <gtest/gtest.h>

#include <string>

#include "../ui/LookShot.h"
#include "StoryGame.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"

namespace test {
namespace {

TEST(CutsceneShot, TheCaptainsCloseUpOnHisDeck) {
    constexpr int kW = 1280, kH = 720;
    LookShot shot(kW, kH);
    if (!shot.Ready()) GTEST_SKIP() << "no GL 3.3 context: " << shot.Why();

    StoryGame g;
    g.Boot();
    g.Begin();
    ASSERT_TRUE(g.Story().PlayById("ch4", {}));
    g.Step();
    g.StepUntilShot(1);
    ASSERT_EQ(g.Story().ShotIndex(), 1);
    ASSERT_EQ(g.Story().Library().FindChapter("ch4")->cutscene->shots[1].speaker, "iron_beard");
    g.StepSeconds(1.0f);  // the line half typed
    ASSERT_LT(g.View().FadeAlpha(), 0.01f);

    const engine::ImageRGBA frame = shot.Take(g.Scene(), LookShot::Docs("cutscene.png"));
    ASSERT_EQ(frame.width, kW) << shot.Why();

    // Letterbox: black rows at the very top and bottom, picture between.
    uint8_t px[4];
    for (int y : {2, kH - 3}) {
        frame.Pixel(kW / 3, y, px);
        EXPECT_LT(px[0] + px[1] + px[2], 20) << "bar at row " << y;
    }
    frame.Pixel(kW / 2, kH / 3, px);
    EXPECT_GT(px[0] + px[1] + px[2], 60) << "the picture shows between the bars";
    // The skip button's light caption shows in the top bar.
    const engine::UIRect skip = g.View().skipButton->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    int light = 0;
    for (int y = static_cast<int>(skip.y); y < static_cast<int>(skip.y + skip.height); y += 2)
        for (int x = static_cast<int>(skip.x); x < static_cast<int>(skip.x + skip.width); x += 2) {
            frame.Pixel(x, kH - 1 - y, px);
            light += px[0] > 200 && px[1] > 200 && px[2] > 200;
        }
    EXPECT_GT(light, 20) << "skip caption";
    engine::RenderQuality::Reset();
}

}  // namespace
}  // namespace test
