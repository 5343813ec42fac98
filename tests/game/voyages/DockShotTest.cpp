// The three docks in a real frame under SDL's offscreen GL driver
// (1920 × 1080, kept as docs/dock.png): the sailboat and the giant ship
// moored, the submarine sailing out on its voyage. Skipped without a GL 3.3
// context.

#include <gtest/gtest.h>

#include <string>

#include "VoyageScene.h"
#include "Buildings/DockBuilding.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "Core/TutorialController.h"
#include "Ocean/OceanWaves.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

TEST(DockShot, AVesselSailsOutWhileTheOthersLieMoored) {
    constexpr int w = 1920, h = 1080;
    std::string why;
    auto gl = engine::OffscreenGL::Create(w, h, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    engine::RenderQuality::Reset();
    test::VoyageOptions o;
    o.realUI = true;
    o.save = [](game::SaveData& save) { save.diveIntroShown = true; };  // no dive announcement over the view
    test::VoyageScene s(o);
    engine::Input::SetScreenSize({w, h});
    engine::UIScreen::SetSize({w, h});
    s.Begin();
    if (auto* t = s.Hub().Tutorial()) t->SkipForTest();
    // A closer view than the raft's own, so the vessels read.
    if (game::CameraController* cam = s.Hub().Cam()) {
        cam->baseDistance = 6.0f;
        cam->distanceClamp.x = 10.5f;
    }
    s.Game().StepSeconds(8);  // level-up banners and toasts of the start fade
    game::DockBuilding* sub = s.Dock(game::VehicleType::Submarine);
    ASSERT_NE(sub, nullptr);
    const glm::vec3 home = sub->vessel->Position();
    ASSERT_TRUE(s.Exp().TrySend(s.Region(), game::VehicleType::Submarine));
    s.Game().StepSeconds(1.2f);
    // Well on its way out to sea, and still in sight.
    EXPECT_GT(glm::length(sub->vessel->Position() - home), 2.5f);
    EXPECT_TRUE(sub->vessel->gameObject().ActiveInHierarchy());

    game::OceanWaves::PushToShaders();
    backend.RenderScene(s.Game().Scene(), w, h);
    engine::UISystem::Render(s.Game().Scene(), backend, w, h);
    backend.FinishFrame();
    engine::ImageRGBA frame;
    ASSERT_TRUE(backend.CaptureFrame(frame, 1, &why)) << why;
    EXPECT_EQ(frame.width, w);
    EXPECT_TRUE(frame.WritePng(std::string(BRINEVALE_DOCS_DIR) + "/dock.png", &why)) << why;
    engine::UIScreen::ClearSize();
    engine::Input::Reset();
}

}  // namespace
