// The dive as the player sees it, drawn under SDL's offscreen GL driver in
// the real game scene: the camera's way down stays under the raft's floats
// (it never cuts through deck or hull), the diver swims lying face down
// with its gear and a soft shadow straight under it on a seabed with
// relief, and nothing of the diver throws the sun's shadow. The frame is
// kept as docs/dive.png. Skipped without a GL 3.3 context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "../ui/LookShot.h"
#include "DiveGame.h"
#include "Diving/DiveController.h"
#include "Diving/Diver.h"
#include "Diving/Seabed.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UIScreen.h"

namespace test {
namespace {

constexpr int kW = 1280, kH = 720;

TEST(DivePicture, TheWayDownAndTheDiverOverTheSeabed) {
    LookShot shot(kW, kH);
    if (!shot.Ready()) GTEST_SKIP() << "no GL 3.3 context: " << shot.Why();
    engine::Input::SetScreenSize({kW, kH});
    engine::UIScreen::SetSize({kW, kH});

    DiveGame g(2, true, true);
    g.Dive().StartDive();
    ASSERT_TRUE(g.Dive().Active());
    game::Diver* diver = g.Scene().FindObjectOfType<game::Diver>();
    ASSERT_NE(diver, nullptr);
    engine::Transform& cam = g.Hub().Cam()->Cam()->transform();
    // On the whole way down the camera stays below the floats.
    float highest = -1e9f;
    for (int i = 0; i < 600 && !g.Dive().Diving(); ++i) {
        g.Step();
        highest = std::max(highest, cam.Position().y);
    }
    ASSERT_TRUE(g.Dive().Diving());
    EXPECT_LE(highest, game::CameraController::kDiveCeiling + 0.05f);

    if (auto p = g.Dive().NearestLoot()) g.Dive().DebugSwimTo(*p);
    g.StepSeconds(1.2f);

    // Lying face down: the figure's head end points along the heading, not up.
    engine::Transform* swimmer = diver->transform().Find("Swimmer");
    ASSERT_NE(swimmer, nullptr);
    EXPECT_LT(swimmer->Up().y, 0.6f) << "the body lies along the swim direction";
    // The blob shadow lies on the floor straight under the diver.
    ASSERT_NE(diver->shadow, nullptr);
    const glm::vec3 d = diver->transform().Position(), s = diver->shadow->Position();
    EXPECT_NEAR(s.x, d.x, 1e-3f);
    EXPECT_NEAR(s.z, d.z, 1e-3f);
    EXPECT_NEAR(s.y, game::Seabed::Height(d.x, d.z), 0.2f);
    std::vector<engine::MeshRenderer*> parts;
    diver->gameObject().GetComponentsInChildren(parts, true);
    for (engine::MeshRenderer* r : parts) EXPECT_FALSE(r->castShadows) << r->gameObject().Name();

    const engine::ImageRGBA frame = shot.Take(g.Scene(), LookShot::Docs("dive.png"));
    ASSERT_EQ(frame.width, kW) << shot.Why();

    // The seabed shows relief: its brightness varies across the lower half.
    int lo = 255 * 3, hi = 0;
    for (int y = kH / 2; y < kH - 120; y += 8)
        for (int x = 200; x < kW - 200; x += 8) {
            uint8_t px[4];
            frame.Pixel(x, y, px);
            const int v = px[0] + px[1] + px[2];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    EXPECT_GT(hi - lo, 60) << "a flat, even floor";
    engine::RenderQuality::Reset();
}

}  // namespace
}  // namespace test
