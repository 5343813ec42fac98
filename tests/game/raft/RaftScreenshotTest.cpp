// A real frame of a 5 × 5 raft with buildings and a second storey, saved
// as docs/raft.png for a look at the code-built models. Skipped with a
// message when no GL 3.3 context can be made here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Buildings/BuildingFactory.h"
#include "Buildings/BuildingKinds.h"
#include "Buildings/DisplayStandBuilding.h"
#include "Buildings/DockBuilding.h"
#include "Core/SaveData.h"
#include "Data/GameConfig.h"
#include "Ocean/OceanWaves.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/Light.h"
#include "engine/render/OceanSurface.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"

namespace {

constexpr int kW = 960, kH = 600;

TEST(RaftScreenshot, FiveByFiveRaftWithASecondStorey) {
    std::string why;
    auto gl = engine::OffscreenGL::Create(kW, kH, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;

    std::vector<std::string> problems;
    game::GameConfig config = game::GameConfig::Load(BRINEVALE_DATA_DIR, &problems);
    ASSERT_NE(config.GetBuilding("tent"), nullptr) << (problems.empty() ? "" : problems.front());
    game::RaftLinks::Reset();
    game::BuildingFactory::ResetRegistry();
    // Each kind's own class, so the models show their moving parts.
    game::RegisterBuildingKinds();
    game::RegisterDisplayStand();
    game::DockBuilding::Register();
    game::RaftLinks::I().config = &config;
    game::RaftLinks::I().hasTech = [](game::TechFeature) { return true; };
    engine::RenderQuality::Reset();
    engine::RenderSettings::Reset();
    engine::Input::SetScreenSize({kW, kH});
    game::OceanWaves::ResetDefaults();
    game::OceanWaves::SetCalmRadius(8.0f);
    game::OceanWaves::PushToShaders();

    {
        engine::Scene scene;
        engine::GameObject* camObj = scene.CreateObject("Cam");
        auto* cam = camObj->AddComponent<engine::Camera>();
        cam->fieldOfView = 40.0f;
        camObj->transform().SetPosition({11.0f, 13.0f, -14.0f});
        camObj->transform().LookAt({0.0f, 1.2f, 0.0f});
        engine::GameObject* sun = scene.CreateObject("Sun");
        sun->AddComponent<engine::Light>();
        sun->transform().SetRotation(engine::Euler(glm::vec3(50.0f, -35.0f, 0.0f)));
        scene.CreateObject("Sea")->AddComponent<engine::OceanSurface>();

        auto* grid = scene.CreateObject("Raft")->AddComponent<game::RaftGrid>();
        // The deck rides 0.35 m above the calm water (the bob's rest height in the game).
        grid->Root()->SetLocalPosition({0.0f, 0.35f, 0.0f});
        game::SaveData save;
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y) save.tiles.push_back({x, y});
        save.floors = {{0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {-1, 1, 2}};
        save.buildings = {
            {-1, -1, "tower", 4, 0, ""},     {1, 1, "sawmill", 2, 0, ""},   {-1, 1, "tent", 1, 0, ""},
            {0, 1, "kitchen", 1, 0, ""},     {1, -1, "planter", 3, 0, ""},  {2, 2, "lighthouse", 2, 0, ""},
            {2, -2, "fence", 1, 0, ""},      {1, -2, "fence", 1, 0, ""},    {0, -2, "steel_wall", 1, 0, ""},
            {-2, 2, "harpoon", 1, 0, ""},    {-2, -2, "wind_turbine", 1, 0, ""},
            {2, 0, "market", 1, 0, ""},      {1, 1, "flower_bed", 2, 1, ""}, {0, 1, "tent", 2, 1, ""},
            {1, 0, "greenhouse", 5, 1, ""},  {-2, 0, "research_lab", 1, 0, ""},
            {0, -1, "fish_display", 1, 0, "1:golden_koi:4|2:pufferfish:1.2|3:swordfish:60"},
            {2, -1, "harbor", 1, 0, ""},
        };
        grid->ApplySkin(2, false);
        grid->Build(save);
        EXPECT_EQ(grid->Buildings().size(), save.buildings.size());
        EXPECT_EQ(grid->TileCount(), 29);

        backend.RenderScene(scene, kW, kH);
        backend.FinishFrame();
        engine::ImageRGBA img;
        ASSERT_TRUE(backend.CaptureFrame(img, 1, &why)) << why;
        ASSERT_EQ(img.width, kW);
        const std::string path = std::string(BRINEVALE_DOCS_DIR) + "/raft.png";
        ASSERT_TRUE(img.WritePng(path, &why)) << why;

        // Around the raft's centre warm deck and building colours outweigh the sea.
        const glm::vec3 centre = cam->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
        int warm = 0, probed = 0;
        for (int dy = -60; dy <= 60; dy += 6)
            for (int dx = -100; dx <= 100; dx += 10) {
                uint8_t px[4];
                img.Pixel(static_cast<int>(centre.x) + dx, kH - 1 - static_cast<int>(centre.y) + dy, px);
                ++probed;
                if (px[0] > px[2]) ++warm;
            }
        EXPECT_GT(warm * 2, probed) << warm << " of " << probed << " probes show deck or buildings";
    }
    game::Tween::KillAll();
    game::RaftLinks::Reset();
}

}  // namespace
