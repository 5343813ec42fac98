// What a scene submits, as the null backend records it: visibility, layers,
// culling, per-renderer values, batching, transparent order, shadow casters,
// the sea's patches and the triangle budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OceanSurface.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/ShaderGlobals.h"

using namespace engine;

namespace {

class RenderCollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderQuality::Reset();
        Input::SetScreenSize({320, 180});
        camObj = scene.CreateObject("Cam");
        camObj->SetTag("MainCamera");
        cam = camObj->AddComponent<Camera>();
        camObj->transform().SetPosition({0, 0, -10});  // looking along +Z at the origin
        box = MeshBuilder::Box({1, 1, 1});
        mat = Material::Create({1, 0, 0, 1});
    }
    MeshRenderer* AddBox(const glm::vec3& pos, Transform* parent = nullptr, MaterialPtr m = nullptr) {
        GameObject* g = scene.CreateObject("Box", parent);
        g->transform().SetPosition(pos);
        return g->AddComponent<MeshRenderer>(box, m ? m : mat);
    }
    const RenderList& Frame() {
        backend.RenderScene(scene, 320, 180);
        backend.FinishFrame();
        return backend.LastFrame();
    }

    Scene scene;
    GameObject* camObj = nullptr;
    Camera* cam = nullptr;
    MeshPtr box;
    MaterialPtr mat;
    NullRenderBackend backend;
};

// Counts a component's Update calls (to show logic keeps running while hidden).
class UpdateCounter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// The collector keeps its list of drawable renderers from frame to frame:
// every way a renderer starts or stops drawing shows in the next frame.
TEST_F(RenderCollectorTest, EachWayOfShowingOrHidingARendererShowsInTheNextFrame) {
    GameObject* parent = scene.CreateObject("Parent");
    MeshRenderer* a = AddBox({0, 0, 0}, &parent->transform());
    MeshRenderer* b = AddBox({2, 0, 0});
    scene.Tick();
    auto drawn = [&] {
        std::vector<const MeshRenderer*> out;
        for (const DrawItem& it : Frame().opaque) out.push_back(it.renderer);
        std::sort(out.begin(), out.end());
        return out;
    };
    auto both = [&] {
        std::vector<const MeshRenderer*> v{a, b};
        std::sort(v.begin(), v.end());
        return v;
    };
    using List = std::vector<const MeshRenderer*>;
    EXPECT_EQ(drawn(), both());
    struct Step {
        const char* what;
        std::function<void()> hide, show;
    };
    const Step steps[] = {
        {"object inactive", [&] { a->gameObject().SetActive(false); }, [&] { a->gameObject().SetActive(true); }},
        {"parent inactive", [&] { parent->SetActive(false); }, [&] { parent->SetActive(true); }},
        {"renderer disabled", [&] { a->SetEnabled(false); }, [&] { a->SetEnabled(true); }},
        {"renderer hidden", [&] { a->SetVisible(false); }, [&] { a->SetVisible(true); }},
        {"moved under an inactive object",
         [&] {
             GameObject* off = scene.CreateObject("Off");
             off->SetActive(false);
             a->transform().SetParent(&off->transform());
         },
         [&] { a->transform().SetParent(&parent->transform()); }},
    };
    for (const Step& s : steps) {
        s.hide();
        EXPECT_EQ(drawn(), List{b}) << s.what;
        s.show();
        EXPECT_EQ(drawn(), both()) << s.what;
    }
    // A new renderer draws at once; a destroyed one stops at once.
    MeshRenderer* c = AddBox({-2, 0, 0});
    EXPECT_EQ(Frame().opaque.size(), 3u);
    scene.Destroy(&c->gameObject());
    EXPECT_EQ(drawn(), both());
    scene.Tick();
    EXPECT_EQ(drawn(), both());
}

