// Benchmarks of engine/audio: start-up synthesis of the whole sound bank
// (goal: well under a second) and the cost of mixing one device block with
// many voices (goal: a small fraction of the block's 10.7 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Files.h"

namespace {

void BM_SoundBankLoad(benchmark::State& state) {
    for (auto _ : state) {
        engine::SoundBank bank;
        benchmark::DoNotOptimize(bank.Load(std::string(BRINEVALE_BENCH_CONTENT_DIR) + "/sounds.json"));
    }
}
BENCHMARK(BM_SoundBankLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MixBlock(benchmark::State& state) {
    engine::AudioMixer mixer;
    auto clip = std::make_shared<engine::AudioClip>("c", 2, 48000, std::vector<float>(48000 * 2 * 4, 0.1f));
    for (int i = 0; i < state.range(0); ++i) {
        engine::VoiceStart s;
        s.clip = clip;
        s.loop = true;
        s.pitch = 1.0f + 0.01f * float(i);
        mixer.Start(s);
    }
    std::vector<float> out(engine::AudioMixer::kBlockFrames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), engine::AudioMixer::kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBlock)->Arg(8)->Arg(32)->Arg(engine::AudioMixer::kMaxVoices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
