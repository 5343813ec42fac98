/*
 * Owns the one mixer and the device that pulls audio from it, and forwards the static calls to
 * them. Init builds the mixer first because the device holds a reference to it, and Shutdown takes
 * them down in the opposite order. Pause and master volume are kept beside the mixer, so values
 * set before Init or across a restart are applied to the new one.
 */
#include "engine/audio/AudioSystem.h"

#include <memory>
#include <string>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct State {
    std::unique_ptr<AudioMixer> mixer;
    // Declared after the mixer so that it is destroyed first at program exit too, matching
    // Shutdown.
    std::unique_ptr<AudioDevice> device;
    bool paused = false;
    float master = 1.0f;
};

State& S() {
    static State s;
    return s;
}

// Played returns a reference, so the empty case needs an object that outlives the call.
const std::deque<PlayedSound>& NoPlays() {
    static const std::deque<PlayedSound> none;
    return none;
}

}  // namespace

void AudioSystem::Init(bool headless) {
    Shutdown();
    State& s = S();
    s.mixer = std::make_unique<AudioMixer>(AudioClip::kDefaultSampleRate);
    s.mixer->SetPaused(s.paused);
    s.mixer->SetMasterVolume(s.master);
    if (!headless) {
        std::string error;
        s.device = SdlAudioDevice::Open(*s.mixer, &error);
        if (!s.device) Log::Warning("Audio: " + error + "; continuing without sound");
    }
    // Covers both a headless start and a failed open, so whenever a mixer exists a device does
    // too; Update relies on that.
    if (!s.device) s.device = std::make_unique<NullAudioDevice>(*s.mixer);
    Log::Info("Audio: output " + s.device->Name());
}

void AudioSystem::Update(float unscaledDt) {
    // What the bank's background load found is logged here, on the main thread.
    SoundBank::I().Poll();
    State& s = S();
    if (!s.mixer) return;
    // Mixing comes before Collect, so voices that end in the null device's mix can be released in
    // the same frame.
    s.device->Update(unscaledDt);
    s.mixer->Collect();
}

void AudioSystem::Shutdown() {
    State& s = S();
    s.device.reset();  // stops the callback before the mixer goes
    s.mixer.reset();
}

bool AudioSystem::IsInitialized() { return S().mixer != nullptr; }
bool AudioSystem::IsHeadless() { return S().device && S().device->IsNull(); }

void AudioSystem::SetPaused(bool paused) {
    S().paused = paused;
    if (S().mixer) S().mixer->SetPaused(paused);
}
bool AudioSystem::Paused() { return S().paused; }

void AudioSystem::SetMasterVolume(float volume) {
    State& s = S();
    // NaN fails every comparison here and ends up as 0, which is silence.
    s.master = volume >= 0 && volume <= 1 ? volume : (volume > 1 ? 1.0f : 0.0f);
    if (s.mixer) s.mixer->SetMasterVolume(s.master);
}
float AudioSystem::MasterVolume() { return S().master; }

AudioMixer* AudioSystem::Mixer() { return S().mixer.get(); }

NullAudioDevice* AudioSystem::Null() {
    State& s = S();
    return s.device && s.device->IsNull() ? static_cast<NullAudioDevice*>(s.device.get()) : nullptr;
}

const std::deque<PlayedSound>& AudioSystem::Played() { return S().mixer ? S().mixer->Played() : NoPlays(); }
void AudioSystem::ClearPlayed() {
    if (S().mixer) S().mixer->ClearPlayed();
}
double AudioSystem::Clock() { return S().mixer ? S().mixer->ClockSeconds() : 0.0; }

}  // namespace engine
