// The sample panel drawn by the real GL backend under SDL's offscreen
// driver, checked by pixels against the software renderer and kept as
// docs/ui-sample.png. Skipped with a message when no GL context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "SamplePanel.h"
#include "engine/core/Input.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SoftwareDraw2D.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

using namespace engine;

TEST(UIGLScreenshot, SamplePanelMatchesTheSoftwareRendererAndIsSaved) {
    const int w = 1280, h = 720;
    std::string why;
    auto gl = OffscreenGL::Create(w, h, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    RenderQuality::Reset();

    Input::SetScreenSize({w, h});
    UIScreen::SetSize({w, h});
    Scene scene;
    SamplePanel s = BuildSample(scene);

    backend.RenderScene(scene, w, h);
    UISystem::Render(scene, backend, w, h);
    backend.FinishFrame();
    ImageRGBA frame;
    ASSERT_TRUE(backend.CaptureFrame(frame, 1, &why)) << why;
    ASSERT_EQ(frame.width, w);
    ASSERT_EQ(frame.height, h);

    SoftwareDraw2D soft(w, h);
    UISystem::Render(scene, soft, w, h);

    // Same picture from both renderers, pixel for pixel within a little
    // rounding (and the GL rasteriser's own edge rules).
    double total = 0;
    int bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t px[4];
            frame.Pixel(x, y, px);
            glm::vec4 ref = soft.Pixel(x, h - 1 - y);
            float d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::fabs(px[k] / 255.0f - ref[k]));
            total += d;
            if (d > 0.25f) ++bad;
        }
    EXPECT_LT(total / (w * h), 0.01);
    EXPECT_LT(bad, w * h / 500);

    // A few pixels by meaning: the bar's fill is green, its track grey; the
    // button is green; the card is near white.
    auto at = [&](RectTransform& rt, float fx, float fy) {
        UIRect r = rt.ScreenRect();
        uint8_t px[4];
        frame.Pixel(static_cast<int>(r.x + r.width * fx), h - 1 - static_cast<int>(r.y + r.height * fy), px);
        return glm::vec4(px[0], px[1], px[2], px[3]) / 255.0f;
    };
    glm::vec4 fill = at(*s.bar->Rect(), 0.3f, 0.5f), track = at(*s.bar->Rect(), 0.9f, 0.5f);
    EXPECT_GT(fill.y, fill.x + 0.25f);
    EXPECT_NEAR(track.x, 0.87f, 0.05f);
    glm::vec4 button = at(*s.button->gameObject().GetComponent<RectTransform>(), 0.08f, 0.5f);
    EXPECT_GT(button.y, button.x + 0.2f);
    glm::vec4 card = at(*s.panel->Rect(), 0.03f, 0.35f);
    EXPECT_GT(card.x, 0.9f);

    std::string docs = BRINEVALE_DOCS_DIR;
    std::filesystem::create_directories(docs);
    EXPECT_TRUE(frame.WritePng(docs + "/ui-sample.png", &why)) << why;
    UIScreen::ClearSize();
}
