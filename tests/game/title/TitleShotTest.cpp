// A real frame of the title screen over the sea, under SDL's offscreen
// driver, at the two common 16:9 sizes: the screen is laid out and drawn
// (backdrop, start badge, logo, account line) with the account signed in
// and ready. Skipped with a message when no GL 3.3 context can be made.
//
// Set BRINEVALE_TITLE_SHOT to a folder to keep the frames there as
// title-<width>x<height>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "FakeTapSdk.h"
#include "Platform/PlatformAccount.h"
#include "Platform/TapSdkAccount.h"
#include "Platform/TapTapSettings.h"
#include "TitleGame.h"
#include "engine/core/Log.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace game::test {
namespace {

glm::vec4 PixelAt(const engine::ImageRGBA& frame, glm::vec2 screen) {
    uint8_t px[4];
    frame.Pixel(static_cast<int>(screen.x), frame.height - 1 - static_cast<int>(screen.y), px);
    return glm::vec4(px[0], px[1], px[2], px[3]) / 255.0f;
}

// Share of pixels in a screen rectangle that are nearly white.
float WhiteShare(const engine::ImageRGBA& frame, const engine::UIRect& r) {
    int white = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); y += 2)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); x += 2) {
            const glm::vec4 p = PixelAt(frame, {x, y});
            ++all;
            if (p.x > 0.9f && p.y > 0.9f && p.z > 0.9f) ++white;
        }
    return all ? static_cast<float>(white) / all : 0.0f;
}

TEST(TitleShot, TitleScreenDrawsAtCommonSizes) {
    // One context and one renderer for both sizes: the frame target follows
    // the size asked for, and the UI atlas stays uploaded to this renderer.
    std::string why;
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;

    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::RenderQuality::Reset();

        // Signed in on this device and allowed: the ready state with the
        // account line.
        engine::LogCapture log;
        auto fake = std::make_shared<FakeTapSdk>();
        fake->cachedResult = TapAccountResult::Of(TapAccount{"open-1", std::string("小明")});
        static TapTapSettings settings;
        settings.clientId = "client";
        settings.clientToken = "token";
        PlatformAccount::SetCurrent(std::make_unique<TapSdkAccount>(fake, [] { return &settings; }));
        {
            TitleGame g;
            engine::Input::SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
            engine::UIScreen::SetSize({static_cast<float>(w), static_cast<float>(h)});
            g.Start();
            g.game->StepSeconds(2.5f);
            TitleScreen* title = g.Title();
            ASSERT_NE(title, nullptr);
            // The picture at the top of the hint's pulse.
            for (int i = 0; i < 120 && title->tapText->Color().w < 0.97f; ++i) g.game->Step();
            ASSERT_TRUE(title->Shown());
            ASSERT_TRUE(title->tapText->gameObject().ActiveInHierarchy());
            ASSERT_EQ(title->accountText->Text(), "TapTap 账号：小明");

            backend.RenderScene(g.game->Scene(), w, h);
            engine::UISystem::Render(g.game->Scene(), backend, w, h);
            backend.FinishFrame();
            engine::ImageRGBA frame;
            ASSERT_TRUE(backend.CaptureFrame(frame, 1, &why)) << why;

            // The start badge is warm orange, the sky part of the backdrop
            // deep blue; the logo and the account line are drawn in white.
            const engine::UIRect badge = title->tapHint->ScreenRect();
            const glm::vec4 b = PixelAt(frame, {badge.x + badge.width * 0.1f, badge.y + badge.height * 0.5f});
            EXPECT_GT(b.x, 0.8f);
            EXPECT_LT(b.z, 0.5f);
            EXPECT_GT(badge.width, w * 0.25f) << "a big start badge";
            const glm::vec4 sky = PixelAt(frame, {w * 0.02f, h * 0.97f});
            EXPECT_GT(sky.z, sky.x + 0.1f);
            EXPECT_GT(WhiteShare(frame, title->logo->ScreenRect()), 0.05f);
            EXPECT_GT(WhiteShare(frame, title->accountText->Rect()->ScreenRect()), 0.01f);
            const engine::UIRect logo = title->logo->ScreenRect();
            EXPECT_LT(logo.XMax(), w) << "the logo fits on screen";
            EXPECT_GT(logo.x, 0.0f);

            if (const char* dir = std::getenv("BRINEVALE_TITLE_SHOT")) {
                const std::string path = std::string(dir) + "/title-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
                EXPECT_TRUE(frame.WritePng(path, &why)) << why;
            }
        }
        PlatformAccount::SetCurrent(nullptr);
        engine::UIScreen::ClearSize();
    }
}

}  // namespace
}  // namespace game::test
