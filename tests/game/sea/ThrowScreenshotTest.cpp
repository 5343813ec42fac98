// A real frame of a throw in flight over drifting salvage, written to
// "sea_throw.png" in the working folder. Skipped without a GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SeaTestScene.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "Ocean/OceanWaves.h"
#include "Player/Hook.h"
#include "Player/HookController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OceanSurface.h"

namespace {

// Builds a small sea scene, throws a hook, and stops the game a quarter of a second into the
// flight to draw one frame. The frame is saved as a picture, then the hook's world position is
// projected to a pixel and compared with its surroundings. The throw, the drawing and the
// projection share one game state, so nothing may step between the render and the pixel check. The
// frame size here also serves as the screen size, which keeps projected points and image pixels in
// line.
constexpr int kW = 640, kH = 360;

TEST(SeaScreenshot, AThrowInFlightOverSalvage) {
    std::string why;
    auto gl = engine::OffscreenGL::Create(kW, kH, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;

    test::SeaOptions o;
    // Set before the scene object receives the options, because the light, sea and deck reach it
    // through this callback.
    o.afterBuild = [](engine::Scene& scene) {
        engine::GameObject* sun = scene.CreateObject("Sun");
        sun->AddComponent<engine::Light>();
        sun->transform().SetEulerAngles({50, -30, 0});
        scene.CreateObject("Sea")->AddComponent<engine::OceanSurface>();
        // A 3 × 3 deck stand-in under the hero.
        auto deck = engine::Material::Create({0.7f, 0.52f, 0.32f, 1});
        for (int x = -1; x <= 1; ++x)
            for (int z = -1; z <= 1; ++z) {
                engine::GameObject* tile = scene.CreateObject("Tile");
                tile->transform().SetPosition({2.0f * x, 0.1f, 2.0f * z});
                tile->AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Box({1.9f, 0.4f, 1.9f}), deck);
            }
    };
    test::SeaTestScene s(o);
    s.Begin();
    engine::Input::SetScreenSize({kW, kH});
    engine::Transform& cam = s.Cam()->transform();
    cam.SetPosition({-7, 5, 1});
    cam.LookAt({1.5f, 0.5f, 7.5f});

    game::FloatingSpawner* sp = s.Spawner();
    // Paused before the manual spawns, which place the seven chosen items at fixed spots in view
    // of the camera.
    sp->SetPaused(true);
    const std::vector<std::pair<const char*, glm::vec3>> salvage = {
        {"plank", {3, 0, 9}},    {"barrel", {-3, 0, 8}},   {"supply_crate", {6, 0, 5}}, {"survivor", {0, 0, 13}},
        {"coconut", {-5, 0, 4}}, {"treasure", {5, 0, 12}}, {"scrap_bits", {-1, 0, 6}},
    };
    for (const auto& [id, at] : salvage) sp->Spawn(s.Def(id), at);
    s.Game().StepSeconds(0.8f);  // the items have scaled in
    ASSERT_TRUE(s.Hooks()->TryThrow({3, 0, 10}, false));
    s.Game().StepSeconds(0.25f);  // mid-flight
    // Guards the picture: if the hook had landed already, the frame would no longer show a throw.
    ASSERT_EQ(s.Hooks()->hooks[0]->Current(), game::Hook::State::Flying);

    game::OceanWaves::PushToShaders();
    backend.RenderScene(s.Game().Scene(), kW, kH);
    backend.FinishFrame();
    engine::ImageRGBA img;
    ASSERT_TRUE(backend.CaptureFrame(img, 1, &why)) << why;
    EXPECT_TRUE(img.WritePng("sea_throw.png", &why)) << why;

    // The hook stands out against the sky or the sea behind it.
    const glm::vec3 hookAt = s.Hooks()->hooks[0]->transform().Position();
    const glm::vec3 sc = s.Cam()->WorldToScreenPoint(hookAt, {kW, kH});
    std::vector<uint8_t> px, bg;
    // Screen y and the rows of ReadPixels run in opposite directions, so y is flipped: 0 becomes
    // 359 and 100 becomes 259.
    ASSERT_TRUE(backend.ReadPixels(static_cast<int>(sc.x), kH - 1 - static_cast<int>(sc.y), 1, 1, px));
    ASSERT_TRUE(backend.ReadPixels(static_cast<int>(sc.x) + 40, kH - 1 - static_cast<int>(sc.y), 1, 1, bg));
    // Sums the red, green and blue differences and leaves out alpha. Pixels (200, 180, 160) and
    // (190, 170, 145) give 10 + 10 + 15 = 35, which passes.
    const int diff = std::abs(px[0] - bg[0]) + std::abs(px[1] - bg[1]) + std::abs(px[2] - bg[2]);
    EXPECT_GT(diff, 30);
}

}  // namespace