TEST_F(RenderCollectorTest, TreeVisibilityHidesRenderersWhileObjectsStayActive) {
    GameObject* root = scene.CreateObject("Building");
    auto* counter = root->AddComponent<UpdateCounter>();
    AddBox({0, 0, 0}, &root->transform());
    AddBox({1, 0, 0}, &root->transform());
    AddBox({-2, 0, 0});
    scene.Tick();
    EXPECT_EQ(Frame().opaque.size(), 3u);

    Renderer::SetTreeVisible(*root, false);
    scene.Tick();
    const RenderList& hidden = Frame();
    ASSERT_EQ(hidden.opaque.size(), 1u);
    EXPECT_EQ(hidden.opaque[0].renderer->gameObject().Name(), "Box");
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_EQ(counter->updates, 2);

    Renderer::SetTreeVisible(*root, true);
    EXPECT_EQ(Frame().opaque.size(), 3u);
    // Deactivating the object hides it too.
    root->SetActive(false);
    EXPECT_EQ(Frame().opaque.size(), 1u);
}

TEST_F(RenderCollectorTest, PerRendererValuesLeaveTheSharedMaterialAlone) {
    MeshRenderer* a = AddBox({0, 0, 0});
    MeshRenderer* b = AddBox({2, 0, 0});
    a->SetFloat("_Flash", 0.75f);
    a->SetColor("_TintColor", {0.2f, 0.4f, 0.6f, 1.0f});
    a->SetFloat("_Custom", 3.0f);
    const RenderList& f = Frame();
    ASSERT_EQ(f.opaque.size(), 2u);
    for (const DrawItem& it : f.opaque) {
        if (it.renderer == a) {
            EXPECT_FLOAT_EQ(it.flash, 0.75f);
            EXPECT_EQ(it.tint, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
        } else {
            EXPECT_EQ(it.renderer, b);
            EXPECT_FLOAT_EQ(it.flash, 0.0f);
            EXPECT_EQ(it.tint, glm::vec4(1.0f));
        }
        EXPECT_EQ(it.material, mat.get());
    }
    EXPECT_EQ(mat->color, glm::vec4(1, 0, 0, 1));
    glm::vec4 v;
    ASSERT_TRUE(a->GetValue(ShaderGlobals::PropertyToID("_Custom"), v));
    EXPECT_FLOAT_EQ(v.x, 3.0f);
    EXPECT_FALSE(b->GetValue(ShaderGlobals::PropertyToID("_Custom"), v));
    // A see-through tint moves the renderer to the transparent queue.
    b->SetColor("_TintColor", {1, 1, 1, 0.5f});
    EXPECT_EQ(Frame().transparent.size(), 1u);
    a->ClearValues();
    EXPECT_FLOAT_EQ(a->Flash(), 0.0f);
}

TEST_F(RenderCollectorTest, CameraCullingMaskSkipsLayers) {
    MeshRenderer* a = AddBox({0, 0, 0});
    MeshRenderer* b = AddBox({1, 0, 0});
    b->gameObject().SetLayer(5);
    cam->cullingMask = ~(1u << 5);
    const RenderList& f = Frame();
    ASSERT_EQ(f.opaque.size(), 1u);
    EXPECT_EQ(f.opaque[0].renderer, a);
    cam->cullingMask = 1u << 5;
    ASSERT_EQ(Frame().opaque.size(), 1u);
    EXPECT_EQ(Frame().opaque[0].renderer, b);
}

TEST_F(RenderCollectorTest, ObjectsOutsideTheViewAreCulled) {
    struct Case {
        glm::vec3 pos;
        bool drawn;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},        // straight ahead
        {{0, 0, -20}, false},     // behind the camera
        {{60, 0, 0}, false},      // far to the right
        {{0, 0, 2000}, false},    // beyond the far plane
        {{3, 1, 0}, true},        // off centre, inside
        {{0, 0, -9.5f}, true},    // straddles the near plane (half inside)
    };
    for (const Case& c : cases) {
        Scene local;
        GameObject* co = local.CreateObject("Cam");
        co->AddComponent<Camera>();
        co->transform().SetPosition({0, 0, -10});
        GameObject* g = local.CreateObject("Box");
        g->transform().SetPosition(c.pos);
        g->AddComponent<MeshRenderer>(box, mat);
        NullRenderBackend nb;
        nb.RenderScene(local, 320, 180);
        EXPECT_EQ(nb.LastFrame().opaque.size(), c.drawn ? 1u : 0u) << "box at " << c.pos.x << "," << c.pos.y << "," << c.pos.z;
        EXPECT_EQ(nb.Stats().culled, c.drawn ? 0 : 1);
    }
}

