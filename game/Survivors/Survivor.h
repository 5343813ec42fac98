#pragma once
// Survivor: the visible figure of one person present on the raft.
//
// The roster (SurvivorManager) creates a figure from one of its templates,
// binds it to the raft grid and to the person's roster entry (by id), and
// places it or lets it arrive; later it gives and takes jobs and finally
// lets the figure leave (a jump into the sea) or board an expedition boat,
// after which the figure destroys itself. Figures are never pooled.
//
// The figure walks the raft's paths over ground cells, drops straight down
// from a storey before walking on and climbs up to a work point on a
// storey, idles and wanders to free cells, works at its building, and plays
// the arrival jump, the cheer, the leap into the sea and the hop onto a
// boat. Everything happens in the raft's local space (figures are children
// of the raft's root); a cell (x, y) is the local point (2x, 0, 2y).
// Timed motions are tweens owned by the figure on scaled time, so none of
// them runs after the figure is gone.
//
// A figure with a CharacterAnimator plays acts; one without is animated
// procedurally by turning its arm and body parts (any of which may be
// missing). While its storey is hidden by the view tools it is not drawn
// but keeps walking and working. The per-frame work runs whether or not
// gameplay has started.
//
// The roster entry lives in the save's people list, which moves in memory
// whenever the roster grows or shrinks; the figure therefore keeps the
// person's id and looks the entry up on each Data() call.

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Characters/CharacterAnimator.h"
#include "Core/SurvivorSave.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class Building;
class RaftGrid;
class SurvivorManager;

class Survivor : public engine::Component {
public:
    // Figure state. Arriving is also the state of a leaving or boarding
    // figure: nothing is done per frame in it.
    enum class S : int32_t { Arriving = 0, Idle = 1, Walking = 2, Working = 3 };

    // Motion constants (seconds, metres, metres per second).
    static constexpr float kArriveSeconds = 0.7f;
    static constexpr float kLeaveSeconds = 2.2f;
    static constexpr float kBoardSeconds = 1.2f;
    static constexpr float kCheerSeconds = 0.9f;
    static constexpr float kClimbSpeed = 2.6f;
    static constexpr float kJitter = 0.45f;

    // --- Authored parts (head and arms may be missing) ---------------------
    engine::Transform* body = nullptr;
    engine::Transform* armL = nullptr;
    engine::Transform* armR = nullptr;
    engine::Transform* head = nullptr;
    float walkSpeed = 2.4f;
    // The figure's animator; none animates the parts procedurally.
    CharacterAnimator* anim = nullptr;

    // --- Binding (by the roster, right after creation) ---------------------
    // The grid may be null (no paths, no visibility control); `roster` is
    // the list the entry with `id` lives in.
    void Bind(RaftGrid* grid, std::vector<SurvivorSave>* roster, int id, SurvivorManager* owner = nullptr);
    int Id() const { return id_; }
    // The person's roster entry; nullptr once it was removed. Valid until
    // the roster next grows or shrinks.
    SurvivorSave* Data() const;

    // --- State -------------------------------------------------------------
    S State() const { return state_; }
    Building* Job() const;
    glm::ivec2 Coord() const { return coord_; }
    // Storey stood on: round-half-even(local height / storey height), ≥ 0.
    int Layer() const;
    // In its Working state with a job (read by the buildings' staffing).
    bool IsWorking() const;
    // No job and not arriving, leaving or boarding.
    bool IsAvailable() const;
    bool Shown() const { return shown_; }
    const std::vector<glm::vec3>& Path() const { return path_; }
    int PathIndex() const { return pathIndex_; }
    float IdleTimer() const { return idleTimer_; }
    // The act and rate last asked of the animator (kNone before any).
    int32_t LastAct() const { return lastAct_; }
    float LastRate() const { return lastRate_; }

    // --- Placement and jobs ------------------------------------------------
    // Puts the figure on a cell at once (with jitter), Idle.
    void PlaceAt(glm::ivec2 cell);
    // A 0.7 s flip-jump from a world point to a cell, then a cheer.
    void ArriveFrom(const glm::vec3& worldPoint, glm::ivec2 cell);
    // Takes the job (the building's worker becomes this figure) and walks there.
    void AssignJob(Building* building);
    // Drops the job; a walking or working figure stops where it is.
    void ClearJob();
    // Walks over ground cells to `cell`, ending at `finalPoint` (raft-local).
    void WalkTo(glm::ivec2 cell, const glm::vec3& finalPoint);

    // --- Exits and gestures ------------------------------------------------
    // Runs and leaps into the sea, shrinking away; then destroyed.
    void Leave();
    // Hops to a world point (the expedition boat); then destroyed.
    void BoardBoat(const glm::vec3& worldPoint);
    void Cheer();

    // A small random offset (x drawn first) added to every cell placement.
    static glm::vec3 Jitter();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void IdleStep(float dt);
    void WalkStep(float dt);
    void WorkStep();
    // Turns 35% of the way towards a horizontal direction.
    void FaceLocal(const glm::vec3& direction);
    void Play(CharacterAnimator::Act act, float rate = 1.0f);
    // Procedural poses (no animator).
    void SetArm(engine::Transform* arm, const glm::quat& rest, float degrees);
    void SetBodyHeight(float h);
    glm::vec3 CellPoint(glm::ivec2 cell) const;
    glm::vec3 ToLocal(const glm::vec3& world) const;
    void UpdateVisibility();

    engine::Weak<RaftGrid> grid_;
    engine::Weak<SurvivorManager> owner_;
    std::vector<SurvivorSave>* roster_ = nullptr;
    int id_ = 0;

    S state_ = S::Idle;
    std::vector<glm::vec3> path_;
    int pathIndex_ = 0;
    float idleTimer_ = 0;
    float animT_ = 0;
    glm::quat armLRest_{1, 0, 0, 0};
    glm::quat armRRest_{1, 0, 0, 0};
    glm::quat bodyRestRot_{1, 0, 0, 0};
    glm::vec3 bodyRestPos_{0.0f};
    glm::ivec2 coord_{0, 0};
    engine::Weak<Building> job_;
    bool shown_ = true;
    // A procedural cheer owns the arms; the per-frame poses leave them alone.
    bool cheering_ = false;
    int32_t lastAct_ = CharacterAnimator::kNone;
    float lastRate_ = 1.0f;
};

}  // namespace game
