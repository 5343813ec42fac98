#pragma once
// FloatingItem: one piece of pooled salvage on the sea.
//
// Drifting, it rides the analytic waves at its drift velocity, spins,
// leans with the wave normal and is pushed off the raft's deck (the drift
// velocity itself never changes). A landing hook attaches it (Hooked: it
// moves as the hook's child), the net building pulls it in an arc
// (Pulled), and every way out of the sea ends in Despawn, which hands the
// instance back to the object pool. Init resets every field a previous
// life could have left, so a reused instance starts clean.

#include <cstdint>
#include <functional>

#include "Data/FloatingItemDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace game {

class FloatingSpawner;

class FloatingItem : public engine::Component {
public:
    enum class State : int32_t { Drifting = 0, Hooked = 1, Pulled = 2, Gone = 3 };

    // --- Authored values (per template) ----------------------------------
    // The model child: scales in, tilts with the waves, punches when hooked.
    engine::Transform* visual = nullptr;
    float floatOffset = 0.05f;  // height above the wave surface
    float tiltAmount = 0.8f;    // 0 upright, 1 along the wave normal
    float radius = 0.6f;        // size in grab and deck tests

    // --- Queries ----------------------------------------------------------
    const FloatingItemDefinition* Def() const { return def_; }
    State Current() const { return state_; }
    float Radius() const { return radius; }
    bool IsAvailable() const { return state_ == State::Drifting; }
    // Seconds spent drifting since Init.
    float Age() const { return life_; }
    const glm::vec3& Velocity() const { return velocity_; }

    // --- Life -------------------------------------------------------------
    // Starts a drifting life: called by the spawner on every new or reused
    // instance. `owner` is the spawner that lists the item (may be null).
    void Init(const FloatingItemDefinition* definition, const glm::vec3& drift, FloatingSpawner* owner = nullptr);
    // A hook grabbed the item: it becomes a child of `node` and glides to
    // localOffset in 0.2 s.
    void AttachTo(engine::Transform* node, const glm::vec3& localOffset);
    // Pulls the item in an arc to `target` over `duration` seconds; `done`
    // runs once at the end (the item is then Gone but still listed until
    // it is despawned).
    void PullTo(engine::Transform* target, float duration, std::function<void()> done);
    // Leaves the sea: unlisted, back under the spawner's container, back to
    // the pool. Safe to call twice.
    void Despawn();

    void Update() override;

private:
    void DriftStep(float dt);
    void PullStep(float dt);

    const FloatingItemDefinition* def_ = nullptr;
    State state_ = State::Gone;
    glm::vec3 velocity_{0.0f};
    float spin_ = 0;
    float bobPhase_ = 0;
    float life_ = 0;
    engine::Weak<FloatingSpawner> spawner_;
    engine::Weak<engine::GameObject> pullTarget_;
    glm::vec3 pullStart_{0.0f};
    float pullT_ = 0;
    float pullDur_ = 1;
    std::function<void()> pullDone_;
};

}  // namespace game
