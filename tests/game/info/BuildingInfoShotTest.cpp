// The building info panel over the raft: a real frame under SDL's offscreen
// GL driver at 1920 × 1080 (kept as docs/building-info.png) and 1280 × 720.
// Skipped without a GL 3.3 context.
//
// Set BRINEVALE_INFO_SHOT to a folder to keep the 1280 × 720 frame (and one
// of a building at its maximum level) there too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Buildings/Building.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/SaveSystem.h"
#include "Data/GameConfig.h"
#include "HeadlessGame.h"
#include "Ocean/OceanWaves.h"
#include "Raft/RaftGrid.h"
#include "UI/BuildingInfoPanel.h"
#include "UI/Toast.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

// Starts from a new game's save and overwrites only what the picture depends on, so every other
// field keeps its NewGame value.
game::SaveData Raft() {
    game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
    save.tiles.clear();
    // Both bounds are inclusive, giving 5 × 5 = 25 tiles. Each building below has coordinates
    // within -2..2, so it stands on one of them.
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y) save.tiles.push_back({x, y});
    // The test finds two of these by tile: the sawmill at (1, 1) for the main picture and the
    // planter at (1, -1), level 5, for the extra one. Move an entry and its lookup must move too.
    save.buildings = {{-1, -1, "tent", 1, 0, ""}, {1, 1, "sawmill", 2, 0, ""}, {0, 1, "kitchen", 1, 0, ""},
                      {1, -1, "planter", 5, 0, ""}, {-2, 2, "harpoon", 1, 0, ""}};
    save.resources = {1280, 356, 94, 2450};
    save.raftLevel = 3;
    save.tutorialStep = 99;  // past the prologue and the tutorial
    return save;
}

TEST(BuildingInfoShot, ThePanelOverTheRaft) {
    std::string why;
    // One context at the larger size serves both passes. It is declared before the backend, so it
    // is destroyed after it.
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    // Null when the variable is unset; then only the 1920 frame is written to disk.
    const char* keep = std::getenv("BRINEVALE_INFO_SHOT");
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // This state is static and outlives the game built for each size, so it is reset before
        // each pass.
        engine::RenderQuality::Reset();
        game::UIPopup::SetOpenCount(0);
        test::HeadlessGame::Options o;
        o.beginWithoutTitle = true;
        o.afterBuild = [](engine::Scene& s) {
            if (auto* hub = s.FindObjectOfType<game::GameManager>(true)) hub->beginWithoutTitle = true;
        };
        test::HeadlessGame g(o);
        g.WriteSaveFile(Raft(), 1'800'000'000 - 30);
        engine::Input::SetScreenSize(size);
        // Input and UI hold the screen size separately. Both must match the w and h given to the
        // renderer, or layout and pixels would disagree.
        engine::UIScreen::SetSize(size);
        g.Start();
        g.Step();
        if (auto* cam = g.Scene().FindObjectOfType<game::CameraController>()) cam->titleMode = false;
        g.StepSeconds(1.5f);
        // Let the start-up notices run out, so the panel is seen alone.
        for (int i = 0; i < 200 && g.Hub().UI()->toast->Showing(); ++i) g.StepSeconds(0.25f);

        game::RaftGrid& raft = *g.Hub().Raft();
        game::Building* saw = raft.BuildingAt({1, 1}, 0);
        ASSERT_NE(saw, nullptr);
        game::BuildingInfoPanel& panel = *g.Hub().UI()->buildingInfo;
        panel.Show(saw);
        g.StepSeconds(0.6f);
        engine::UISystem::UpdateLayout(g.Scene());

        // The window lies inside the screen.
        const engine::UIRect r = panel.window->ScreenRect();
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.XMax(), size.x);
        EXPECT_LE(r.YMax(), size.y);

        // The scene is drawn first and the UI over it, and the capture follows FinishFrame. An
        // empty path skips the file but still returns the pixels. The checks are EXPECT because
        // ASSERT cannot be used in a lambda that returns a value.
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
        const std::string docs = BRINEVALE_DOCS_DIR;
        const std::string main =
            w == 1920 ? docs + "/building-info.png" : (keep ? std::string(keep) + "/building-info-1280.png" : "");
        engine::ImageRGBA frame = shoot(main);

        // The card is light where the stats box is not drawn.
        uint8_t px[4];
        // Image rows run opposite to the UI's y, hence the flip: with h = 720, a y of 360 reads
        // row 359.
        frame.Pixel(static_cast<int>(r.x + 20), h - 1 - static_cast<int>(r.y + r.height / 2), px);
        // The bytes are summed as int, so nothing wraps. The sum must pass 540: 200 + 190 + 160 =
        // 550 is enough, although one channel is below 180.
        EXPECT_GT(px[0] + px[1] + px[2], 3 * 180) << "a light card";

        // The width in the file name keeps the two passes from overwriting each other's picture.
        if (keep) {
            panel.Show(raft.BuildingAt({1, -1}, 0));
            panel.Demolish();
            g.StepSeconds(0.4f);
            shoot(std::string(keep) + "/building-info-max-" + std::to_string(w) + ".png");
        }
    }
    // Clears the static size and popup count so that later tests in this process do not inherit
    // the 1280 × 720 screen.
    engine::UIScreen::ClearSize();
    game::UIPopup::SetOpenCount(0);
}

}  // namespace
