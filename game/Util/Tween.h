#pragma once
// Tween: the game's small tween engine, also its timer.
//
// A tween calls a step with an eased progress value every frame for a
// duration, then an optional `done`. TweenRunner (created on first use,
// kept across scene reloads) advances every live tween once per frame,
// newest first; tweens started during that pass first step on the next
// frame. Each tween runs on scaled frame time (slowed by hit-stop and slow
// motion) or, when asked, on unscaled frame time (the UI).
//
// Owners: a tween may name an owner object. KillOwner(owner) ends all of
// them at once, and the owner's death ends the tween silently: the runner
// checks the owner's weak handle before every step and before `done`, so no
// callback of an owned tween ever runs after its owner was destroyed (for
// example by a scene reload). Tweens without an owner run to the end
// whatever happens to the scene, so they must not capture scene objects
// by raw pointer.
//
// Killing is deferred: Kill and KillOwner set a flag and the runner drops
// the tween on its next pass. A killed tween never calls `done`. Live
// tweens are indexed by owner, so KillOwner touches only that owner's.
//
// Handles are shared between the caller and the active list; a handle kept
// after its tween ended stays valid (Kill on it does nothing).
//
// Main thread only. Nothing here throws; an exception thrown by a step or a
// `done` is written to the error log and that tween is dropped.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Util/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace game {

// A UI group whose opacity a fade can drive (a canvas group, a faded image).
template <class G>
concept FadeTarget = std::derived_from<G, engine::Object> && requires(G& g, float a) {
    { g.Alpha() } -> std::convertible_to<float>;
    g.SetAlpha(a);
};

class Tween {
public:
    using StepFn = std::function<void(float)>;
    using DoneFn = std::function<void()>;

    // One running tween.
    class Handle {
    public:
        float duration = 0.0001f;  // seconds, never below 0.0001
        float elapsed = 0.0f;      // seconds advanced so far
        float delay = 0.0f;        // seconds still to wait before advancing
        Ease ease = Ease::OutQuad;
        bool unscaled = false;  // advance by unscaled frame time
        StepFn step;            // receives the eased value each frame
        DoneFn done;            // once, on normal completion
        engine::Weak<engine::Object> owner;  // null id = no owner
        bool killed = false;
        bool isPunch = false;

        // Ends the tween on the runner's next pass, without `done`.
        void Kill() { killed = true; }
        // True when the tween was given an owner (alive or not).
        bool HasOwner() const { return !owner.Id().IsNull(); }
    };
    using HandlePtr = std::shared_ptr<Handle>;

    // Starting tweens. Each returns the new handle (or nullptr where noted).

