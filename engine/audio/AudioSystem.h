#pragma once
// AudioSystem: the app's one mixer and its output device.
//
// The app loop calls Init once, Update once per frame with the unscaled
// frame time, and Shutdown at exit. Init(headless = true) uses the null
// device; otherwise SDL audio is opened, and when that fails the null device
// is used after a warning, so a machine without sound still runs the game.
// Before Init and after Shutdown every call is a harmless no-op and
// AudioSources stay silent.

#include <deque>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/PlayedSound.h"

namespace engine {

class AudioDevice;
class NullAudioDevice;

class AudioSystem {
public:
    // Lifecycle. Init again replaces the previous mixer and device.
    static void Init(bool headless);
    static void Update(float unscaledDt);
    static void Shutdown();
    static bool IsInitialized();
    // True when output goes to the null device.
    static bool IsHeadless();

    // Global pause: fades everything out and freezes every voice where it
    // is; resuming fades back in and continues from there.
    static void SetPaused(bool paused);
    static bool Paused();
    // Master volume, 0..1, applied before the limiter.
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // The mixer (nullptr before Init) and, when headless, the null device.
    static AudioMixer* Mixer();
    static NullAudioDevice* Null();

    // What was started, oldest first (empty before Init), and the mixer clock.
    static const std::deque<PlayedSound>& Played();
    static void ClearPlayed();
    static double Clock();
};

}  // namespace engine
