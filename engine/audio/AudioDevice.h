#pragma once
// AudioDevice: where the mixer's output goes.
//
// SdlAudioDevice pulls blocks from the mixer on SDL's audio thread;
// NullAudioDevice mixes on the main thread in step with the frame clock, so
// headless runs and tests hear (and can inspect) exactly what a player would.

#include <string>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Called once per frame with the unscaled frame time.
    virtual void Update(float unscaledDt) = 0;
    virtual bool IsNull() const = 0;
    virtual std::string Name() const = 0;
};

}  // namespace engine
