#pragma once
// PlayedSound: one entry of the mixer's record of started sounds.
//
// Tests and headless runs read these to learn what played, when and how.

#include <cstdint>
#include <string>

namespace engine {

struct PlayedSound {
    std::string clip;       // the clip's name
    double time = 0;        // mixer clock (seconds of audio mixed) at the start
    float volume = 1;       // effective gain at the start (source volume x scale)
    float pitch = 1;        // playback rate
    bool loop = false;
    bool oneShot = false;   // started by PlayOneShot rather than Play
    uint64_t source = 0;    // id of the AudioSource that started it (0: none)
};

}  // namespace engine
