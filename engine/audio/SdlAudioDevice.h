#pragma once
// SdlAudioDevice: the sound card through SDL2, 48 kHz stereo float.
//
// SDL converts to whatever the hardware wants; the callback only asks the
// mixer for float frames, which locks briefly and allocates nothing.

#include <memory>
#include <string>

#include <SDL2/SDL_audio.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output and starts it; nullptr with a message when SDL
    // audio cannot be opened.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string* error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Update(float) override {}
    bool IsNull() const override { return false; }
    std::string Name() const override { return name_; }

private:
    SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    static void Callback(void* user, Uint8* stream, int len);

    AudioMixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool ownsSubsystem_ = false;
    std::string name_;
};

}  // namespace engine
