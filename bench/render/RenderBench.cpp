// The draw loop for a late-game-sized raft: ~400 tiles, ~150 buildings of
// 20 kinds, drifting salvage, figures, effects, ropes and the sea. Reports
// submitted triangles (shadow pass included) and draw calls per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OceanSurface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderGlobals.h"

using namespace engine;

namespace {

// Fills an empty scene, then runs it for one simulated second so the draw loops start from a
// populated state. Screen size, shader globals and time are set through static calls rather than
// on the scene, so they outlive it; each benchmark sets them again by calling this.
void BuildLateGame(Scene& s) {
    Input::SetScreenSize({1280, 720});
    GameObject* co = s.CreateObject("Cam");
    co->SetTag("MainCamera");
    Camera* cam = co->AddComponent<Camera>();
    cam->fieldOfView = 40.0f;
    glm::quat rot = Euler(50, 25, 0);
    // Backs off 45 units from (0, 0, 2) along the rotated +Z axis, so that point stays on the axis
    // whatever angles are chosen.
    co->transform().SetPositionAndRotation(glm::vec3(0, 0, 2) - rot * glm::vec3(0, 0, 1) * 45.0f, rot);
    GameObject* sun = s.CreateObject("Sun");
    sun->AddComponent<Light>();
    sun->transform().SetRotation(Euler(50, -30, 0));
    s.CreateObject("Sea")->AddComponent<OceanSurface>();
    ShaderGlobals::SetFloat("_WaveScale", 1.0f);
    ShaderGlobals::SetFloat("_CalmRadius", 20.0f);

    auto wood = Material::Create({0.8f, 0.55f, 0.3f, 1});
    auto plain = Material::Create({1, 1, 1, 1});
    // Repeated parts stay cheap: plain boxes (12 triangles) for planks.
    auto plank = MeshBuilder::Box({1.86f, 0.1f, 0.34f});
    std::vector<MeshBuilder::Part> parts;
    // Plank centres run from -0.76 to 0.76 in z. At 0.34 deep and 0.38 apart they leave 0.04 gaps
    // and span 1.86, which makes the tile square: 5 × 12 = 60 triangles.
    for (int i = 0; i < 5; ++i) parts.push_back({plank.get(), MeshBuilder::TRS({0, 0.1f, -0.76f + 0.38f * i}), glm::vec4(1)});
    MeshPtr tile = MeshBuilder::Combine(parts);
    for (int z = -10; z < 10; ++z)
        for (int x = -10; x < 10; ++x) {
            GameObject* t = s.CreateObject("Tile");
            t->transform().SetPosition({x * 1.95f, 0, z * 1.95f});
            t->AddComponent<MeshRenderer>(tile, wood)->castShadows = false;  // flat: nothing to cast
        }
    std::vector<MeshPtr> kinds;
    auto box = MeshBuilder::Box({1, 1, 1});
    auto roof = MeshBuilder::Cone(1, 1, 4);
    // Kinds differ only in the height of the cylinder, 0.6 up to 1.55, but each is a mesh of its
    // own. The cylinder is a temporary that lives until the end of the push_back statement, so its
    // raw pointer is good only during the Combine call.
    for (int k = 0; k < 20; ++k)
        kinds.push_back(MeshBuilder::Combine({{box.get(), MeshBuilder::TRS({0, 0.6f, 0}, {}, {1.6f, 1.2f, 1.4f}), glm::vec4(0.9f)},
                                              {roof.get(), MeshBuilder::TRS({0, 1.6f, 0}, {0, 45, 0}, {1.5f, 0.8f, 1.3f}), glm::vec4(0.8f, 0.3f, 0.2f, 1)},
                                              {MeshBuilder::Cylinder(0.1f, 0.6f + 0.05f * k, 8).get(), MeshBuilder::TRS({0.4f, 2, 0.3f}), glm::vec4(0.5f)}}));
    for (int i = 0; i < 150; ++i) {
        GameObject* b = s.CreateObject("Building");
        // Integer division does the layout: 15 columns, a new row every 15, and the upper level
        // from i = 75. For i = 100 that gives column 10, row 6, level 1, so (7.5, 2.2, 3).
        b->transform().SetPosition({(i % 15 - 7) * 2.5f, 0.2f + (i / 75) * 2.0f, (i / 15 % 10 - 5) * 3.0f});
        b->AddComponent<MeshRenderer>(kinds[static_cast<size_t>(i % 20)], plain);
    }
    auto crate = MeshBuilder::RoundedBox({0.6f, 0.6f, 0.6f}, 0.05f, 1);
    auto barrel = MeshBuilder::Cylinder(0.3f, 0.75f, 14);
    for (int i = 0; i < 60; ++i) {
        GameObject* g = s.CreateObject("Salvage");
        float a = i * 0.7f;
        // The radius uses i % 7 for x and i % 5 for z, which makes the ring uneven: i = 10 takes
        // 27 for x and 24 for z.
        g->transform().SetPosition({std::cos(a) * (24 + i % 7), 0, std::sin(a) * (24 + i % 5)});
        g->AddComponent<MeshRenderer>(i % 2 ? crate : barrel, wood);
    }
    auto body = MeshBuilder::Combine({{MeshBuilder::Capsule(0.2f, 0.75f, 8, 6).get(), MeshBuilder::TRS({0, 0.7f, 0}), glm::vec4(1, 0.6f, 0.2f, 1)},
                                      {MeshBuilder::Sphere(0.17f, 10, 6).get(), MeshBuilder::TRS({0, 1.2f, 0}), glm::vec4(1, 0.8f, 0.7f, 1)}});
    for (int i = 0; i < 30; ++i) {
        GameObject* g = s.CreateObject("Survivor");
        g->transform().SetPosition({(i % 6) * 3.0f - 8, 0.2f, (i / 6) * 3.0f - 6});
        g->AddComponent<MeshRenderer>(body, plain);
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* g = s.CreateObject("Fx");
        g->transform().SetPosition({i * 3.0f - 15, 1, 4});
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->loop = true;
        ps->rateOverTime = 30;
        ps->maxParticles = 100;
    }
    for (int i = 0; i < 6; ++i) {
        auto* l = s.CreateObject("Rope")->AddComponent<LineRenderer>();
        std::vector<glm::vec3> pts;
        // Each rope drops from y = 1 to 0.25 over 7.5 units of x. Starts are 4 apart, so
        // neighbours overlap.
        for (int k = 0; k < 16; ++k) pts.push_back({i * 4.0f - 12 + k * 0.5f, 1 - 0.05f * k, -22});
        l->SetPositions(pts);
    }
    // 60 steps of 1/60 s give the emitters time to fill, about 30 particles each at 30 per second.
    // BeginFrame comes first so that Tick runs with the new frame's time.
    for (int i = 0; i < 60; ++i) {
        Time::BeginFrame(1.0f / 60.0f);
        s.Tick();
    }
}

// Copies one snapshot without dividing by the iteration count, so it must be called after the
// loop, when the stats hold the last frame.
void Report(benchmark::State& state, const FrameStats& st) {
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["shadow_tris"] = static_cast<double>(st.shadowTriangles);
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["sea_patches"] = st.oceanPatches;
    state.counters["items"] = st.meshItems;
}

// The scene is built once outside the timed loop and not ticked inside it, so every iteration
// draws the same state.
void BM_NullDrawLoopLateGame(benchmark::State& state) {
    Scene scene;
    BuildLateGame(scene);
    NullRenderBackend backend;
    for (auto _ : state) {
        backend.RenderScene(scene, 1280, 720);
        backend.FinishFrame();
        benchmark::DoNotOptimize(backend.Stats().triangles);
    }
    Report(state, backend.Stats());
}
BENCHMARK(BM_NullDrawLoopLateGame)->Unit(benchmark::kMicrosecond);

// The GL context has to exist before the backend is initialised and outlive it. If either step
// fails, the benchmark is marked as skipped with the reason and returns before the loop.
void BM_GLFrameLateGame(benchmark::State& state) {
    std::string why;
    auto gl = OffscreenGL::Create(1280, 720, &why);
    if (!gl) {
        state.SkipWithError(("no GL: " + why).c_str());
        return;
    }
    auto backend = std::make_unique<GLRenderBackend>();
    if (!backend->Init(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    Scene scene;
    BuildLateGame(scene);
    std::vector<uint8_t> px;
    for (auto _ : state) {
        backend->RenderScene(scene, 1280, 720);
        backend->FinishFrame();
        // Reading back a single pixel makes the CPU wait for the rendering; without it the loop
        // would mostly time command submission.
        backend->ReadPixels(0, 0, 1, 1, px);  // wait for the GPU
    }
    Report(state, backend->Stats());
    // Destroys the backend while both scene and context still exist; left to scope exit, the scene
    // would go first.
    backend.reset();
}
BENCHMARK(BM_GLFrameLateGame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
