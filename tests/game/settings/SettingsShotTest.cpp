// The settings panel over the raft at sea: a real frame under SDL's
// offscreen GL driver at 1920 × 1080 (kept as docs/settings.png) and
// 1280 × 720, with the mode bar and the view tools in view. Skipped
// without a GL 3.3 context.
//
// Set BRINEVALE_SETTINGS_SHOT to a folder to keep every frame there
// (both tabs, both sizes, and the mode bar over the raft).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Core/SaveSystem.h"
#include "Core/TutorialController.h"
#include "Ocean/OceanWaves.h"
#include "SettingsTestGame.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace {

using test::SettingsTestGame;

TEST(SettingsShot, ThePanelOverTheRaft) {
    std::string why;
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    const char* keep = std::getenv("BRINEVALE_SETTINGS_SHOT");
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::RenderQuality::Reset();
        SettingsTestGame::Setup s;
        s.before = [] { game::GraphicsOptions::desktopOverride = 1; };
        // A raft past the tutorial, at the level where storeys open.
        game::GameConfig config = game::GameConfig::Load();
        game::SaveData save = game::SaveSystem::NewGame(config);
        save.tutorialStep = game::TutorialController::StepDone;
        save.raftLevel = config.researchUnlockLevel;
        save.itemsCaught = 1834;
        save.sharksKilled = 12;
        save.piratesKilled = 3;
        save.resources = {1280, 356, 94, 2450};
        s.save = save;
        SettingsTestGame g(s);
        game::UILinks::I().tutorialDone = [] { return true; };
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        g.StepSeconds(2.0f);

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
        const std::string tag = std::to_string(w);
        const std::string folder = keep ? std::string(keep) + "/" : "";

        // Expand mode with its bar and the storey tabs, and the view tools.
        g.Hub().Bank().Add(game::Cost(5000, 5000, 5000, 5000));
        g.Build().EnterExpand(0);
        g.StepSeconds(0.5f);
        if (keep) shoot(folder + "modebar-" + tag + ".png");
        g.Build().Exit(true);

        g.StepSeconds(12.0f);  // past the welcome toasts
        g.UI().ShowSettings();
        g.StepSeconds(0.6f);
        engine::UISystem::UpdateLayout(g.Scene());
        // The window sits inside the screen.
        engine::UIRect win = g.Panel().window->ScreenRect();
        EXPECT_GE(win.x, 0.0f);
        EXPECT_GE(win.y, 0.0f);
        EXPECT_LE(win.XMax(), size.x);
        EXPECT_LE(win.YMax(), size.y);
        shoot(w == 1920 ? std::string(BRINEVALE_DOCS_DIR) + "/settings.png" : (keep ? folder + "settings-" + tag + ".png" : ""));
        g.Press(g.Panel().graphicsTab);
        g.StepSeconds(0.3f);
        if (keep) shoot(folder + "settings-graphics-" + tag + ".png");
    }
    engine::UIScreen::ClearSize();
}

}  // namespace
