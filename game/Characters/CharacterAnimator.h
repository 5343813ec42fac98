#pragma once
// CharacterAnimator: drives an animated figure in acts, not clip names.
//
// The hero, the survivors, the sharks and the raft figure all speak
// through it. Each act maps to a clip name of the figure's ClipPlayer
// (ClipFor); a model without that clip falls back to "Idle", then "Swim",
// else shows nothing. Play loops an act with a 0.18 s cross-fade (or at
// once); PlayOnce plays an act once (clamped on its last frame, faded in
// over 0.08 s) and after 92% of its playing time returns to a looping act
// at rate 1. While a one-shot runs, Play only changes the act to return
// to. The one-shot timer runs on scaled time.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

class ClipPlayer;

class CharacterAnimator : public engine::Component {
public:
    enum class Act : int32_t {
        Idle = 0,
        Walk = 1,
        Run = 2,
        Work = 3,
        Throw = 4,
        Cheer = 5,
        Wave = 6,
        Point = 7,
        Hold = 8,
        Climb = 9,
        Hit = 10,
        Death = 11,
        Nod = 12,
        Swim = 13,
        Bite = 14,
        SwimFast = 15,
    };
    static constexpr int32_t kNone = -1;
    static constexpr float kLoopFade = 0.18f;
    static constexpr float kOneShotFade = 0.08f;
    // A one-shot ends at this share of its playing time.
    static constexpr float kOneShotShare = 0.92f;

    // --- Authored values --------------------------------------------------
    // The figure's clip player; looked up among the children when not set.
    ClipPlayer* anim = nullptr;
    Act startAct = Act::Idle;
    float speed = 1;    // base speed of every clip
    bool desync = true; // the start act begins at a random phase
    engine::Transform* hand = nullptr;

    // The clip name of an act; values outside the table read "Idle".
    static const char* ClipFor(Act act);
    static const char* ClipFor(int32_t act) { return ClipFor(static_cast<Act>(act)); }

    // Loops an act (see the class comment).
    void Play(Act act, bool instant = false, float rate = 1);
    // Plays an act once, then returns to `then`, or else to the act that
    // was pending or playing.
    void PlayOnce(Act act, float rate = 1, std::optional<Act> then = std::nullopt);

    // The act last played, as its value; kNone before any.
    int32_t Current() const { return current_; }
    engine::Transform* Hand() const { return hand; }
    // The act a running one-shot returns to.
    int32_t AfterOneShot() const { return afterOneShot_; }
    // Seconds left of the running one-shot (0 or less: none runs).
    float OneShotLeft() const { return oneShotLeft_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // The clip the player should show for an act, or "" when none fits.
    std::string Resolve(Act act) const;

    int32_t current_ = kNone;
    int32_t afterOneShot_ = static_cast<int32_t>(Act::Idle);
    float oneShotLeft_ = 0;
};

}  // namespace game
