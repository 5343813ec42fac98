/*
 * Opens an SDL output whose callback pulls samples from the mixer, and closes it again on
 * destruction.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL2/SDL.h>

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, std::string* error) {
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice(mixer));
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    // Set only after the subsystem started, so the destructor never quits one it did not start.
    dev->ownsSubsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    // The object lives on the heap, so this pointer stays valid when the unique_ptr is handed to
    // the caller.
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts from our format to the hardware's.
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev->device_ == 0) {
        if (error) *error = std::string("SDL audio device could not open: ") + SDL_GetError();
        return nullptr;  // the destructor quits the subsystem
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    dev->name_ = std::string("sdl:") + (driver ? driver : "?");
    // SDL opens devices paused; the callback begins from here.
    SDL_PauseAudioDevice(dev->device_, 0);
    return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing first ends the callback, which still uses this object and the mixer.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // len is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    int frames = len / int(sizeof(float) * 2);
    self->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
