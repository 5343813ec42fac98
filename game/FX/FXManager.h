#pragma once
// FXManager: the game's one-shot effects and its two time effects.
//
// Effects are templates (see EffectTemplates for the game's own set) spawned
// from the object pool under the manager's object; the FXAutoRelease on each
// effect gives it back when its lifetime (on scaled time) is over. Absent
// templates and out-of-range relic qualities spawn nothing.
//
// Time effects, both measured on unscaled (real) time and both ending by
// setting the global time scale back to 1:
//   HitStop(d)        time scale kHitStopScale for d seconds; ignored while
//                     a hit-stop or a slow motion runs.
//   SlowMotion(s, d)  time scale s for d seconds; replaces a running slow
//                     motion. One that starts during a hit-stop is cut short
//                     when the hit-stop ends (time scale 1), but still counts
//                     as running until its own end.
// If the manager goes away (disabled or destroyed) while either runs, the
// time scale is set back to 1 at once, so the game is never left slowed.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace game {

class FXManager : public engine::Component {
public:
    static constexpr float kHitStopScale = 0.05f;
    // Height of the grab ring above the point it marks.
    static constexpr float kRingLift = 0.08f;
    static constexpr int kRelicQualities = 4;

    FXManager();

    // --- Authored templates (set by the scene builder; absent = no effect) --
    const engine::Template* splashSmall = nullptr;
    const engine::Template* splashBig = nullptr;
    const engine::Template* collect = nullptr;
    const engine::Template* buildPuff = nullptr;
    const engine::Template* confetti = nullptr;
    const engine::Template* explosion = nullptr;
    const engine::Template* hit = nullptr;
    const engine::Template* coinBurst = nullptr;
    const engine::Template* muzzle = nullptr;
    const engine::Template* wakeFoam = nullptr;
    const engine::Template* grabRing = nullptr;
    // Indexed by RelicQuality (Blue 0 .. Red 3); four empty slots at first.
    std::vector<const engine::Template*> relicBursts;
    const engine::Template* bubbleBurst = nullptr;
    const engine::Template* zap = nullptr;

    // Points every template at the game's own effects (EffectTemplates).
    void UseDefaultEffects();

    void Update() override;
    void OnDisable() override;

    // --- Effects -------------------------------------------------------------
    // An effect at pos with the template's own rotation and its local scale
    // times `scale`, restarted; nullptr for an absent template.
    engine::GameObject* Spawn(const engine::Template* tmpl, const glm::vec3& pos, float scale = 1.0f);
    // The grab ring at pos (lifted by kRingLift), radius and RGBA colour.
    engine::GameObject* SpawnRing(const glm::vec3& pos, float radius, const glm::vec4& color);
    // The burst of a relic quality; nothing for a quality without a slot.
    engine::GameObject* SpawnRelicBurst(int quality, const glm::vec3& pos);
    engine::GameObject* SpawnRelicBurst(RelicQuality q, const glm::vec3& pos) {
        return SpawnRelicBurst(static_cast<int>(q), pos);
    }

    // --- Time effects ----------------------------------------------------------
    // Near-freeze for `duration` real seconds.
    void HitStop(float duration);
    // Time scale `scale` for `realSeconds` real seconds.
    void SlowMotion(float scale, float realSeconds);
    bool HitStopRunning() const { return hitStop_.running; }
    bool SlowMotionRunning() const { return slowMo_.running; }

private:
    // A running time effect: it ends at the first frame whose unscaled
    // clock has reached `endsAt`.
    struct Routine {
        bool running = false;
        double endsAt = 0.0;
    };
    // A template's own rotation and local scale, read once from a copy.
    struct Pose {
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    const Pose& PoseOf(const engine::Template& tmpl);
    void EndRoutines();

    Routine hitStop_;
    Routine slowMo_;
    std::unordered_map<uint64_t, Pose> poses_;
};

}  // namespace game
