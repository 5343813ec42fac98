#pragma once
// HookController: the player's taps on the sea (GameManager::Hooks).
//
// Each frame it reads the pointer through the gates (gameplay started, no
// modal popup, not in build mode nor in the frame that left it, not
// diving, not fishing, no story playing, fewer than two touches). A press
// routes one tap: an enemy under the ray is harpooned, a raft tile opens
// its building or punches the hero, open water throws the first idle hook
// (clamped to MaxRange around the hero) or, with no hook idle, shows the
// hero's refusal. Holding over open water throws again after holdDelay
// and then every holdRepeat seconds. The relic auto-hook and the
// automation runner throw through TryThrow. Managers it needs are reached
// through SeaLinks; the hero is the scene's Hero unless set.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {
class Camera;
}

namespace game {

class Hero;
class Hook;

class HookController : public engine::Component {
public:
    // --- Authored values --------------------------------------------------
    // Every hook the player may own; only the first HookCount are used.
    std::vector<Hook*> hooks;
    float baseRange = 16;       // beyond the raft radius
    float holdDelay = 0.3f;     // seconds before repeat throws begin
    float holdRepeat = 0.12f;   // seconds between repeat throws
    float attackCooldown = 0.16f;
    engine::Camera* cam = nullptr;  // the main camera when not set
    Hero* hero = nullptr;           // the scene's hero when not set

    // --- Throwing ---------------------------------------------------------
    // Throws the first idle hook toward point (clamped to the range
    // circle); false while diving or with no hook idle. `autoThrow` only
    // lowers the throw sound.
    bool TryThrow(const glm::vec3& point, bool autoThrow);
    // A harpoon at the enemy, unless the cooldown runs.
    void Attack(engine::Component* enemy);
    // Routes one tap at a screen point.
    void HandleTap(const glm::vec2& screen);
    // Where the camera ray through a screen point meets the water plane
    // y = 0; false (point zero) when it runs parallel or points away.
    bool TryGetWaterPoint(const glm::vec2& screen, glm::vec3& point) const;

    // --- Queries ----------------------------------------------------------
    bool AnyHookIdle() const;
    float MaxRange() const;
    float GrabRadius() const;
    int HookCount() const;
    // Touches in progress (0 without a touch screen).
    static int TouchCount();
    // Whether a gate blocks hook input this frame.
    bool InputBlocked() const;
    bool PressBlocked() const { return pressBlocked_; }

    void Start() override;
    void Update() override;

private:
    Hero* FindHero();

    bool pressBlocked_ = false;
    float holdTimer_ = 0;
    float repeatTimer_ = 0;
    float attackTimer_ = 0;
};

}  // namespace game
