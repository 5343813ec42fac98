// A real frame of build mode: expand markers around the raft with the build
// panel open over the lower part of the screen, saved as
// docs/build-mode.png. Skipped with a message when no GL 3.3 context can be
// made here.

#include <string>

#include <gtest/gtest.h>

#include "BuildTestScene.h"
#include "Build/BuildController.h"
#include "Core/GameManager.h"
#include "Raft/RaftGrid.h"
#include "UI/BuildCard.h"
#include "UI/BuildPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

constexpr int kW = 1280, kH = 720;

TEST(BuildScreenshot, ExpandMarkersWithThePanelOpen) {
    std::string why;
    auto gl = engine::OffscreenGL::Create(kW, kH, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;

    test::BuildTestScene g;
    engine::Input::SetScreenSize({kW, kH});
    engine::UIScreen::SetSize({kW, kH});
    g.SetBank({60, 0, 0, 0});
    // A raft that has grown a little, with two buildings.
    game::RaftGrid& raft = g.Raft();
    // The deck rides 0.35 m above the calm water (the bob's rest height).
    raft.Root()->SetLocalPosition({0.0f, 0.35f, 0.0f});
    for (const glm::ivec2 c : {glm::ivec2{2, 0}, {2, 1}, {-2, 0}})
        raft.AddTile(c, false, true);
    raft.PlaceBuilding(g.Hub().Config().GetBuilding("planter"), {1, 1}, 1, false, true, 0);
    raft.PlaceBuilding(g.Hub().Config().GetBuilding("sawmill"), {-1, 0}, 1, false, true, 0);

    engine::GameObject* canvas = engine::UIBuild::CreateCanvas(g.Scene(), "Canvas", 10);
    game::BuildPanel* panel = game::BuildPanel::CreateDefault(*canvas);
    g.Build().EnterExpand(0);
    panel->Open();
    ASSERT_FALSE(g.Build().Ghosts().empty());
    g.StepSeconds(0.6f);  // markers and tiles finish their pop-in

    // Look down at the raft from the south, the raft in the upper half.
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    cam->transform().SetPosition({0.0f, 19.0f, -17.0f});
    cam->transform().LookAt({0.0f, 0.0f, -5.6f});

    backend.RenderScene(g.Scene(), kW, kH);
    engine::UISystem::Render(g.Scene(), backend, kW, kH);
    backend.FinishFrame();
    engine::ImageRGBA img;
    ASSERT_TRUE(backend.CaptureFrame(img, 1, &why)) << why;
    ASSERT_TRUE(img.WritePng(std::string(BRINEVALE_DOCS_DIR) + "/build-mode.png", &why)) << why;

    // Every marker is on screen above the sheet.
    const float sheetTop = panel->window->ScreenRect().y + panel->window->ScreenRect().height;
    for (const auto& ghost : g.Build().Ghosts()) {
        const glm::vec3 p = cam->WorldToScreenPoint(g.Build().GhostWorld(ghost));
        EXPECT_GT(p.y, sheetTop) << ghost.key.cell.x << "," << ghost.key.cell.y;
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, static_cast<float>(kW));
    }
    // The first card is drawn in the card colour.
    const engine::UIRect card = panel->Cards().front()->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    uint8_t px[4];
    img.Pixel(static_cast<int>(card.x + card.width * 0.1f), kH - 1 - static_cast<int>(card.y + card.height * 0.5f), px);
    EXPECT_GT(px[2], px[0]);
}

}  // namespace