TEST_F(RenderCollectorTest, SharedMeshAndMaterialBatchIntoOneDraw) {
    auto other = Material::Create({0, 1, 0, 1});
    for (int i = 0; i < 100; ++i) AddBox({static_cast<float>(i % 10) * 0.5f - 2.5f, static_cast<float>(i / 10) * 0.3f - 1.5f, 0});
    for (int i = 0; i < 5; ++i) AddBox({static_cast<float>(i), 0, 2}, nullptr, other);
    const RenderList& f = Frame();
    ASSERT_EQ(f.opaqueBatches.size(), 2u);
    uint32_t total = 0;
    for (const DrawBatch& b : f.opaqueBatches) {
        const Material* m = f.opaque[b.first].material;
        EXPECT_EQ(b.count, m == mat.get() ? 100u : 5u);
        for (uint32_t i = b.first; i < b.first + b.count; ++i) EXPECT_EQ(f.opaque[i].material, m);
        total += b.count;
    }
    EXPECT_EQ(total, 105u);
    EXPECT_EQ(f.stats.triangles, 105 * 12);
}

TEST_F(RenderCollectorTest, SmallOnScreenMeshesDrawTheirFarLook) {
    // Three meshes of their own sharing one plain far look (two tinted, one
    // left out far away), each placed near (2 m) and far (30 m) from the eye.
    // At 180 pixels high a unit box spans about 135 px at 2 m and 9 px at 30 m.
    MeshPtr far = MeshBuilder::PlaneGrid(1, 1);
    MeshPtr nothing = std::make_shared<Mesh>();
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    std::vector<MeshPtr> own;
    auto place = [&](const glm::vec3& pos, const glm::vec4& tint, bool leftOut) {
        MeshPtr m = MeshBuilder::Box({1, 1, 1});
        m->farLook = leftOut ? nothing : far;
        m->farLookTint = tint;
        own.push_back(m);
        GameObject* g = scene.CreateObject("Part");
        g->transform().SetPosition(pos);
        g->AddComponent<MeshRenderer>(m, mat);
    };
    for (float z : {-8.0f, 20.0f}) {
        place({-1, 0, z}, red, false);
        place({0, 0, z}, blue, false);
        place({1, 0, z}, red, true);
    }
    const RenderList& f = Frame();
    int nearItems = 0, farItems = 0;
    std::vector<glm::vec4> farTints;
    for (const DrawItem& it : f.opaque) {
        if (it.mesh == far.get()) {
            ++farItems;
            farTints.push_back(it.tint);
            EXPECT_GT(it.distance, 20.0f);
        } else {
            ++nearItems;
            EXPECT_LT(it.distance, 5.0f);
            EXPECT_EQ(it.tint, glm::vec4(1.0f));  // the far tint is for the far look only
        }
    }
    EXPECT_EQ(nearItems, 3);
    EXPECT_EQ(farItems, 2);  // the third is left out far away
    EXPECT_EQ(f.stats.farLooks, 2);
    EXPECT_EQ(f.opaqueBatches.size(), 4u);  // three near meshes, one shared far look
    EXPECT_NE(std::find(farTints.begin(), farTints.end(), red), farTints.end());
    EXPECT_NE(std::find(farTints.begin(), farTints.end(), blue), farTints.end());

    // Switched off, every mesh draws itself.
    RenderQuality::I().farLookPixels = 0.0f;
    EXPECT_EQ(Frame().opaque.size(), 6u);
    EXPECT_EQ(Frame().stats.farLooks, 0);
}