    // The general form: `step` gets the eased value every frame from the
    // first advancing frame on; `done` runs once at the end. A duration
    // below 0.0001 runs as 0.0001 (one frame).
    static HandlePtr Run(float duration, StepFn step, Ease ease = Ease::OutQuad, DoneFn done = {},
                         float delay = 0.0f, bool unscaled = false, engine::Object* owner = nullptr);
    // Calls `action` once after `seconds` (the game's timer).
    static HandlePtr After(float seconds, DoneFn action, bool unscaled = false, engine::Object* owner = nullptr);
    // Local scale from `from` to `to`, unclamped (overshooting curves
    // overshoot). Kills every tween on the object first (ending a punch and
    // restoring its base scale), then snaps to `from`. nullptr for no target.
    static HandlePtr Scale(engine::Transform* tr, const glm::vec3& from, const glm::vec3& to, float dur,
                           Ease ease = Ease::OutBack, DoneFn done = {}, float delay = 0.0f, bool unscaled = false);
    // Local (or world) position from `from` to `to`, unclamped, on scaled
    // time; other tweens on the object keep running. nullptr for no target.
    static HandlePtr Move(engine::Transform* tr, const glm::vec3& from, const glm::vec3& to, float dur,
                          Ease ease = Ease::OutQuad, DoneFn done = {}, bool local = true);
    // Opacity from its current value to `to`, OutQuad, the eased value
    // clamped to [0, 1], owned by `owner`. Two fades on one group run side by
    // side; the older one's value is the one left each frame. nullptr when
    // the owner is absent.
    static HandlePtr Fade(engine::Object* owner, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                          float to, float dur, DoneFn done = {}, bool unscaled = true);
    // The same for any group with Alpha()/SetAlpha(), owned by the group.
    template <FadeTarget G>
    static HandlePtr Fade(G* g, float to, float dur, DoneFn done = {}, bool unscaled = true);
    // A squash-and-stretch pulse of the scale, back to the base scale at the
    // end. nullptr (and no change) when the target is absent or a non-punch
    // tween runs on it; a punch during a punch restarts from the base scale.
    static HandlePtr Punch(engine::Transform* tr, float amount = 0.25f, float dur = 0.35f, bool unscaled = false);
    // A float from `from` to `to`, unclamped, handed to `set`.
    static HandlePtr Float(float from, float to, float dur, std::function<void(float)> set, Ease ease = Ease::OutQuad,
                           DoneFn done = {}, float delay = 0.0f, bool unscaled = false, engine::Object* owner = nullptr);
    // A colour (RGBA) from `from` to `to`, the eased value clamped to [0, 1]
    // so channels stay in range, handed to `set`.
    static HandlePtr Color(const glm::vec4& from, const glm::vec4& to, float dur, std::function<void(const glm::vec4&)> set,
                           Ease ease = Ease::OutQuad, DoneFn done = {}, float delay = 0.0f, bool unscaled = false,
                           engine::Object* owner = nullptr);

    // Killing.

    // Kills every tween owned by `owner`; a punched object gets its base
    // scale back. A destroyed or absent owner does nothing.
    static void KillOwner(const engine::Object* owner);
    static void KillOwner(const engine::Transform* tr);
    static void KillOwner(std::nullptr_t) {}
    // Kills every live tween (scene teardown, tests).
    static void KillAll();

    // The eased value of t (see Ease.h).
    static float Evaluate(Ease e, float t) { return EvaluateEase(e, t); }

    // One runner pass with the frame's scaled and unscaled times; called by
    // TweenRunner once per frame. Re-entrant calls do nothing.
    static void AdvanceAll(float deltaTime, float unscaledDeltaTime);

    // Live handles, oldest first.
    static const std::vector<HandlePtr>& Active() { return active_; }
    // Base scale stored for an object while a punch runs on it.
    static bool PunchBaseOf(const engine::Transform* tr, glm::vec3& base);

private:
    static bool HasLiveNonPunch(const engine::GameObject* go);
    static void ForgetPunch(const Handle& h);
    static uint64_t Key(engine::ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    // Takes active_[i] off the owner index and marks it for removal at the
    // end of the pass.
    static void Drop(size_t i);

    static inline std::vector<HandlePtr> active_;
    // The live tweens of each owner, so ending an owner's tweens does not
    // walk every tween (a grown raft starts thousands in one frame).
    static inline std::unordered_map<uint64_t, std::vector<Handle*>> owned_;
    // During a pass: the entries of active_ it has ended, removed together
    // at its end (one at a time, thousands ending at once cost a copy of
    // the list each).
    static inline std::vector<char> dropped_;
    // Keyed by the punched game object's handle, never by its address.
    static inline std::unordered_map<uint64_t, glm::vec3> punchBase_;
    static inline bool advancing_ = false;
};

template <FadeTarget G>
Tween::HandlePtr Tween::Fade(G* g, float to, float dur, DoneFn done, bool unscaled) {
    if (!g) return nullptr;
    engine::Weak<G> w(g);
    return Fade(
        g, [w] { return w ? static_cast<float>(w->Alpha()) : 0.0f; },
        [w](float a) {
            if (G* p = w.Get()) p->SetAlpha(a);
        },
        to, dur, std::move(done), unscaled);
}

}  // namespace game
