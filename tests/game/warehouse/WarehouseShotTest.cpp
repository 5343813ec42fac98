// The warehouse over the raft: a real frame under SDL's offscreen GL
// driver at 1920 × 1080 (kept as docs/warehouse.png) and 1280 × 720.
// Skipped without a GL 3.3 context. Set BRINEVALE_WAREHOUSE_SHOT to a
// folder to keep the other frames there too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Core/GameManager.h"
#include "Ocean/OceanWaves.h"
#include "UI/Toast.h"
#include "WarehouseGame.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

// Draws the open warehouse over the raft with the real renderer, once per screen size, and
// captures the result as an image. Each size starts a fresh game, waits for the toasts to pass and
// opens the Items tab before rendering. The scene is drawn first and the interface over it, and
// the capture follows the finished frame. Without a usable context or renderer the test skips
// before any screen size is set.
TEST(WarehouseShot, TheItemsTabOverTheRaft) {
    std::string why;
    // Must exist before the renderer starts and outlive it. Declared first, it is destroyed last.
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    const char* keep = std::getenv("BRINEVALE_WAREHOUSE_SHOT");
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::RenderQuality::Reset();
        test::WarehouseGame g;
        game::SaveData save = test::WarehouseGame::ReturningSave();
        save.items = {{"energy_can", 3}, {"hourglass", 2}, {"lucky_charm", 1}, {"flare", 1}, {"treasure_map", 1},
                      {"pearl", 4}, {"old_compass", 1}, {"message_bottle", 12}, {"sunken_crown", 1}};
        save.tech = 128;
        g.WriteSaveFile(save, g.WallClock());
        // Input and interface layout need the same size, set before the game begins, so that the
        // panel is laid out for this frame.
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        g.Begin();
        g.StepSeconds(8.0f);
        // Start-up hints pass before the picture is taken.
        while (g.UI().toast && g.UI().toast->Current()) g.StepSeconds(0.5f);
        g.UI().ShowWarehouse(game::WarehousePanel::Items);
        g.StepSeconds(0.6f);
        g.DrainToasts();
        auto shoot = [&](const std::string& path) {
            // The wave values must reach the shaders before the scene is drawn with them.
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
        };
        const std::string docs = BRINEVALE_DOCS_DIR;
        // The large frame is written on each run. The small one is still rendered and checked, but
        // without the folder its path is empty and nothing is saved.
        shoot(w == 1920 ? docs + "/warehouse.png" : (keep ? std::string(keep) + "/warehouse-1280.png" : ""));
        if (keep) {
            for (int tab : {game::WarehousePanel::Rods, game::WarehousePanel::Codex}) {
                g.Panel().SetTab(tab);
                g.StepSeconds(0.2f);
                shoot(std::string(keep) + "/warehouse-tab" + std::to_string(tab) + "-" + std::to_string(w) + ".png");
            }
        }
    }
    // The size is shared by the whole process, so it is cleared for the tests that follow.
    engine::UIScreen::ClearSize();
}

}  // namespace
