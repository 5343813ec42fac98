/*
 * Turns acts into calls on the figure's ClipPlayer and remembers which act is showing. Play and
 * PlayOnce both look up a clip through Resolve, set its speed and wrap mode, and start it. A
 * one-shot blocks Play until Update has run its timer out, and Update then starts the stored
 * follow-up act through Play itself.
 */
#include "Characters/CharacterAnimator.h"

#include <algorithm>

#include "Characters/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

const char* CharacterAnimator::ClipFor(Act act) {
    switch (act) {
    case Act::Walk: return "Walk";
    case Act::Run: return "Run";
    case Act::Work: return "Sword";
    case Act::Throw: return "Sword";
    case Act::Cheer: return "Jump_Idle";
    case Act::Wave: return "Wave";
    case Act::Point: return "Punch";
    case Act::Hold: return "Idle";
    case Act::Climb: return "Walk";
    case Act::Hit: return "HitReact";
    case Act::Death: return "Death";
    case Act::Nod: return "Yes";
    case Act::Swim: return "Swim";
    case Act::Bite: return "Swim_Bite";
    case Act::SwimFast: return "Swim_Fast";
    default: return "Idle";
    }
}

std::string CharacterAnimator::Resolve(Act act) const {
    if (!anim) return {};
    for (const char* name : {ClipFor(act), "Idle", "Swim"})
        if (anim->Has(name)) return name;
    return {};
}

void CharacterAnimator::Awake() {
    if (!anim) anim = gameObject().GetComponentInChildren<ClipPlayer>(true);
}

void CharacterAnimator::OnEnable() {
    // Both resets must come before Play, which ignores an act equal to current_ and only queues
    // one while a one-shot runs.
    current_ = kNone;
    oneShotLeft_ = 0;
    Play(startAct, true);
    if (desync && anim) {
        std::string name = ClipFor(startAct);
        if (!anim->Has(name)) name = "Idle";
        if (ClipPlayer::Clip* c = anim->Find(name)) c->time = engine::Random::Value() * c->length;
    }
}

void CharacterAnimator::Play(Act act, bool instant, float rate) {
    if (!anim) return;
    if (oneShotLeft_ > 0) {
        afterOneShot_ = static_cast<int32_t>(act);
        return;
    }
    if (static_cast<int32_t>(act) == current_) return;
    current_ = static_cast<int32_t>(act);
    const std::string name = Resolve(act);
    ClipPlayer::Clip* c = name.empty() ? nullptr : anim->Find(name);
    if (!c) return;
    c->speed = speed * rate;
    // Set on every start because acts share clips: Throw played once leaves "Sword" clamped, and
    // Work needs the same clip looping.
    c->wrap = ClipPlayer::Wrap::Loop;
    if (instant)
        anim->Play(name);
    else
        anim->CrossFade(name, kLoopFade);
}

void CharacterAnimator::PlayOnce(Act act, float rate, std::optional<Act> then) {
    if (!anim) return;
    const std::string name = Resolve(act);
    ClipPlayer::Clip* c = name.empty() ? nullptr : anim->Find(name);
    if (!c) return;
    // A one-shot that interrupts another inherits its return act; going back to current_ would
    // loop the interrupted one-shot.
    int32_t back = current_;
    if (then)
        back = static_cast<int32_t>(*then);
    else if (oneShotLeft_ > 0)
        back = afterOneShot_;
    c->speed = speed * rate;
    c->wrap = ClipPlayer::Wrap::ClampForever;
    anim->CrossFade(name, kOneShotFade);
    // CrossFade does not rewind, so a repeated one-shot would otherwise carry on from its old
    // time.
    c->time = 0;
    current_ = static_cast<int32_t>(act);
    afterOneShot_ = back;
    // A clip of 1 s at speed 2 gives 1 / 2 × 0.92 = 0.46 s. The floor of 0.01 avoids a division by
    // zero.
    oneShotLeft_ = c->length / std::max(c->speed, 0.01f) * kOneShotShare;
}

void CharacterAnimator::Update() {
    if (oneShotLeft_ <= 0) return;
    oneShotLeft_ -= engine::Time::DeltaTime();
    if (oneShotLeft_ <= 0) {
        oneShotLeft_ = 0;
        // Cleared so that Play does not skip a return act that equals the one-shot just finished.
        current_ = kNone;
        Play(static_cast<Act>(afterOneShot_), false, 1);
    }
}

}  // namespace game
