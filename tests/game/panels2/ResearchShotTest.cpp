// The research panel over a raft at sea: a real frame under SDL's offscreen
// GL driver at 1920 × 1080 (kept as docs/research.png) and 1280 × 720, with
// the authored tech tree part-researched and one research running.
// Skipped without a GL 3.3 context.
//
// Set BRINEVALE_PANELS2_SHOT to a folder to keep both frames, and frames of
// the achievement panel, there too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Core/GameManager.h"
#include "Ocean/OceanWaves.h"
#include "PanelsGame.h"
#include "UI/AchievementPanel.h"
#include "UI/ResearchPanel.h"
#include "UI/TechNode.h"
#include "UI/Toast.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

using test::PanelsGame;

// Builds the save for the picture from the returning player's one. The time is passed in because
// the end of the running research is stored as an absolute time in seconds, which has to lie ahead
// of the game's own clock.
game::SaveData Progress(int64_t now) {
    game::SaveData save = PanelsGame::ReturningSave();
    // The starting tiles are replaced by a 5 × 5 square from -2 to 2, so the three buildings below
    // all have a tile to stand on.
    save.tiles.clear();
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y) save.tiles.push_back({x, y});
    save.buildings = {{-1, -1, "tent", 1, 0, ""}, {1, 1, "sawmill", 2, 0, ""}, {0, 1, "kitchen", 1, 0, ""}};
    save.raftLevel = 6;
    save.tech = 64;
    save.techs = {"metallurgy", "fish_appraisal", "navigation", "training"};
    save.researching = "tackle_upgrade";
    // 70 seconds outlast the steps before the picture: 8 in BeginWith, at most 30 waiting for
    // toasts and 0.6 for the panel. The research is therefore still running when the frame is
    // taken.
    save.researchEndUnix = now + 70;
    save.achStats.assign(game::kAchStatCount, 0);
    return save;
}

TEST(ResearchShot, TheResearchPanelOverTheGame) {
    std::string why;
    // The context is created before the backend and declared first, so it is also destroyed last
    // and is there for the backend's whole life.
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    // A machine that cannot render skips the test with the reason; it does not count as a failure.
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    const char* keep = std::getenv("BRINEVALE_PANELS2_SHOT");
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Each size begins from the default quality and with a new game, so the second frame does
        // not depend on the first.
        engine::RenderQuality::Reset();
        PanelsGame g;
        // Input and UI each keep their own screen size. Both are set before the game begins, so
        // layout and clicks agree on it from the start.
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        g.BeginWith(Progress(g.WallClock()));
        // Hints and notices of the first minute play out before the picture.
        for (int i = 0; i < 60 && g.UI().toast->Showing(); ++i) g.StepSeconds(0.5f);
        game::ResearchPanel& panel = *g.UI().researchPanel;
        g.UI().ShowResearch();
        ASSERT_TRUE(panel.IsOpen());
        if (game::TechNode* n = panel.NodeFor("rescue_ops")) n->button->Click();
        g.StepSeconds(0.6f);

        // Draws one frame and returns it. The wave values go to the shaders before the scene is
        // drawn, the UI is drawn after the scene so that it lies on top, and the capture waits for
        // the finished frame. An empty path captures without writing a file.
        auto shoot = [&](const std::string& path) {
            game::OceanWaves::PushToShaders();
            backend.RenderScene(g.Scene(), w, h);
            engine::UISystem::Render(g.Scene(), backend, w, h);
            backend.FinishFrame();
            engine::ImageRGBA frame;
            EXPECT_TRUE(backend.CaptureFrame(frame, 1, &why)) << why;
            EXPECT_EQ(frame.width, w);
            if (!path.empty()) {
                EXPECT_TRUE(frame.WritePng(path, &why)) << why;
            }
            return frame;
        };
        const std::string suffix = "-" + std::to_string(w) + ".png";
        // The 1920 frame is written on every run. The 1280 one is written only when a folder is
        // given, for example as "research-1280.png" in it; otherwise the path stays empty and the
        // frame serves just for the checks.
        const std::string main = w == 1920 ? std::string(BRINEVALE_DOCS_DIR) + "/research.png"
                                           : (keep ? std::string(keep) + "/research" + suffix : "");
        engine::ImageRGBA frame = shoot(main);

        // The window lies fully on screen, and every node inside the tree view.
        engine::UIRect win = panel.window->ScreenRect();
        EXPECT_GE(win.x, 0);
        EXPECT_LE(win.XMax(), size.x);
        EXPECT_GE(win.y, 0);
        EXPECT_LE(win.YMax(), size.y);
        const engine::UIRect view = panel.treeContent->ParentRect()->ScreenRect();
        for (game::TechNode* n : panel.Nodes()) {
            SCOPED_TRACE(n->gameObject().Name());
            const engine::UIRect r = engine::RectTransform::Of(n->gameObject()).ScreenRect();
            // The far edges get half a pixel of tolerance, since scaled layouts need not end on
            // whole pixels.
            EXPECT_GE(r.x, view.x);
            EXPECT_LE(r.XMax(), view.XMax() + 0.5f);
            EXPECT_GE(r.y, view.y);
            EXPECT_LE(r.YMax(), view.YMax() + 0.5f);
        }
        // The detail card is light.
        uint8_t px[4];
        // Samples 60 pixels in from the window's right edge at half its height. UI y counts from
        // the bottom and image rows from the top, hence the flip: at a height of 720, y 360
        // becomes row 359.
        frame.Pixel(static_cast<int>(win.XMax() - 60), h - 1 - static_cast<int>(win.y + win.height / 2), px);
        // The three channels must add up to more than 600, an average above 200 out of 255.
        EXPECT_GT(px[0] + px[1] + px[2], 3 * 200) << "a light card";

        if (keep) {
            // The research panel is closed and given time to go, so the second picture shows the
            // achievements alone.
            panel.Close();
            g.StepSeconds(0.4f);
            g.UI().ShowAchievements();
            g.StepSeconds(0.6f);
            for (int i = 0; i < 60 && g.UI().toast->Showing(); ++i) g.StepSeconds(0.5f);
            shoot(std::string(keep) + "/achievements" + suffix);
        }
    }
    // The UI screen size is global state; clearing it keeps the last size from reaching tests that
    // run later in the same process.
    engine::UIScreen::ClearSize();
}

}  // namespace
