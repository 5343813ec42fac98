// The relic reveal popup over the raft: a real frame under SDL's offscreen
// GL driver at 1920 × 1080 (kept as docs/relic-reveal.png) and 1280 × 720.
// Skipped without a GL 3.3 context.
//
// Set BRINEVALE_PANELS3_SHOT to a folder to keep the 1280 × 720 frame and
// frames of the survivor and relic panels there too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/SaveSystem.h"
#include "Data/GameConfig.h"
#include "HeadlessGame.h"
#include "Ocean/OceanWaves.h"
#include "Relics/RelicManager.h"
#include "UI/RelicRevealPopup.h"
#include "UI/SurvivorPanel.h"
#include "UI/Toast.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

// Starts from the save a new game would have and overwrites only the fields the picture needs, so
// fields not set here keep their new-game values. The relic itself is not in this save; the test
// grants it later.
game::SaveData Raft() {
    game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
    save.tiles.clear();
    // Both loops include their ends, giving a 5 × 5 deck of 25 tiles centred on (0, 0). The tent
    // at (-1, -1) and the kitchen at (0, 1) both stand on it.
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y) save.tiles.push_back({x, y});
    save.buildings = {{-1, -1, "tent", 1, 0, ""}, {0, 1, "kitchen", 1, 0, ""}};
    save.resources = {1280, 356, 940, 2450};
    save.raftLevel = 5;
    save.techs = {"training"};
    save.tech = 200;
    // One number serves as both id and variant, so the three people also differ in variant.
    auto person = [](int id, const char* name, game::Specialty s, int rank) {
        game::SurvivorSave p;
        p.id = p.variant = id;
        p.name = name;
        p.specialty = s;
        p.rank = rank;
        return p;
    };
    save.people = {person(1, "阿禾", game::Specialty::Farmer, 2), person(2, "老灶", game::Specialty::Cook, 4),
                   person(3, "铁木", game::Specialty::Crafter, 1)};
    // One past the highest id used above (3), so the next survivor cannot share an id with these
    // three.
    save.nextSurvivorId = 4;
    save.tutorialStep = 99;  // past the prologue and the tutorial
    save.diveIntroShown = true;  // no dive hint over the card
    return save;
}

TEST(RelicRevealShot, TheCardOverTheRaft) {
    std::string why;
    // One context serves both passes. It is created at the larger size, and the 1280 × 720 frame
    // fits within it.
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    const char* keep = std::getenv("BRINEVALE_PANELS3_SHOT");
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // These three calls change static state that outlives a single game object. Without them
        // the second pass would start with whatever the first pass left behind, such as a popup
        // still counted as open.
        engine::RenderQuality::Reset();
        game::UIPopup::SetOpenCount(0);
        game::RelicRevealPopup::ResetLaunch();
        test::HeadlessGame::Options o;
        o.beginWithoutTitle = true;
        o.afterBuild = [](engine::Scene& s) {
            if (auto* hub = s.FindObjectOfType<game::GameManager>(true)) hub->beginWithoutTitle = true;
        };
        test::HeadlessGame g(o);
        // The save file and both screen sizes are in place before Start, so the game boots into
        // this raft at this resolution. Input and UIScreen hold the size separately and must be
        // given the same value.
        g.WriteSaveFile(Raft(), 1'800'000'000 - 30);
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        g.Start();
        g.Step();
        if (auto* cam = g.Scene().FindObjectOfType<game::CameraController>()) cam->titleMode = false;
        g.StepSeconds(1.5f);
        // Waits for start-up toasts to end, at most 200 × 0.25 = 50 game seconds. The bound keeps
        // a toast that never ends from hanging the test.
        for (int i = 0; i < 200 && g.Hub().UI()->toast->Showing(); ++i) g.StepSeconds(0.25f);

        // Draws one frame and reads it back. Layout comes first so the UI is drawn at its current
        // positions, and the UI is rendered after the scene so that it lies on top. An empty path
        // still renders and returns the frame but writes no file. The checks are EXPECT because
        // ASSERT needs a function returning void, and this one returns the image.
        auto shoot = [&](const std::string& path) {
            engine::UISystem::UpdateLayout(g.Scene());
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

        game::RelicManager& relics = *g.Hub().Relics();
        const game::RelicDefinition* d = g.Hub().Config().GetRelic("relic_tide_compass");
        ASSERT_NE(d, nullptr);
        // Grant's result goes straight to the reveal callback, and the popup must be open before
        // another frame runs.
        relics.showReveal(relics.Grant(d));
        game::RelicRevealPopup& pop = *g.Hub().UI()->relicReveal;
        ASSERT_TRUE(pop.IsOpen());
        g.StepSeconds(1.2f);
        // The find's own notices (the achievement toast) run out first.
        for (int i = 0; i < 200 && g.Hub().UI()->toast->Showing(); ++i) g.StepSeconds(0.25f);

        // The OK button lies inside the screen.
        engine::UISystem::UpdateLayout(g.Scene());
        // Read only after UpdateLayout, since the rectangle is a product of layout. Just the top
        // and bottom edges are compared with the screen, not the sides.
        const engine::UIRect r = pop.okButton->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.YMax(), size.y);

        const std::string docs = BRINEVALE_DOCS_DIR;
        // The 1920 pass writes into the docs folder on each run that gets this far. The 1280 pass
        // writes only when the environment variable is set; otherwise the path is empty and the
        // frame is used for the pixel check alone.
        const std::string main =
            w == 1920 ? docs + "/relic-reveal.png" : (keep ? std::string(keep) + "/relic-reveal-1280.png" : "");
        engine::ImageRGBA frame = shoot(main);
        // The centre of the card is its dark face.
        uint8_t px[4];
        frame.Pixel(w / 2, h / 2, px);
        // The three colour bytes are summed as int, so they cannot wrap. A sum below 270 means an
        // average below 90 of 255 per channel; alpha in px[3] is left out.
        EXPECT_LT(px[0] + px[1] + px[2], 3 * 90) << "the card's dark face";

        if (keep) {
            // The card is moved on before the survivor panel is shown, and that panel is closed
            // before the relic panel. The short waits between give each change time to play before
            // the frame is taken.
            pop.Next();
            g.StepSeconds(0.4f);
            g.Hub().UI()->ShowSurvivors(0);
            g.StepSeconds(0.6f);
            shoot(std::string(keep) + "/survivors-" + std::to_string(w) + ".png");
            g.Hub().UI()->survivorPanel->Close();
            g.StepSeconds(0.4f);
            g.Hub().UI()->ShowRelicPanel();
            g.StepSeconds(0.6f);
            shoot(std::string(keep) + "/relics-" + std::to_string(w) + ".png");
        }
    }
    // The screen size and the popup count are static, so they are put back for tests that run
    // later in the same process.
    engine::UIScreen::ClearSize();
    game::UIPopup::SetOpenCount(0);
}

}  // namespace
