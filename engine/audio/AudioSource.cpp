/*
 * Holds a clip with its playback settings and turns calls into voices on the mixer, which is
 * looked up afresh in each call because it can be missing or replaced. The own clip's voice is
 * reached through main_, while id_ tags that voice and the one-shots alike, so stopping or
 * changing volume by owner covers both. Settings are stored before being forwarded, so they hold
 * without a mixer and the next Play picks them up.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {

std::atomic<uint64_t> g_nextSourceId{1};

// std::clamp would let NaN through, so non-finite input takes the fallback. Infinity does too: an
// infinite volume becomes 0, not 1.
float Clamp(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }

}  // namespace

AudioSource::AudioSource() : id_(g_nextSourceId.fetch_add(1)) {}

AudioSource::~AudioSource() {
    if (AudioMixer* m = AudioSystem::Mixer()) m->StopOwner(id_);
}

// The id moves along with the voices, since the mixer knows them by owner id. The moved-from
// source needs a new id, or its destructor would fade out the voices it just handed over.
AudioSource::AudioSource(AudioSource&& o) noexcept
    : id_(o.id_), clip_(std::move(o.clip_)), loop_(o.loop_), volume_(o.volume_), pitch_(o.pitch_), startTime_(o.startTime_), main_(o.main_) {
    o.id_ = g_nextSourceId.fetch_add(1);
    o.clip_.reset();
    o.main_ = {};
    o.startTime_ = 0.0f;
}

AudioSource& AudioSource::operator=(AudioSource&& o) noexcept {
    if (this == &o) return *this;
    // Must run before id_ is overwritten; afterwards this source could no longer reach its old
    // voices.
    if (AudioMixer* m = AudioSystem::Mixer()) m->StopOwner(id_);
    id_ = o.id_;
    clip_ = std::move(o.clip_);
    loop_ = o.loop_;
    volume_ = o.volume_;
    pitch_ = o.pitch_;
    startTime_ = o.startTime_;
    main_ = o.main_;
    o.id_ = g_nextSourceId.fetch_add(1);
    o.clip_.reset();
    o.main_ = {};
    o.startTime_ = 0.0f;
    return *this;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    // Stops by handle rather than by owner, so one-shots keep sounding when the clip changes.
    if (AudioMixer* m = AudioSystem::Mixer()) m->Stop(main_);
    main_ = {};
    startTime_ = 0.0f;
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioMixer* m = AudioSystem::Mixer()) m->SetLoop(main_, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp(volume, 0.0f, 1.0f, 0.0f);
    if (AudioMixer* m = AudioSystem::Mixer()) m->SetOwnerVolume(id_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = Clamp(pitch, 0.0f, 16.0f, 1.0f);
    if (AudioMixer* m = AudioSystem::Mixer()) m->SetPitch(main_, pitch_);
}

void AudioSource::Play() {
    AudioMixer* m = AudioSystem::Mixer();
    if (!m || !clip_) return;
    m->Stop(main_);
    VoiceStart s;
    s.clip = clip_;
    s.sourceVolume = volume_;
    s.pitch = pitch_;
    s.loop = loop_;
    s.owner = id_;
    main_ = m->Start(s);
    // Converts seconds to clip frames: 1.5 s of a 48000 Hz clip is frame 72000. The stored time
    // serves one Play only and is then cleared, so the next Play begins at 0.
    if (startTime_ > 0) m->SetPosition(main_, double(startTime_) * clip_->SampleRate());
    startTime_ = 0.0f;
}

void AudioSource::Stop() {
    if (AudioMixer* m = AudioSystem::Mixer()) m->StopOwner(id_);
    main_ = {};
    startTime_ = 0.0f;
}

bool AudioSource::IsPlaying() const {
    AudioMixer* m = AudioSystem::Mixer();
    return m && m->IsPlaying(main_);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) { PlayOneShot(std::move(clip), volumeScale, pitch_); }

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale, float pitch) {
    AudioMixer* m = AudioSystem::Mixer();
    if (!m || !clip) return;
    VoiceStart s;
    s.clip = std::move(clip);
    s.volumeScale = Clamp(volumeScale, 0.0f, 16.0f, 0.0f);
    s.sourceVolume = volume_;
    s.pitch = Clamp(pitch, 0.0f, 16.0f, 1.0f);
    s.oneShot = true;
    s.owner = id_;
    // The handle is dropped, so a one-shot can later be reached only through the owner id.
    m->Start(s);
}

float AudioSource::Time() const {
    if (!clip_) return 0.0f;
    return float(double(TimeSamples()) / clip_->SampleRate());
}

int64_t AudioSource::TimeSamples() const {
    AudioMixer* m = AudioSystem::Mixer();
    if (!clip_) return 0;
    // The mixer's position counts only while the voice plays. Otherwise the pending start time is
    // reported, which is 0 once a clip has run out.
    if (m && m->IsPlaying(main_)) return int64_t(m->Position(main_));
    return int64_t(double(startTime_) * clip_->SampleRate());
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    // A clip still being made has no known length yet; the mixer brings
    // the time into the clip once it is ready.
    float t = Clamp(seconds, 0.0f, clip_->Ready() ? clip_->Length() : 1e9f, 0.0f);
    AudioMixer* m = AudioSystem::Mixer();
    if (m && m->IsPlaying(main_)) m->SetPosition(main_, double(t) * clip_->SampleRate());
    else startTime_ = t;
}

int AudioSource::ActiveVoices() const {
    AudioMixer* m = AudioSystem::Mixer();
    return m ? m->ActiveVoices(id_) : 0;
}

}  // namespace engine
