/*
 * Stores a clip's samples as interleaved 16-bit PCM and lets other threads read them as soon as
 * they exist. The constructors that take samples and both Fill forms end in Publish, which sets
 * the view, its storage and its keeper under mutex_ and then raises ready_. Readers check ready_
 * first, and since pcm_ does not change after that they read it without the lock. Pcm, behind the
 * level and length methods, blocks until then, while TryPcm just returns false.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

int16_t QuantiseSample(float s) {
    // Must come before the clamp, which would pass a NaN through to lrint, where the result is
    // unspecified.
    if (!(s == s)) return 0;  // not a number
    float v = std::clamp(s, -1.0f, 1.0f) * AudioClip::kFullScale;
    return static_cast<int16_t>(std::lrint(v));
}

namespace {

int CleanChannels(int channels) { return channels >= 2 ? 2 : 1; }
int CleanRate(int rate) { return rate > 0 ? rate : AudioClip::kDefaultSampleRate; }

std::vector<int16_t> Quantise(const std::vector<float>& samples, int channels) {
    // Whole frames only: 7 stereo samples give 7 / 2 * 2 = 6. channels must already have been
    // through CleanChannels, so it is never 0 here.
    size_t n = samples.size() / size_t(channels) * size_t(channels);
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = QuantiseSample(samples[i]);
    return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate) : name_(std::move(name)), sampleRate_(CleanRate(sampleRate)) {}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, const std::vector<float>& samples)
    : AudioClip(std::move(name), sampleRate) {
    int ch = CleanChannels(channels);
    Publish(Quantise(samples, ch), nullptr, 0, ch, nullptr);
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : AudioClip(std::move(name), sampleRate) {
    Publish(std::move(samples), nullptr, 0, CleanChannels(channels), nullptr);
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, const int16_t* samples, int64_t frames,
                     std::shared_ptr<const void> keeper)
    : AudioClip(std::move(name), sampleRate) {
    Publish({}, samples, samples ? std::max<int64_t>(frames, 0) : 0, CleanChannels(channels), std::move(keeper));
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int sampleRate, std::function<void()> demand,
                                               std::function<void()> request) {
    // The constructor is private, so make_shared cannot reach it. Both callbacks are set before
    // the clip is returned, so no other thread can see them change.
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), sampleRate));
    clip->demand_ = std::move(demand);
    clip->request_ = std::move(request);
    return clip;
}

bool AudioClip::Publish(std::vector<int16_t> owned, const int16_t* data, int64_t frames, int channels,
                        std::shared_ptr<const void> keeper) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Relaxed is enough because writers hold mutex_. The first call wins, so pointers already
        // given to readers stay valid.
        if (ready_.load(std::memory_order_relaxed)) return false;
        // Outside samples with an empty owned skip this block. FillEmpty enters it with neither,
        // and the clip becomes ready with null data and 0 frames.
        if (!owned.empty() || !data) {
            size_t n = owned.size() / size_t(channels) * size_t(channels);
            owned.resize(n);
            owned_ = std::move(owned);
            data = owned_.empty() ? nullptr : owned_.data();
            frames = int64_t(n) / channels;
        }
        pcm_.data = data;
        pcm_.frames = data ? frames : 0;
        pcm_.channels = channels;
        pcm_.sampleRate = sampleRate_;
        keeper_ = std::move(keeper);
        // Release order makes the writes above visible to whoever loads true. Storing under the
        // lock keeps the flag from flipping between a waiter's test and its sleep, which would
        // lose the wake-up.
        ready_.store(true, std::memory_order_release);
    }
    filled_.notify_all();
    return true;
}

bool AudioClip::Fill(int channels, std::vector<int16_t> samples) {
    return Publish(std::move(samples), nullptr, 0, CleanChannels(channels), nullptr);
}

bool AudioClip::Fill(int channels, const int16_t* samples, int64_t frames, std::shared_ptr<const void> keeper) {
    return Publish({}, samples, samples ? std::max<int64_t>(frames, 0) : 0, CleanChannels(channels), std::move(keeper));
}

void AudioClip::FillEmpty() { Publish({}, nullptr, 0, 1, nullptr); }

void AudioClip::Wait() const {
    if (Ready()) return;
    // Called before locking: demand_ may Fill this clip on the same thread, and Publish takes the
    // same non-recursive mutex_.
    if (demand_) demand_();
    std::unique_lock<std::mutex> lock(mutex_);
    filled_.wait(lock, [this] { return ready_.load(std::memory_order_acquire); });
}

void AudioClip::Request() const {
    if (!Ready() && request_) request_();
}

bool AudioClip::TryPcm(ClipPcm& out) const {
    if (!Ready()) return false;
    out = pcm_;
    return true;
}

const ClipPcm& AudioClip::Pcm() const {
    Wait();
    return pcm_;
}

float AudioClip::Length() const {
    const ClipPcm& p = Pcm();
    return float(double(p.frames) / sampleRate_);
}

size_t AudioClip::SampleCount() const {
    const ClipPcm& p = Pcm();
    return size_t(p.frames) * size_t(p.channels);
}

float AudioClip::Sample(int64_t frame, int channel) const {
    const ClipPcm& p = Pcm();
    if (frame < 0 || frame >= p.frames) return 0.0f;
    int c = std::clamp(channel, 0, p.channels - 1);
    return float(p.data[size_t(frame * p.channels + c)]) / kFullScale;
}

float AudioClip::Peak() const {
    const ClipPcm& p = Pcm();
    int m = 0;
    size_t n = SampleCount();
    // Widened to int before abs, so -32768 gives 32768, which does not fit in int16_t.
    for (size_t i = 0; i < n; ++i) m = std::max(m, std::abs(int(p.data[i])));
    return float(m) / kFullScale;
}

float AudioClip::Rms() const {
    const ClipPcm& p = Pcm();
    size_t n = SampleCount();
    // Avoids dividing 0 by 0 for an empty clip.
    if (n == 0) return 0.0f;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) sum += double(p.data[i]) * p.data[i];
    return float(std::sqrt(sum / double(n)) / kFullScale);
}

}  // namespace engine
