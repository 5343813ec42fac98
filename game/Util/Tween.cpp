/*
 * Starts, kills and advances tweens kept in one static list. The typed starters wrap their target
 * and end values in a step closure and pass it to Run, which appends the handle to active_ and,
 * when it has an owner, to owned_. AdvanceAll then walks active_ each frame, turning elapsed time
 * into eased progress for the step and calling done at the end. Killing only raises a flag;
 * entries leave owned_ through Drop and active_ in the compaction that closes a pass. punchBase_
 * keeps the scale a punch began from, so a punch cut short by KillOwner can be undone.
 */
#include "Util/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <utility>

#include "Util/TweenRunner.h"
#include "engine/core/Log.h"

namespace game {
namespace {

constexpr float kMinDuration = 0.0001f;
constexpr float kTimerDuration = 0.01f;  // the one frame a delayed action runs for

// An object whose destruction has been requested already counts as dead, so the starters that
// check this refuse it.
bool Alive(const engine::Object* o) { return o && engine::Object::IsAlive(o->Id()) && !o->IsDestroyRequested(); }

}  // namespace

Tween::HandlePtr Tween::Run(float duration, StepFn step, Ease ease, DoneFn done, float delay, bool unscaled,
                            engine::Object* owner) {
    TweenRunner::Ensure();
    auto h = std::make_shared<Handle>();
    // NaN lands on the minimum too, so a bad duration still ends.
    h->duration = duration >= kMinDuration ? duration : kMinDuration;
    h->elapsed = 0.0f;
    h->delay = delay;
    h->ease = ease;
    h->unscaled = unscaled;
    h->step = std::move(step);
    h->done = std::move(done);
    h->owner.Reset(owner);
    active_.push_back(h);
    // The raw pointer is valid because active_ shares ownership of the handle, and Drop takes it
    // out of this index before the compaction lets the handle go.
    if (h->HasOwner()) owned_[Key(h->owner.Id())].push_back(h.get());
    return h;
}

Tween::HandlePtr Tween::After(float seconds, DoneFn action, bool unscaled, engine::Object* owner) {
    // The wait is carried by the delay, and the action is the done of a very short tween without a
    // step. At 60 fps a frame of about 0.017 s covers the 0.01 s at once; at 240 fps it takes
    // three frames.
    return Run(kTimerDuration, {}, Ease::Linear, std::move(action), seconds, unscaled, owner);
}

Tween::HandlePtr Tween::Scale(engine::Transform* tr, const glm::vec3& from, const glm::vec3& to, float dur, Ease ease,
                              DoneFn done, float delay, bool unscaled) {
    if (!tr || !Alive(&tr->gameObject())) return nullptr;
    // Must come before both the snap and Run: it may write a punch's base scale back, which would
    // overwrite `from`, and it flags every tween the object owns, which would include the new one.
    // The snap then shows `from` during any delay as well.
    KillOwner(tr);
    tr->SetLocalScale(from);
    engine::Weak<engine::GameObject> w(&tr->gameObject());
    auto step = [w, from, to](float v) {
        if (engine::GameObject* go = w.Get()) go->transform().SetLocalScale(from + (to - from) * v);
    };
    return Run(dur, std::move(step), ease, std::move(done), delay, unscaled, &tr->gameObject());
}

Tween::HandlePtr Tween::Move(engine::Transform* tr, const glm::vec3& from, const glm::vec3& to, float dur, Ease ease,
                             DoneFn done, bool local) {
    // Unlike Scale, nothing is written at the start, so the object stays where it is until the
    // first step.
    if (!tr || !Alive(&tr->gameObject())) return nullptr;
    engine::Weak<engine::GameObject> w(&tr->gameObject());
    auto step = [w, from, to, local](float v) {
        engine::GameObject* go = w.Get();
        if (!go) return;
        glm::vec3 p = from + (to - from) * v;
        if (local)
            go->transform().SetLocalPosition(p);
        else
            go->transform().SetPosition(p);
    };
    return Run(dur, std::move(step), ease, std::move(done), 0.0f, false, &tr->gameObject());
}

Tween::HandlePtr Tween::Fade(engine::Object* owner, std::function<float()> getAlpha,
                             std::function<void(float)> setAlpha, float to, float dur, DoneFn done, bool unscaled) {
    if (!Alive(owner) || !getAlpha || !setAlpha) return nullptr;
    // Read once, so changes made to the opacity by others during the fade are overwritten. From
    // 0.8 to 0, half the time gives an OutQuad value of 0.75 and an opacity of 0.2.
    float start = getAlpha();
    auto step = [set = std::move(setAlpha), start, to](float v) { set(start + (to - start) * std::clamp(v, 0.0f, 1.0f)); };
    return Run(dur, std::move(step), Ease::OutQuad, std::move(done), 0.0f, unscaled, owner);
}

Tween::HandlePtr Tween::Punch(engine::Transform* tr, float amount, float dur, bool unscaled) {
    if (!tr) return nullptr;
    engine::GameObject* go = &tr->gameObject();
    if (!Alive(go)) return nullptr;
    // A running scale or move tween is never disturbed by a punch.
    if (HasLiveNonPunch(go)) return nullptr;
    // Has to follow the check above, because it flags every tween of the object, and precede the
    // scale read below, or a repeated punch would take the swollen scale as its base and the
    // object would keep growing.
    KillOwner(go);  // ends an earlier punch and restores its base scale
    uint64_t key = Key(go->Id());
    auto it = punchBase_.find(key);
    glm::vec3 base = it != punchBase_.end() ? it->second : tr->LocalScale();
    punchBase_[key] = base;

    engine::Weak<engine::GameObject> w(go);
    auto step = [w, base, amount](float k) {
        engine::GameObject* g = w.Get();
        if (!g) return;
        // The sine is zero at both ends and the first factor fades from 1 to 0.5, so the pulse
        // peaks early. Halfway with amount 0.25, p is 0.75 × 1 × 0.25 = 0.1875: x and z grow to
        // 1.1875 times the base, y to 1.1125.
        float p = (1.0f - 0.5f * k) * std::sin(std::numbers::pi_v<float> * k) * amount;
        // The vertical axis swells less, which reads as a squash.
        g->transform().SetLocalScale({base.x * (1.0f + p), base.y * (1.0f + 0.6f * p), base.z * (1.0f + p)});
    };
    // Writes the base itself, as the sine of a float pi is not exactly zero and would leave a tiny
    // error.
    auto done = [w, base, key] {
        if (engine::GameObject* g = w.Get()) g->transform().SetLocalScale(base);
        punchBase_.erase(key);
    };
    HandlePtr h = Run(dur, std::move(step), Ease::Linear, std::move(done), 0.0f, unscaled, go);
    h->isPunch = true;
    return h;
}

Tween::HandlePtr Tween::Float(float from, float to, float dur, std::function<void(float)> set, Ease ease, DoneFn done,
                              float delay, bool unscaled, engine::Object* owner) {
    if (!set) return nullptr;
    auto step = [set = std::move(set), from, to](float v) { set(from + (to - from) * v); };
    return Run(dur, std::move(step), ease, std::move(done), delay, unscaled, owner);
}

Tween::HandlePtr Tween::Color(const glm::vec4& from, const glm::vec4& to, float dur,
                              std::function<void(const glm::vec4&)> set, Ease ease, DoneFn done, float delay,
                              bool unscaled, engine::Object* owner) {
    if (!set) return nullptr;
    // OutBack peaks near 1.1, so without the clamp a channel going from 0 to 1 would pass through
    // 1.1.
    auto step = [set = std::move(set), from, to](float v) { set(from + (to - from) * std::clamp(v, 0.0f, 1.0f)); };
    return Run(dur, std::move(step), ease, std::move(done), delay, unscaled, owner);
}

// Flags the handles instead of removing them, which lets a step or done call this in the middle of
// a pass. The punch scale, however, is restored immediately.
void Tween::KillOwner(const engine::Object* owner) {
    if (!Alive(owner)) return;
    engine::ObjectId id = owner->Id();
    if (auto o = owned_.find(Key(id)); o != owned_.end())
        for (Handle* h : o->second) h->killed = true;
    auto it = punchBase_.find(Key(id));
    if (it == punchBase_.end()) return;
    if (auto* go = dynamic_cast<engine::GameObject*>(engine::Object::Resolve(id)))
        go->transform().SetLocalScale(it->second);
    punchBase_.erase(it);
}

void Tween::KillOwner(const engine::Transform* tr) {
    if (tr) KillOwner(&tr->gameObject());
}

// During a pass, entries that have already ended are left unflagged, while those appended by
// callbacks lie past the marks and are killed. Between passes dropped_ is empty and everything is
// flagged.
void Tween::KillAll() {
    for (size_t i = 0; i < active_.size(); ++i)
        if (i >= dropped_.size() || !dropped_[i]) active_[i]->killed = true;
}

bool Tween::PunchBaseOf(const engine::Transform* tr, glm::vec3& base) {
    if (!tr) return false;
    auto it = punchBase_.find(Key(tr->gameObject().Id()));
    if (it == punchBase_.end()) return false;
    base = it->second;
    return true;
}

// Killed tweens stay in the index until the next pass, so the flag has to be tested as well.
bool Tween::HasLiveNonPunch(const engine::GameObject* go) {
    auto o = owned_.find(Key(go->Id()));
    return o != owned_.end() &&
           std::any_of(o->second.begin(), o->second.end(), [](const Handle* h) { return !h->killed && !h->isPunch; });
}

void Tween::Drop(size_t i) {
    // A tween whose done throws gets here twice, once before the call and once from the catch
    // block.
    if (dropped_[i]) return;
    dropped_[i] = 1;
    const Handle* h = active_[i].get();
    if (!h->HasOwner()) return;
    auto o = owned_.find(Key(h->owner.Id()));
    if (o == owned_.end()) return;
    std::vector<Handle*>& list = o->second;
    auto at = std::find(list.begin(), list.end(), h);
    if (at != list.end()) list.erase(at);
    if (list.empty()) owned_.erase(o);
}

// Used once the owner is gone: there is no scale left to restore, only the stored base to discard.
void Tween::ForgetPunch(const Handle& h) {
    if (h.isPunch) punchBase_.erase(Key(h.owner.Id()));
}

void Tween::AdvanceAll(float deltaTime, float unscaledDeltaTime) {
    // A nested pass would reset dropped_ and shift the entries under the indices of the outer one.
    if (advancing_) return;
    advancing_ = true;
    // Newest first. Callbacks may append; those entries lie above the start
    // index and wait for the next pass. Only this pass removes entries, all
    // at its end, so an index stays put while it runs.
    dropped_.assign(active_.size(), 0);
    for (size_t i = active_.size(); i-- > 0;) {
        // A reference into active_ would not do, since a callback that starts a tween can make the
        // vector reallocate.
        HandlePtr h = active_[i];  // keeps the closures alive while they run
        auto removeHere = [&] { Drop(i); };
        if (h->killed) {
            removeHere();
            continue;
        }
        // The owner died (destroyed, or gone with a scene reload): the tween
        // ends silently so no callback touches a dead object.
        if (h->HasOwner() && !h->owner) {
            ForgetPunch(*h);
            removeHere();
            continue;
        }
        float dt = h->unscaled ? unscaledDeltaTime : deltaTime;
        // With a delay of 0.05 and frames of 0.02, the delay falls to 0.03, 0.01 and -0.01, and
        // the first step comes on the fourth pass.
        if (h->delay > 0.0f) {
            // Time left over when the delay runs out is dropped on purpose:
            // the tween starts advancing on the following frame.
            h->delay -= dt;
            continue;
        }
        // Caught per tween so the others still advance; an escaping exception would also leave
        // advancing_ set and turn every later pass into a no-op.
        try {
            h->elapsed += dt;
            // The clamp makes the last step receive exactly k = 1 however long the frame was: a
            // duration of 0.3 with frames of 0.2 gives about 0.67, then 1.
            float k = std::clamp(h->elapsed / h->duration, 0.0f, 1.0f);
            if (h->step) h->step(Evaluate(h->ease, k));
            if (k >= 1.0f) {
                // Leaves the owner index before done runs, so a done that starts a punch on the
                // same object is not refused because of the tween that just ended.
                removeHere();
                // The step may have killed its own tween or its owner.
                bool ownerGone = h->HasOwner() && !h->owner;
                if (ownerGone) ForgetPunch(*h);
                if (!h->killed && !ownerGone && h->done) h->done();
            }
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            removeHere();
        } catch (...) {
            engine::Log::Error("unknown exception");
            removeHere();
        }
    }
    // Entries appended by callbacks (past the marks) stay.
    if (std::find(dropped_.begin(), dropped_.end(), char(1)) != dropped_.end()) {
        // Survivors slide down in order, which keeps the list oldest first: with B dropped from A,
        // B, C, D, C moves to slot 1, D to slot 2, and the size becomes 3.
        size_t kept = 0;
        for (size_t i = 0; i < active_.size(); ++i) {
            if (i < dropped_.size() && dropped_[i]) continue;
            if (kept != i) active_[kept] = std::move(active_[i]);
            ++kept;
        }
        active_.resize(kept);
    }
    dropped_.clear();
    advancing_ = false;
}

}  // namespace game