// A wall of solid panels 10 m ahead, four edge to edge and one past a 1 m
// gap: what lies wholly behind them is left out; what shows past an edge
// (by under a pixel), through the gap, in front, or behind a see-through
// panel is drawn, and the panels themselves are.
TEST_F(RenderCollectorTest, OccludersLeaveOutOnlyWhatIsWhollyBehindThem) {
    MeshPtr panel = MeshBuilder::Box({2, 2, 0.2f});
    panel->occluder = panel->LocalBounds();
    std::vector<MeshRenderer*> panels;
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f, 6.0f}) {
        GameObject* g = scene.CreateObject("Panel");
        g->transform().SetPosition({x, 0, 0});
        panels.push_back(g->AddComponent<MeshRenderer>(panel, mat));
    }
    struct Case {
        const char* what;
        glm::vec3 pos;
        bool hidden;
    };
    const Case cases[] = {
        {"behind the middle of a panel", {-3, 0, 3}, true},
        {"behind the joint of two panels", {0, -0.2f, 3}, true},
        {"behind, over the top edge by under a pixel", {1, 1.1f, 3}, false},
        {"behind the gap", {5.9f, 0, 3}, false},
        {"in front of a panel", {-3, 0, -3}, false},
        {"behind the see-through panel", {3, 0, 3}, false},
    };
    panels[3]->SetColor(Renderer::TintColorId(), {1, 1, 1, 0.5f});  // the panel at x = 3
    MeshPtr small = MeshBuilder::Box({0.5f, 0.5f, 0.5f});
    std::vector<MeshRenderer*> items;
    for (const Case& c : cases) {
        GameObject* g = scene.CreateObject(c.what);
        g->transform().SetPosition(c.pos);
        items.push_back(g->AddComponent<MeshRenderer>(small, mat));
    }
    auto drawn = [](const RenderList& f, const MeshRenderer* r) {
        return std::any_of(f.opaque.begin(), f.opaque.end(), [r](const DrawItem& it) { return it.renderer == r; }) ||
               std::any_of(f.transparent.begin(), f.transparent.end(), [r](const DrawItem& it) { return it.renderer == r; });
    };
    const RenderList& f = Frame();
    int hidden = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(drawn(f, items[i]), !cases[i].hidden) << cases[i].what;
        hidden += cases[i].hidden ? 1 : 0;
    }
    for (const MeshRenderer* p : panels) EXPECT_TRUE(drawn(f, p));
    EXPECT_EQ(f.stats.occluded, hidden);

    // Switched off, everything draws.
    RenderQuality::I().occlusionCulling = false;
    const RenderList& all = Frame();
    for (const MeshRenderer* r : items) EXPECT_TRUE(drawn(all, r));
    EXPECT_EQ(all.stats.occluded, 0);
}

// A solid floor reaching from behind the eye to far ahead hides nothing
// (past the eye a projection means nothing): what stands on it and what is
// under it both draw.
TEST_F(RenderCollectorTest, AnOccluderReachingBehindTheEyeHidesNothing) {
    MeshPtr floor = MeshBuilder::Box({40, 0.2f, 60});
    floor->occluder = floor->LocalBounds();
    GameObject* g = scene.CreateObject("Floor");
    g->transform().SetPosition({0, -1, 0});  // z from -30 to 30; the eye is at -10
    g->AddComponent<MeshRenderer>(floor, mat);
    AddBox({0, 0, 5});
    AddBox({0, -3, 5});
    const RenderList& f = Frame();
    EXPECT_EQ(f.stats.occluded, 0);
    EXPECT_EQ(f.opaque.size(), 3u);
}

