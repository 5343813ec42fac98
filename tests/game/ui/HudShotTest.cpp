// The HUD over a raft at sea: a real frame under SDL's offscreen GL driver
// at 1920 × 1080 (kept as docs/hud.png) and 1280 × 720, with every feature
// unlocked so every button shows. Skipped without a GL 3.3 context.
//
// Set BRINEVALE_HUD_SHOT to a folder to keep the 1280 × 720 frame (and
// ones with a banner and a dialog) there too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Core/GameManager.h"
#include "Core/ResourceBank.h"
#include "Core/SaveSystem.h"
#include "Ocean/OceanWaves.h"
#include "UI/ConfirmDialog.h"
#include "UI/HUD.h"
#include "UI/ResourceCounter.h"
#include "UITestGame.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

// Every feature on, with plausible numbers.
void UnlockEverything() {
    // UILinks is one shared set of callbacks that the HUD asks for its values, so filling it
    // stands in for the real managers. The constant answers keep the frames the same from run to
    // run.
    game::UILinks& l = game::UILinks::I();
    l.colonyUnlocked = [] { return true; };
    l.survivorCount = [] { return 6; };
    l.survivorCapacity = [] { return 8; };
    l.habitability = [] { return 72; };
    l.habitabilityFactor = [] { return 1.1f; };
    l.foodPerMinute = [] { return 4.0f; };
    l.tutorialDone = [] { return true; };
    l.relicsVisible = [] { return true; };
    l.diveUnlocked = [] { return true; };
    // A fraction above zero keeps the dive button in its cooldown look, the state with the most to
    // draw.
    l.diveCooldownFraction = [] { return 0.35f; };
    l.diveCooldownSeconds = [] { return 42.0f; };
    l.researchUnlocked = [] { return true; };
    l.techPoints = [] { return 128.0; };
    l.researchProgress = [] { return 0.6f; };
    l.fishingUnlocked = [] { return true; };
    l.expeditionsUnlocked = [] { return true; };
    // 754 seconds is 12 minutes and 34 seconds, so the badge has a four-digit time to fit.
    l.expeditionNextReturn = [] { return 754.0; };
    l.newBuildingReady = [] { return true; };
    l.achievementsClaimable = [] { return 3; };
}

test::HeadlessGame::Options RaftOptions() {
    test::HeadlessGame::Options o;
    // The hook does nothing, so the scene is used just as it was built.
    o.afterBuild = [](engine::Scene&) {};
    return o;
}

game::SaveData FiveByFive() {
    game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
    // The new game's own tiles go first, or the loop below could add the same coordinates twice.
    save.tiles.clear();
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y) save.tiles.push_back({x, y});
    // The first two numbers are tile coordinates. They all lie within -2 to 2 and no two buildings
    // share a tile.
    save.buildings = {{-1, -1, "tent", 1, 0, ""}, {1, 1, "sawmill", 2, 0, ""}, {0, 1, "kitchen", 1, 0, ""},
                      {1, -1, "planter", 1, 0, ""}, {-2, 2, "harpoon", 1, 0, ""}};
    // The last amount is the gold, which the shot test expects to read back as 2.45K.
    save.resources = {1280, 356, 94, 2450};
    save.raftLevel = 3;
    return save;
}

bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
    engine::UIRect i = engine::UIRect::Intersect(a, b);
    // Both sides must exceed half a pixel, so blocks that merely touch or share a rounding sliver
    // pass: a shared strip 0.3 wide and 40 high is no overlap.
    return i.width > 0.5f && i.height > 0.5f;
}

