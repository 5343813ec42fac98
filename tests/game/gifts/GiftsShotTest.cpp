// The offline-earnings popup over a raft at sea: a real frame under SDL's
// offscreen GL driver at 1920 × 1080 (kept as docs/gifts.png) and
// 1280 × 720. Skipped without a GL 3.3 context.
//
// Set BRINEVALE_GIFTS_SHOT to a folder to keep the 1280 × 720 frame, and
// frames of the level-up gift, the upgrade panel and the supply panel at
// both sizes, there too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Ads/AdButton.h"
#include "Core/GameManager.h"
#include "GiftsGame.h"
#include "Ocean/OceanWaves.h"
#include "UI/LevelUpGiftPopup.h"
#include "UI/OfflinePopup.h"
#include "UI/SupplyPanel.h"
#include "UI/UpgradePanel.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

using test::GiftsGame;

// A returning player's raft: 5 × 5 tiles, a few buildings, gold to spend.
game::SaveData Raft() {
    game::SaveData save = GiftsGame::ReturningSave({1280, 356, 94, 2450}, {0.9f, 0.3f, 0.4f, 0.2f});
    save.tiles.clear();
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y) save.tiles.push_back({x, y});
    save.buildings = {{-1, -1, "tent", 1, 0, ""}, {1, 1, "sawmill", 2, 0, ""}, {0, 1, "kitchen", 1, 0, ""},
                      {1, -1, "planter", 1, 0, ""}};
    save.raftLevel = 3;
    save.upgradeLevels = {3, 2, 1, 4, 0, 2, 0};
    return save;
}

TEST(GiftsShot, TheOfflinePopupOverTheGame) {
    std::string why;
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    const char* keep = std::getenv("BRINEVALE_GIFTS_SHOT");
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::RenderQuality::Reset();
        GiftsGame g;
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        g.BeginWith(Raft(), 2 * 3600);  // two hours away
        // The start-up toasts (achievements reached while away) play out first.
        g.StepSeconds(8.0f);
        game::OfflinePopup& popup = *g.UI().offlinePopup;
        ASSERT_TRUE(popup.IsOpen());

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
        std::string main = w == 1920 ? std::string(BRINEVALE_DOCS_DIR) + "/gifts.png"
                                     : (keep ? std::string(keep) + "/offline" + suffix : "");
        engine::ImageRGBA frame = shoot(main);

        // The window is drawn, light, in the middle of the screen, and lies
        // fully on screen.
        engine::UIRect win = popup.window->ScreenRect();
        EXPECT_GE(win.x, 0);
        EXPECT_LE(win.XMax(), size.x);
        EXPECT_GE(win.y, 0);
        EXPECT_LE(win.YMax(), size.y);
        uint8_t px[4];
        frame.Pixel(static_cast<int>(win.x + 24), h - 1 - static_cast<int>(win.y + win.height / 2), px);
        EXPECT_GT(px[0] + px[1] + px[2], 3 * 200) << "a light card";

        if (keep) {
            popup.claimButton->Click();
            g.StepSeconds(2.5f);
            g.UI().levelUpGift->Show(3);
            g.StepSeconds(0.6f);
            shoot(std::string(keep) + "/levelup" + suffix);
            g.UI().levelUpGift->Close();
            g.StepSeconds(0.4f);
            g.UI().ShowUpgradePanel();
            g.StepSeconds(0.6f);
            shoot(std::string(keep) + "/upgrades" + suffix);
            g.UI().upgradePanel->Close();
            g.StepSeconds(0.4f);
            g.Hub().StartBoost(100);
            g.UI().supplyPanel->goldButton->Click();
            g.UI().ShowSupplyPanel();
            g.StepSeconds(0.6f);
            shoot(std::string(keep) + "/supply" + suffix);
        }
    }
    engine::UIScreen::ClearSize();
}

}  // namespace