TEST_F(RenderCollectorTest, OpaqueBatchesAndTheirInstancesComeNearestFirst) {
    // Far material batch added first; the near one must still draw first so
    // what it hides fails the depth test unshaded.
    auto nearMat = Material::Create({0, 1, 0, 1});
    AddBox({0, 0, 30});
    AddBox({0, 0, 12});
    AddBox({0, 0, 20});
    AddBox({1, 0, 4}, nullptr, nearMat);
    AddBox({-1, 0, 2}, nullptr, nearMat);
    const RenderList& f = Frame();
    ASSERT_EQ(f.opaqueBatches.size(), 2u);
    EXPECT_EQ(f.opaque[f.opaqueBatches[0].first].material, nearMat.get());
    for (const DrawBatch& b : f.opaqueBatches)
        for (uint32_t i = b.first + 1; i < b.first + b.count; ++i) EXPECT_LE(f.opaque[i - 1].distance, f.opaque[i].distance);
    EXPECT_LT(f.opaque[f.opaqueBatches[0].first].distance, f.opaque[f.opaqueBatches[1].first].distance);
}

TEST_F(RenderCollectorTest, TransparentItemsSortBackToFront) {
    auto glass = Material::Create({1, 1, 1, 0.5f}, true);
    AddBox({0, 0, 0}, nullptr, glass);
    AddBox({0, 0, 10}, nullptr, glass);
    AddBox({0, 0, 5}, nullptr, glass);
    const RenderList& f = Frame();
    ASSERT_EQ(f.transparent.size(), 3u);
    EXPECT_GT(f.transparent[0].distance, f.transparent[1].distance);
    EXPECT_GT(f.transparent[1].distance, f.transparent[2].distance);
    EXPECT_TRUE(f.opaque.empty());
}

TEST_F(RenderCollectorTest, ShadowCastersFollowTheSunAndTheSettings) {
    GameObject* sunObj = scene.CreateObject("Sun");
    Light* sun = sunObj->AddComponent<Light>();
    sunObj->transform().SetRotation(Euler(50, 30, 0));
    MeshRenderer* a = AddBox({0, 0, 0});
    AddBox({1, 0, 0})->castShadows = false;
    auto glass = Material::Create({1, 1, 1, 0.5f}, true);
    AddBox({-1, 0, 0}, nullptr, glass);

    const RenderList& f = Frame();
    EXPECT_TRUE(f.shadows);
    ASSERT_EQ(f.casters.size(), 1u);  // not the opted-out one, not the transparent one
    EXPECT_EQ(f.casters[0].renderer, a);
    EXPECT_GT(f.stats.shadowTriangles, 0);

    RenderQuality::I().shadowDistance = 0.0f;  // "shadows off"
    EXPECT_FALSE(Frame().shadows);
    EXPECT_TRUE(Frame().casters.empty());
    RenderQuality::I().shadowDistance = 60.0f;
    sun->shadows = false;
    EXPECT_FALSE(Frame().shadows);
}

TEST_F(RenderCollectorTest, NoCameraDrawsNothing) {
    AddBox({0, 0, 0});
    camObj->SetActive(false);
    const RenderList& f = Frame();
    EXPECT_EQ(f.camera, nullptr);
    EXPECT_TRUE(f.opaque.empty());
}

TEST_F(RenderCollectorTest, SeaPatchesCoverTheViewAndStayInBudget) {
    GameObject* sea = scene.CreateObject("Sea");
    OceanSurface* ocean = sea->AddComponent<OceanSurface>();
    // The game's normal view: pitch 50, about 20 units out.
    glm::quat rot = Euler(50, 25, 0);
    camObj->transform().SetPositionAndRotation(glm::vec3(0) - rot * glm::vec3(0, 0, 1) * 20.0f, rot);
    cam->fieldOfView = 40.0f;
    cam->farClip = 400.0f;
    const RenderList& f = Frame();
    ASSERT_EQ(f.ocean, ocean);
    int all = 16 + 12 * (ocean->levels - 1);
    EXPECT_GT(f.stats.oceanPatches, 0);
    EXPECT_LT(f.stats.oceanPatches, all);  // some are culled
    EXPECT_LT(f.stats.oceanPatches * ocean->TrianglesPerPatch(), 45000);
    // Every patch is at least partly in view.
    for (const OceanPatch& p : f.oceanPatches)
        EXPECT_TRUE(f.frustum.Intersects({glm::vec3(p.origin.x + p.size / 2, 0, p.origin.y + p.size / 2), glm::vec3(p.size / 2, 1.2f, p.size / 2)}));
    // The finest level sits where the camera looks.
    bool centreCovered = false;
    for (const OceanPatch& p : f.oceanPatches)
        if (p.level == 0 && p.origin.x <= 0 && p.origin.x + p.size >= 0 && p.origin.y <= 0 && p.origin.y + p.size >= 0) centreCovered = true;
    EXPECT_TRUE(centreCovered);

    // Looking at the sky, nothing of the sea is drawn.
    camObj->transform().SetRotation(Euler(-80, 0, 0));
    EXPECT_EQ(Frame().stats.oceanPatches, 0);
}