TEST(HUDLayout, NothingOverlapsAtTheCommonSizes) {
    // The sizes cover 16:9 twice, a wide 20:9 and a narrow 4:3, as a layout that fits one shape
    // can collide in another.
    for (glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(2400, 1080), glm::vec2(1024, 768)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        test::UITestGame g;
        // Input and the interface each keep their own screen size. Both are set before Begin so
        // that the scene starts at the size under test.
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        g.Begin();
        UnlockEverything();  // after the scene build, which empties the links
        g.StepSeconds(0.6f);
        // Nothing is rendered here, so the layout is brought up to date by hand before any
        // rectangle is read.
        engine::UISystem::UpdateLayout(g.Scene());
        game::HUD& hud = *g.UI().Hud();
        // The HUD's blocks, each checked against every other and the screen.
        std::vector<engine::RectTransform*> blocks;
        auto add = [&](engine::GameObject& go) { blocks.push_back(go.GetComponent<engine::RectTransform>()); };
        add(*hud.levelPanel);
        for (auto* c : hud.counters) add(c->gameObject());
        for (engine::Button* b : {hud.settingsButton, hud.survivorsButton, hud.warehouseButton, hud.researchButton,
                                  hud.expeditionButton, hud.shopButton, hud.relicButton, hud.achievementButton,
                                  hud.supplyButton, hud.buildButton, hud.expandButton, hud.upgradeButton, hud.diveButton,
                                  hud.fishingButton, hud.habitButton})
            add(b->gameObject());
        add(*hud.populationChip);
        add(*hud.techChip);
        // The label is only the text inside the chip; its parent is the block that takes up room
        // on screen.
        add(hud.foodRateText->transform().Parent()->gameObject());
        for (size_t i = 0; i < blocks.size(); ++i) {
            // A hidden block would make the checks below meaningless, so this stops the whole
            // test, later sizes included.
            ASSERT_TRUE(blocks[i]->gameObject().ActiveInHierarchy()) << blocks[i]->gameObject().Name();
            engine::UIRect r = blocks[i]->ScreenRect();
            EXPECT_GE(r.x, -0.5f) << blocks[i]->gameObject().Name();
            EXPECT_GE(r.y, -0.5f) << blocks[i]->gameObject().Name();
            EXPECT_LE(r.XMax(), size.x + 0.5f) << blocks[i]->gameObject().Name();
            EXPECT_LE(r.YMax(), size.y + 0.5f) << blocks[i]->gameObject().Name();
            // Starting at i + 1 tests each pair once and never a block against itself.
            for (size_t j = i + 1; j < blocks.size(); ++j)
                EXPECT_FALSE(Overlap(r, blocks[j]->ScreenRect()))
                    << blocks[i]->gameObject().Name() << " overlaps " << blocks[j]->gameObject().Name();
        }
    }
}

TEST(HUDShot, TheHudOverTheRaftAtSea) {
    std::string why;
    // The surface has the larger of the two sizes, so the 1280 × 720 frame fits in it too. The
    // context comes before the backend, which needs it for Init, and outlives it because locals
    // are destroyed in reverse order.
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    // Null when the variable is unset; the extra pictures below then don't get taken.
    const char* keep = std::getenv("BRINEVALE_HUD_SHOT");
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Render quality is shared state, so each size starts from the defaults.
        engine::RenderQuality::Reset();
        test::UITestGame g(RaftOptions());
        g.WriteSaveFile(FiveByFive(), 1'800'000'000 - 30);
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        g.Begin();
        UnlockEverything();  // after the scene build, which empties the links
        g.StepSeconds(2.0f);
        g.UI().ShowToast("扩建！木筏又大了一圈");
        // Half a second lets the toast come into view without running out before the shot.
        g.StepSeconds(0.5f);

        // The order matters: the wave settings reach the shaders before the sea is drawn, the
        // interface goes over the 3D scene, and the capture reads the finished frame. The checks
        // are EXPECT because a lambda that returns a value can't use ASSERT.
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
        std::string docs = BRINEVALE_DOCS_DIR;
        // The large frame always goes to the docs folder. The small one is written only when a
        // folder was given; an empty path still renders and returns the frame for the checks.
        std::string main = w == 1920 ? docs + "/hud.png" : (keep ? std::string(keep) + "/hud-1280.png" : "");
        engine::ImageRGBA frame = shoot(main);

        // The gold counter reads its balance in white on its dark chip.
        game::HUD& hud = *g.UI().Hud();
        EXPECT_EQ(hud.Counter(game::ResourceType::Gold)->valueText->Text(), "2.45K");
        engine::UIRect chip = hud.Counter(game::ResourceType::Gold)->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        uint8_t px[4];
        // Interface y runs up from the bottom while image rows run down from the top, hence the
        // flip: at height 1080, y 1040 is row 39. The probe sits 8 pixels in from the chip's right
        // edge, halfway up.
        frame.Pixel(static_cast<int>(chip.XMax() - 8), h - 1 - static_cast<int>(chip.y + chip.height / 2), px);
        // The three channels together stay under 360, an average below 120 of 255.
        EXPECT_LT(px[0] + px[1] + px[2], 3 * 120) << "a dark chip";

        if (keep) {
            g.UI().ShowBanner("木筏升级！", "小木筏\n<size=70%>解锁：锯木厂、厨房</size>", game::BannerStyle::LevelUp);
            g.StepSeconds(0.6f);
            shoot(std::string(keep) + "/banner-" + std::to_string(w) + ".png");
            // The wait gives the banner time to leave before the dialog is pictured.
            g.StepSeconds(3.0f);
            g.UI().Confirm("重置进度", "所有的进度都会丢失，确定要重新开始吗？", "重置", {});
            g.StepSeconds(0.5f);
            shoot(std::string(keep) + "/confirm-" + std::to_string(w) + ".png");
            // The dialog is closed and given time to go, so the next shot shows the offer without
            // it.
            g.UI().confirmDialog->Close();
            g.StepSeconds(0.3f);
            g.UI().OfferFoodEmergency();
            g.StepSeconds(0.5f);
            shoot(std::string(keep) + "/offer-" + std::to_string(w) + ".png");
        }
    }
    // The screen size outlives the game object, so it's cleared for the tests that follow.
    engine::UIScreen::ClearSize();
}

}  // namespace
