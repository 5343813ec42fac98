// The display stand panel over the raft: a real frame under SDL's offscreen
// GL driver at 1920 × 1080 and 1280 × 720, with two fish on the stand and a
// warehouse of fish below. Skipped without a GL 3.3 context.
//
// Set BRINEVALE_DISPLAY_SHOT to a folder to keep the frames there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Buildings/DisplayStandBuilding.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/SaveSystem.h"
#include "Data/FishDefinition.h"
#include "Data/GameConfig.h"
#include "HeadlessGame.h"
#include "Ocean/OceanWaves.h"
#include "Raft/RaftGrid.h"
#include "UI/DisplayStandPanel.h"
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

// Builds on a new game, so whatever is not overridden here keeps its default. The deck is a full 5
// by 5 square, x and y each from -2 to 2, and the kept fish are cleared so the test alone decides
// what lies in the warehouse.
game::SaveData Raft() {
    game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
    save.tiles.clear();
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y) save.tiles.push_back({x, y});
    // The test looks the stand up by this cell, {1, 1}, so the two places have to change together.
    save.buildings = {{1, 1, "fish_display", 1, 0, ""}, {-1, -1, "tent", 1, 0, ""}};
    save.fish.clear();
    save.raftLevel = 3;
    save.tutorialStep = 99;
    return save;
}

TEST(DisplayStandShot, ThePanelOverTheRaft) {
    std::string why;
    // Has to come before the renderer, which needs a current context for Init, and it outlives the
    // renderer because locals are destroyed in reverse order. It is made at the larger of the two
    // sizes.
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    const char* keep = std::getenv("BRINEVALE_DISPLAY_SHOT");
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::RenderQuality::Reset();
        // The count is static and the first pass ends with the panel still open, so it is cleared
        // before the next game is built.
        game::UIPopup::SetOpenCount(0);
        test::HeadlessGame::Options o;
        o.beginWithoutTitle = true;
        o.afterBuild = [](engine::Scene& s) {
            if (auto* hub = s.FindObjectOfType<game::GameManager>(true)) hub->beginWithoutTitle = true;
        };
        test::HeadlessGame g(o);
        g.WriteSaveFile(Raft(), 1'800'000'000 - 30);
        // Both sizes are set before Start, so the scene never runs at the previous pass's size.
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        g.Start();
        g.Step();
        if (auto* cam = g.Scene().FindObjectOfType<game::CameraController>()) cam->titleMode = false;
        g.StepSeconds(1.5f);
        // Waits for toasts to leave the picture, but for at most 200 * 0.25 = 50 seconds, so one
        // that never goes away cannot hang the test.
        for (int i = 0; i < 200 && g.Hub().UI()->toast->Showing(); ++i) g.StepSeconds(0.25f);

        auto* stand = dynamic_cast<game::DisplayStandBuilding*>(g.Hub().Raft()->BuildingAt({1, 1}, 0));
        ASSERT_NE(stand, nullptr);
        const auto& species = g.Hub().Config().fish;
        ASSERT_FALSE(species.empty());
        for (size_t i = 0; i < 14; ++i) {
            // Wraps round when there are fewer than 14 species and spreads the weights over the
            // lower nine tenths of each range. For a species from 1 to 3, i = 13 gives 1 + 2 * 0.1
            // * 3 = 1.6.
            const game::FishDefinition* d = species[i % species.size()].get();
            g.Hub().Inventory().AddFish(d, d->minWeight + (d->maxWeight - d->minWeight) * 0.1f * static_cast<float>(i % 10), false);
        }
        // Put takes the fish out of the inventory, so index 0 names a different fish on the next
        // line. Slot 1 stays empty, which puts both filled and empty slots in the picture.
        stand->Put(0, g.Hub().Inventory().Fish()[0]);
        stand->Put(2, g.Hub().Inventory().Fish()[0]);
        game::DisplayStandPanel& panel = *g.Hub().UI()->displayStandPanel;
        panel.Show(stand);
        g.StepSeconds(0.6f);
        for (int i = 0; i < 200 && g.Hub().UI()->toast->Showing(); ++i) g.StepSeconds(0.25f);
        // The window's rectangle is read before anything is drawn, so the layout is brought up to
        // date by hand.
        engine::UISystem::UpdateLayout(g.Scene());

        const engine::UIRect r = panel.window->ScreenRect();
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.XMax(), size.x);
        EXPECT_LE(r.YMax(), size.y);

        // The order matters: the waves go to the shaders before the scene that uses them, the UI
        // is drawn over the scene, and the capture reads the finished frame.
        game::OceanWaves::PushToShaders();
        backend.RenderScene(g.Scene(), w, h);
        engine::UISystem::Render(g.Scene(), backend, w, h);
        backend.FinishFrame();
        engine::ImageRGBA frame;
        ASSERT_TRUE(backend.CaptureFrame(frame, 1, &why)) << why;
        EXPECT_EQ(frame.width, w);
        if (keep) {
            // The width in the name keeps the second size from overwriting the first:
            // display-stand-1920.png and display-stand-1280.png.
            const std::string path = std::string(keep) + "/display-stand-" + std::to_string(w) + ".png";
            EXPECT_TRUE(frame.WritePng(path, &why)) << why;
        }
    }
}

}  // namespace
