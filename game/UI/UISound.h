#pragma once
// UISound: the interface's one way to play a sound-library role.
//
// Sounds play only while a game hub exists, through the scene's
// AudioManager (the hub's reference, else the first one found); without
// one, or for a role without a clip, nothing plays. Tests may install a
// listener that hears every request, played or not.

#include <functional>
#include <string>

namespace game {

class UISound {
public:
    using Listener = std::function<void(const std::string& role, float volume, float pitchVariation)>;

    // Plays `role` ("click", "open", "close", "coin", ...) when a hub exists.
    static void Play(const std::string& role, float volume, float pitchVariation);
    // The click of every button press (volume 0.8, pitch variation 0.05).
    static void Click() { Play("click", 0.8f, 0.05f); }
    // Hears every request made while a hub exists (tests); empty to stop.
    static void SetListener(Listener l) { listener_ = std::move(l); }

private:
    static inline Listener listener_;
};

}  // namespace game
