#pragma once
// Hook: one throwable hook with its rope.
//
// Idle → Flying (Throw: an arc from the hand to a water point) → Settling
// (Land: every drifting item within the grab radius hangs under the hook
// in a spiral) → Reeling (back along the surface to the hand, wherever the
// hero now stands; 1.6 times faster when empty) → Idle (Arrive: each item
// of the haul is collected with the haul bonus 1 + 0.1 × (n − 1)). A
// thrown hook is never recalled. The rope is redrawn after every other
// per-frame work while the hook is out.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
}

namespace game {

class FloatingItem;
class FloatingSpawner;

class Hook : public engine::Component {
public:
    enum class State : int32_t { Idle = 0, Flying = 1, Settling = 2, Reeling = 3 };
    using Origin = std::function<glm::vec3()>;

    // --- Authored values --------------------------------------------------
    engine::LineRenderer* rope = nullptr;
    engine::Transform* hookVisual = nullptr;
    engine::Transform* attachPoint = nullptr;  // the hook's own node when not set
    int ropeSegments = 14;                     // at least 2
    float flightSpeed = 30;                    // horizontal units per second
    float baseReelSpeed = 13;
    // The spawner asked at landing; GameManager::Spawner, else the scene's.
    FloatingSpawner* spawner = nullptr;

    // Scratch list of the landing query, shared by every hook.
    static inline std::vector<FloatingItem*> Found;

    // Throws toward `to` (its height is ignored): origin is asked anew
    // every frame for the hand position.
    void Throw(Origin origin, const glm::vec3& to, float radius, float reelMul);
    bool IsIdle() const { return state_ == State::Idle; }
    State Current() const { return state_; }
    // Shows or hides the hook model and its rope.
    void SetVisible(bool visible);

    // --- Inspection -------------------------------------------------------
    const glm::vec3& Target() const { return target_; }
    float FlightDuration() const { return flightDur_; }
    float ArcHeight() const { return arcHeight_; }
    float ReelSpeed() const { return reelSpeed_; }
    float GrabRadius() const { return grabRadius_; }
    size_t CaughtCount() const { return caught_.size(); }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Land();
    void Reel(float dt);
    void Arrive(const glm::vec3& o);
    void UpdateRope();
    FloatingSpawner* FindSpawner();

    State state_ = State::Idle;
    std::vector<engine::Weak<FloatingItem>> caught_;
    Origin origin_;
    glm::vec3 start_{0.0f}, target_{0.0f};
    float t_ = 0;
    float flightDur_ = 0.18f, arcHeight_ = 1;
    float grabRadius_ = 1, reelSpeed_ = 13;
    float settleTimer_ = 0;
    std::vector<glm::vec3> ropePoints_;
};

}  // namespace game
