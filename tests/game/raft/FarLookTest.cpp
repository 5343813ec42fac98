// Far looks: what a model keeps when it is drawn small, and that zooming
// the real game's camera out draws the raft and its people plainer.
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "Data/FloatingItemDefinition.h"
#include "Floating/SalvageModels.h"
#include "Raft/ModelKit.h"
#include "UI/UIPopup.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCollector.h"
#include "engine/render/RenderList.h"

namespace {

TEST(ModelKitFarLook, LeavesOutFineDetailAndKeepsEachLooksOwnParts) {
    game::ModelKit k;
    k.Box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});             // the body: both looks
    k.Box({5, 0, 0}, {0.05f, 0.8f, 0.05f}, {1, 1, 1, 1});  // a baluster: near only
    k.Box({0, -5, 0}, {0.1f, 0.1f, 0.1f}, {1, 1, 1, 1});   // a bolt: near only
    k.SetLook(game::ModelKit::Look::Near);
    k.Box({0, 5, 0}, {1, 1, 1}, {1, 1, 1, 1});
    k.SetLook(game::ModelKit::Look::Far);
    k.Box({0, 0, -5}, {1, 1, 1}, {1, 1, 1, 1});
    k.SetLook(game::ModelKit::Look::Both);
    k.Cylinder({0, 0, 3}, 0.5f, 1.0f, {1, 1, 1, 1}, 12);  // fewer facets far away
    engine::MeshPtr m = k.Build();
    ASSERT_TRUE(m->farLook);
    const engine::Bounds nearBox = m->LocalBounds(), farBox = m->farLook->LocalBounds();
    EXPECT_GT(nearBox.Max().x, 5.0f);
    EXPECT_LT(farBox.Max().x, 1.0f);
    EXPECT_LT(nearBox.Min().y, -5.0f);
    EXPECT_GT(farBox.Min().y, -1.0f);
    EXPECT_GT(nearBox.Max().y, 5.0f);
    EXPECT_LT(farBox.Max().y, 1.0f);
    EXPECT_GT(nearBox.Min().z, -1.0f);
    EXPECT_LT(farBox.Min().z, -5.0f);
    EXPECT_LT(m->farLook->TriangleCount(), m->TriangleCount());

    // Nothing to leave out: no far look.
    game::ModelKit plain;
    plain.Box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    EXPECT_FALSE(plain.Build()->farLook);
}

// Salvage mostly floats far out: its round parts get fewer facets there,
// and the far look covers the same space.
TEST(SalvageFarLook, RoundSalvageHasAPlainerFarLookOfTheSameSize) {
    struct Case {
        const char* id;
        bool survivor, rare, relic;
    };
    for (const Case& c : {Case{"barrel", false, false, false}, Case{"coconut", false, false, false},
                          Case{"castaway", true, false, false}, Case{"chest", false, true, false},
                          Case{"relic", false, false, true}}) {
        SCOPED_TRACE(c.id);
        game::FloatingItemDefinition d;
        d.id = c.id;
        d.isSurvivor = c.survivor;
        d.isRare = c.rare;
        d.isRelic = c.relic;
        engine::Scene scene;
        engine::GameObject* root = scene.Instantiate(*game::SalvageModels::For(d));
        ASSERT_NE(root, nullptr);
        auto* mr = root->GetComponentInChildren<engine::MeshRenderer>();
        ASSERT_TRUE(mr && mr->mesh());
        const engine::Mesh& m = *mr->mesh();
        ASSERT_TRUE(m.farLook);
        EXPECT_LT(m.farLook->TriangleCount(), m.TriangleCount());
        const engine::Bounds a = m.LocalBounds(), b = m.farLook->LocalBounds();
        EXPECT_LT(glm::length(a.center - b.center), 0.05f);
        EXPECT_LT(glm::length(a.extents - b.extents), 0.05f);
    }
}

TEST(FarLookInGame, ZoomingOutDrawsTheRaftAndItsPeoplePlainer) {
    // A 7 x 7 raft past the tutorial, played at 1280 x 720.
    engine::Input::Reset();
    engine::Input::SetScreenSize({1280, 720});
    game::UIPopup::SetOpenCount(0);
    test::HeadlessGame g;
    game::SaveData s;
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y) s.tiles.push_back({x, y});
    s.raftLevel = 4;
    s.tutorialStep = 6;
    s.storySeen = {"prologue"};
    g.WriteSaveFile(s, g.WallClock() - 10);
    g.Start();
    g.Step();
    g.Hub().BeginGame();
    g.StepSeconds(2);
    const glm::vec2 water{640.0f, 720.0f * 0.7f};
    auto collect = [&] {
        engine::RenderList list;
        EXPECT_TRUE(engine::RenderCollector::Collect(g.Scene(), 1280, 720, list));
        return list;
    };
    const engine::RenderList close = collect();
    for (int i = 0; i < 12; ++i) g.Wheel(water, -1.0f);
    g.StepSeconds(2);
    const engine::RenderList far = collect();
    for (int i = 0; i < 24; ++i) g.Wheel(water, 1.0f);
    g.StepSeconds(2);
    const engine::RenderList closer = collect();

    EXPECT_GT(far.stats.farLooks, close.stats.farLooks);
    EXPECT_GT(far.stats.farLooks, 5);
    EXPECT_LT(closer.stats.farLooks, far.stats.farLooks);
    // The plainer looks cost fewer triangles for the same things on screen.
    auto opaqueTriangles = [](const engine::RenderList& l) {
        int64_t t = 0;
        for (const auto& it : l.opaque) t += static_cast<int64_t>(it.mesh->TriangleCount());
        return t;
    };
    EXPECT_LT(opaqueTriangles(far), opaqueTriangles(closer));
    engine::Input::Reset();
    game::UIPopup::SetOpenCount(0);
}

}  // namespace