// The grid thins out as the eye backs away from where it looks, and the
// sea past the far fade (flat there) is drawn with single quads.
TEST_F(RenderCollectorTest, SeaGridThinsWithDistanceAndIsFlatPastTheFade) {
    GameObject* sea = scene.CreateObject("Sea");
    OceanSurface* ocean = sea->AddComponent<OceanSurface>();
    ShaderGlobals::SetFloat("_WaveScale", 1.0f);
    ShaderGlobals::SetVector("_WaveCenter", glm::vec4(0.0f));
    cam->fieldOfView = 40.0f;
    cam->farClip = 600.0f;
    struct Case {
        float lookDistance;
        int quads;
    };
    // 12 quads a side up to 32 units, 6 up to 64, then 3 (the floor).
    // Looking steeply down, so the look point is where the ray meets the sea.
    for (const Case& c : {Case{15.0f, 12}, Case{31.0f, 12}, Case{50.0f, 6}, Case{100.0f, 3}, Case{170.0f, 3}}) {
        SCOPED_TRACE(c.lookDistance);
        EXPECT_EQ(ocean->QuadsForDistance(c.lookDistance), c.quads);
        glm::quat rot = Euler(80, 0, 0);
        camObj->transform().SetPositionAndRotation(glm::vec3(0, 0, 0) - rot * glm::vec3(0, 0, 1) * c.lookDistance, rot);
        const RenderList& f = Frame();
        ASSERT_FALSE(f.oceanPatches.empty());
        int64_t tris = 0;
        for (const OceanPatch& p : f.oceanPatches) {
            glm::vec2 near(std::clamp(0.0f, p.origin.x, p.origin.x + p.size), std::clamp(0.0f, p.origin.y, p.origin.y + p.size));
            bool pastFade = glm::length(near) >= 95.0f;
            EXPECT_EQ(p.quads, pastFade ? 1 : c.quads) << "patch at " << p.origin.x << ", " << p.origin.y;
            tris += OceanSurface::TrianglesPerPatch(p.quads);
        }
        EXPECT_EQ(f.stats.triangles, tris);
    }
    // Towards the horizon the far rings lie past the fade.
    camObj->transform().SetPositionAndRotation(glm::vec3(0, 10, 0), Euler(10, 0, 0));
    int flat = 0;
    for (const OceanPatch& p : Frame().oceanPatches) flat += p.quads == 1 ? 1 : 0;
    EXPECT_GT(flat, 0);
    // A flat sea (no wave strength) is single quads everywhere.
    ShaderGlobals::SetFloat("_WaveScale", 0.0f);
    for (const OceanPatch& p : Frame().oceanPatches) EXPECT_EQ(p.quads, 1);
    ocean->detailDistance = 0.0f;  // full grid at any distance
    EXPECT_EQ(ocean->QuadsForDistance(1000.0f), ocean->quadsPerPatch);
}

