// The wave model is asked for heights by every floating thing every frame,
// and the runner walks every live tween once a frame: both must stay cheap.
#include <benchmark/benchmark.h>

#include "Ocean/OceanWaves.h"
#include "Util/Tween.h"
#include "engine/core/Scene.h"

namespace {

void BM_OceanHeightWithNormal(benchmark::State& state) {
    game::OceanWaves::ResetDefaults();
    game::OceanWaves::SetTime(12.0f);
    float x = 0.0f;
    glm::vec3 n;
    for (auto _ : state) {
        x += 0.37f;
        if (x > 60.0f) x = -60.0f;
        benchmark::DoNotOptimize(game::OceanWaves::Height(x, x * 0.5f, n));
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_OceanHeightWithNormal);

void BM_TweenPass(benchmark::State& state) {
    engine::Scene scene;
    const int count = static_cast<int>(state.range(0));
    float sink = 0.0f;
    for (int i = 0; i < count; ++i) game::Tween::Run(1e9f, [&sink](float v) { sink += v; }, game::Ease::OutQuad);
    for (auto _ : state) game::Tween::AdvanceAll(0.016f, 0.016f);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * count);
    game::Tween::KillAll();
    game::Tween::AdvanceAll(0.0f, 0.0f);
}
BENCHMARK(BM_TweenPass)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