// The sky pass is left out only when the sea fills every pixel.
TEST_F(RenderCollectorTest, SeaHidesTheSkyOnlyWhenItFillsTheView) {
    GameObject* sea = scene.CreateObject("Sea");
    OceanSurface* ocean = sea->AddComponent<OceanSurface>();
    ShaderGlobals::SetFloat("_WaveScale", 1.0f);
    cam->fieldOfView = 40.0f;
    cam->farClip = 400.0f;
    struct Case {
        const char* what;
        glm::vec3 pos;
        float pitch;
        float farClip;
        bool hidden;
    };
    const Case cases[] = {
        {"high above, looking down on the raft", {0, 41, -32}, 50, 400, true},
        {"straight down", {0, 20, 0}, 90, 400, true},
        {"the horizon in view", {0, 9, -10}, 15, 400, false},
        {"low but looking down enough", {0, 9, -10}, 30, 400, true},
        {"the far plane before the sea", {0, 41, -32}, 50, 30, false},
        {"the eye under the surface", {0, -3, 0}, 60, 400, false},
        {"so high the view reaches past the grid", {0, 400, -300}, 50, 2000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->farClip = c.farClip;
        camObj->transform().SetPositionAndRotation(c.pos, Euler(c.pitch, 0, 0));
        const RenderList& f = Frame();
        EXPECT_EQ(ocean->HidesSky(f.viewProjection, f.basis.position, f.basis.forward), c.hidden);
    }
}

TEST_F(RenderCollectorTest, LinesBuildCameraFacingRibbons) {
    GameObject* g = scene.CreateObject("Rope");
    auto* line = g->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 0}, {0, 0.5f, 0}, {1, 0, 0}});
    line->SetWidth(0.2f);
    line->SetColor({1, 0, 0, 1});
    const RenderList& f = Frame();
    ASSERT_EQ(f.dynamics.size(), 1u);
    EXPECT_EQ(f.dynamicVertices.size(), 12u);  // two segments, two triangles each
    for (const ColorVertex& v : f.dynamicVertices) {
        EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 1));
        EXPECT_NEAR(v.position.z, 0.0f, 0.01f);  // facing the camera on -Z: the ribbon lies about in the XY plane
    }
    line->SetPositionCount(1);  // a single point draws nothing
    EXPECT_TRUE(Frame().dynamics.empty());
}

TEST_F(RenderCollectorTest, NullBackendCountsTexturesAndOverlayLists) {
    TextureId a = backend.CreateTexture(16, 8, PixelFormat::R8, nullptr);
    TextureId b = backend.CreateTexture(4, 4, PixelFormat::RGBA8, nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(backend.CreateTexture(0, 4, PixelFormat::RGBA8, nullptr), 0u);
    int w = 0, h = 0;
    ASSERT_TRUE(backend.TextureSize(a, w, h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    backend.DestroyTexture(a);
    EXPECT_EQ(backend.LiveTextures(), 1);
    EXPECT_FALSE(backend.TextureSize(a, w, h));

    DrawList2D list;
    list.commands.resize(3);
    backend.RenderScene(scene, 320, 180);
    backend.SubmitDrawList(list);
    backend.SubmitDrawList(list);
    backend.FinishFrame();
    EXPECT_EQ(backend.Stats().drawLists2D, 2);
    EXPECT_EQ(backend.Stats().drawCommands2D, 6);
    ImageRGBA img;
    std::string err;
    EXPECT_FALSE(backend.CaptureFrame(img, 1, &err));
    EXPECT_FALSE(err.empty());
}

}  // namespace

// Device names as drivers report them: software rasterisers are weak,
// hardware is not, whatever the case of the letters.
TEST(RenderDevice, SoftwareRasterisersAreWeakDevices) {
    struct Case {
        const char* name;
        bool weak;
    };
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Mesa X11 swrast", true}, Case{"Google SwiftShader", true},
                          Case{"Microsoft Basic Render Driver", true}, Case{"GDI Generic", true},
                          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
                          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Case{"Mesa Intel(R) UHD Graphics 620", false},
                          Case{"", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::RenderBackend::IsWeakDevice(c.name), c.weak);
    }
}
