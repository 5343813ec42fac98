/*
 * Drives one figure through a small state machine. Update runs the step for the current state,
 * while arriving, leaving and boarding are handed to tweens and sit in Arriving, so no step
 * competes with them for the transform. Bind has to come before anything that needs the grid or
 * the roster entry. A walk is a list of points that WalkStep consumes, and the job handle decides
 * at its end whether the figure works or idles. Procedural arm swings and body height are offsets
 * from the rest pose stored in Awake.
 */
#include "Survivors/Survivor.h"

#include <algorithm>
#include <cmath>

#include "Buildings/Building.h"
#include "Core/GameManager.h"
#include "FX/FXManager.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "Survivors/SurvivorManager.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;

// Closeness below which a height or a horizontal gap counts as reached.
constexpr float kReach = 0.02f;
// Height above the deck at which a figure counts as standing on a storey.
constexpr float kAboveGround = 0.05f;

FXManager* Effects() {
    GameManager* hub = GameManager::I();
    return hub ? hub->FX() : nullptr;
}

}  // namespace

// --- Binding -------------------------------------------------------------------

void Survivor::Bind(RaftGrid* grid, std::vector<SurvivorSave>* roster, int id, SurvivorManager* owner) {
    grid_.Reset(grid);
    roster_ = roster;
    id_ = id;
    owner_.Reset(owner);
}

// Scans the roster by id on each call. The result is null before Bind and also when no entry
// carries the id, so callers must test it.
SurvivorSave* Survivor::Data() const {
    if (!roster_) return nullptr;
    for (SurvivorSave& e : *roster_)
        if (e.id == id_) return &e;
    return nullptr;
}

Building* Survivor::Job() const { return job_.Get(); }

// The state can still read Working after the building has gone, until WorkStep next runs, so the
// weak job handle is tested as well.
bool Survivor::IsWorking() const { return state_ == S::Working && Job() != nullptr; }

// A figure that is merely wandering counts as available, because only a job or the Arriving state
// rules it out.
bool Survivor::IsAvailable() const { return Job() == nullptr && state_ != S::Arriving; }

int Survivor::Layer() const {
    const RaftGrid* grid = grid_.Get();
    const float storey = grid ? grid->LayerHeight() : RaftLinks::I().Config().layerHeight;
    // The negated test also refuses a NaN storey height. Halves then round to the even number
    // under the default rounding mode: with storeys of 3, a height of 1.5 gives 0.5 and layer 0,
    // while 4.5 gives 1.5 and layer 2.
    if (!(storey > 0)) return 0;
    const float layer = std::nearbyint(transform().LocalPosition().y / storey);
    return layer < 0 ? 0 : static_cast<int>(layer);
}

// --- Lifecycle -------------------------------------------------------------------

void Survivor::Awake() {
    // The rest poses must be taken before any pose is applied, since later swings and bobs are
    // added to them.
    if (armL) armLRest_ = armL->LocalRotation();
    if (armR) armRRest_ = armR->LocalRotation();
    if (body) {
        bodyRestRot_ = body->LocalRotation();
        bodyRestPos_ = body->LocalPosition();
    }
}

void Survivor::OnDestroy() {
    // A building must never keep a worker that no longer exists.
    if (Building* b = job_.Get(); b && b->Worker() == this) b->SetWorker(nullptr);
    job_.Reset();
    if (SurvivorManager* m = owner_.Get()) m->Forget(this);
}

void Survivor::Update() {
    UpdateVisibility();
    const float dt = engine::Time::DeltaTime();
    animT_ += dt;
    switch (state_) {
        case S::Idle: IdleStep(dt); break;
        case S::Walking: WalkStep(dt); break;
        case S::Working: WorkStep(); break;
        case S::Arriving: break;
    }
}

void Survivor::UpdateVisibility() {
    RaftGrid* grid = grid_.Get();
    if (!grid) return;
    const bool visible = grid->IsLayerVisible(Layer());
    // Visibility is pushed to the object only when it changes. The check runs in every state, so a
    // figure in the middle of a jump is updated too.
    if (visible == shown_) return;
    shown_ = visible;
    RaftGrid::SetVisible(gameObject(), visible);
}

// --- Placement and jobs -----------------------------------------------------------

glm::vec3 Survivor::Jitter() {
    // Cell centres lie 2 apart, so an offset of at most 0.45 on each axis keeps the figure well
    // inside its own cell.
    const float x = engine::Random::Range(-kJitter, kJitter);
    const float z = engine::Random::Range(-kJitter, kJitter);
    return {x, 0.0f, z};
}

void Survivor::PlaceAt(glm::ivec2 cell) {
    coord_ = cell;
    transform().SetLocalPosition(CellPoint(cell) + Jitter());
    state_ = S::Idle;
    idleTimer_ = engine::Random::Range(0.5f, 3.0f);
}

void Survivor::ArriveFrom(const glm::vec3& worldPoint, glm::ivec2 cell) {
    coord_ = cell;
    state_ = S::Arriving;
    const glm::vec3 start = ToLocal(worldPoint);
    const glm::vec3 end = CellPoint(cell) + Jitter();
    transform().SetLocalPosition(start);
    engine::Transform* tr = &transform();
    engine::Transform* flip = body;
    Tween::Run(
        kArriveSeconds,
        [tr, flip, start, end](float k) {
            const float c = std::clamp(k, 0.0f, 1.0f);
            // The arc term is zero at both ends and peaks at 10 * 0.5 * 0.5 = 2.5 halfway, so the
            // jump starts and lands exactly on its two points.
            tr->SetLocalPosition(start + (end - start) * c + glm::vec3(0.0f, 10.0f * k * (1.0f - k), 0.0f));
            if (flip) flip->SetLocalRotation(engine::Euler(360.0f * k, 0.0f, 0.0f));
        },
        Ease::Linear,
        [this] {
            if (body) body->SetLocalRotation(bodyRestRot_);
            state_ = S::Idle;
            // This wait outlasts the 0.9 s cheer, so the figure does not wander off in the middle
            // of it.
            idleTimer_ = 1.2f;
            Cheer();
            if (FXManager* fx = Effects()) fx->Spawn(fx->buildPuff, transform().Position(), 0.6f);
        },
        0.0f, false, this);
}

void Survivor::AssignJob(Building* building) {
    if (!building) return;
    // The job is stored before the walk starts, because WalkStep looks at it on arrival to choose
    // between Working and Idle.
    job_.Reset(building);
    building->SetWorker(this);
    const glm::ivec2 cell = building->Tile() ? building->Tile()->Coord() : coord_;
    WalkTo(cell, building->WorkPointRaftLocal());
}

void Survivor::ClearJob() {
    // The worker is cleared only if it is still this figure, so a building already given to
    // someone else keeps its new worker.
    if (Building* b = job_.Get(); b && b->Worker() == this) b->SetWorker(nullptr);
    job_.Reset();
    // An arriving figure keeps its state, since its tween is still moving it.
    if (state_ == S::Walking || state_ == S::Working) {
        state_ = S::Idle;
        idleTimer_ = 0.5f;
    }
}

void Survivor::WalkTo(glm::ivec2 cell, const glm::vec3& finalPoint) {
    const RaftGrid* grid = grid_.Get();
    path_ = grid ? grid->FindPath(coord_, cell) : std::vector<glm::vec3>{};
    // With no grid or no route the walk becomes one straight leg to the final point. Otherwise
    // that point replaces the last cell of the route, so the figure ends at the exact spot asked
    // for.
    if (path_.empty()) path_.push_back(finalPoint);
    else path_.back() = finalPoint;
    pathIndex_ = 0;
    // From here on the stored cell is the destination, not the cell underfoot, so it must change
    // only after the path has been requested.
    coord_ = cell;
    state_ = S::Walking;
}

// --- Per-frame steps ----------------------------------------------------------------

void Survivor::IdleStep(float dt) {
    Play(CharacterAnimator::Act::Idle);
    if (!anim) {
        // Removes the bob that a walk or work pose may have left on the body.
        if (body) body->SetLocalPosition(bodyRestPos_);
        const float sway = 4.0f * std::sin(1.5f * animT_);
        SetArm(armL, armLRest_, sway);
        SetArm(armR, armRRest_, -sway);
    }
    idleTimer_ -= dt;
    if (idleTimer_ > 0) return;
    idleTimer_ = engine::Random::Range(2.5f, 6.0f);
    RaftGrid* grid = grid_.Get();
    RaftTile* tile = grid ? grid->RandomTile() : nullptr;
    // A refused cell simply waits for the next timer.
    if (!tile || tile->Coord() == RaftGrid::HeroCoord || tile->GetBuilding()) return;
    WalkTo(tile->Coord(), CellPoint(tile->Coord()) + Jitter());
}

void Survivor::WalkStep(float dt) {
    if (pathIndex_ < static_cast<int>(path_.size())) {
        const glm::vec3 p = transform().LocalPosition();
        const glm::vec3 t = path_[static_cast<size_t>(pathIndex_)];
        const float dy = std::abs(t.y - p.y);
        const glm::vec3 flat(t.x - p.x, 0.0f, t.z - p.z);
        const float h = glm::length(flat);
        // Off a storey straight down first; up only once above the point.
        const bool vertical = (p.y > kAboveGround && t.y < p.y - kAboveGround) || (h <= kReach && dy > kReach);
        // From height 2.5 to a point at height 0 the first test holds, so the figure drops before
        // moving sideways. From 0 to a point 2.5 up and 1 away neither test holds until the
        // horizontal gap is closed, and only then does the climb begin.
        if (vertical) {
            const float step = kClimbSpeed * dt;
            // The last step lands exactly on the target height, so the figure cannot overshoot and
            // bounce around it.
            const float y = dy <= step ? t.y : p.y + (t.y > p.y ? step : -step);
            transform().SetLocalPosition({p.x, y, p.z});
            Play(CharacterAnimator::Act::Climb, 1.6f);
            if (!anim) {
                const float wave = 25.0f * std::sin(14.0f * animT_);
                SetArm(armL, armLRest_, wave - 150.0f);
                SetArm(armR, armRRest_, -150.0f - wave);
            }
        } else {
            const float s = walkSpeed * dt;
            if (h <= s) {
                transform().SetLocalPosition({t.x, p.y, t.z});
                // Directly below a raised point the index stays put, so the next frame takes the
                // climbing branch. The point is passed once the height matches too.
                if (dy <= kReach) ++pathIndex_;
            } else {
                const glm::vec3 dir = flat / h;
                transform().SetLocalPosition(p + dir * s);
                FaceLocal(dir);
            }
            // The playback rate follows the speed so that the steps match the ground covered: at
            // the default 2.4 the walk is asked for at 2.4 / 1.9, about 1.26.
            if (walkSpeed > 2.6f) Play(CharacterAnimator::Act::Run, walkSpeed * 0.25f);
            else Play(CharacterAnimator::Act::Walk, walkSpeed / 1.9f);
            if (!anim) {
                SetBodyHeight(std::abs(std::sin(12.0f * animT_)) * 0.08f);
                const float swing = 35.0f * std::sin(12.0f * animT_);
                SetArm(armL, armLRest_, swing);
                SetArm(armR, armRRest_, -swing);
            }
        }
    }
    // Tested after the movement, so the frame that passes the last point also changes the state.
    if (pathIndex_ < static_cast<int>(path_.size())) return;
    if (Building* b = Job()) {
        state_ = S::Working;
        const glm::ivec2 cell = b->Tile() ? b->Tile()->Coord() : coord_;
        FaceLocal(CellPoint(cell) - transform().LocalPosition());
    } else {
        state_ = S::Idle;
        idleTimer_ = engine::Random::Range(1.0f, 4.0f);
    }
}

void Survivor::WorkStep() {
    if (!Job()) {
        state_ = S::Idle;
        return;
    }
    Play(CharacterAnimator::Act::Work, 0.8f);
    if (anim) return;
    const float a = std::sin(9.0f * animT_);
    // The right arm swings between -110 and -10 degrees while the left stays still.
    SetArm(armR, armRRest_, 50.0f * a - 60.0f);
    SetArm(armL, armLRest_, -20.0f);
    SetBodyHeight(std::max(0.0f, a) * 0.03f);
    if (head) head->SetLocalRotation(engine::Euler(4.0f * a + 10.0f, 0.0f, 0.0f));
}

void Survivor::FaceLocal(const glm::vec3& direction) {
    const glm::vec3 flat(direction.x, 0.0f, direction.z);
    // A direction shorter than 0.01 is ignored, because normalizing a near-zero vector gives no
    // usable heading.
    if (glm::dot(flat, flat) < 0.0001f) return;
    const glm::quat want = engine::LookRotation(glm::normalize(flat), {0.0f, 1.0f, 0.0f});
    // The share is per call, not per second: after four calls towards the same direction about 18%
    // of the turn remains (0.65 to the fourth power).
    transform().SetLocalRotation(engine::Slerp(transform().LocalRotation(), want, 0.35f));
}

// --- Exits and gestures --------------------------------------------------------------

void Survivor::Leave() {
    Play(CharacterAnimator::Act::Run);
    state_ = S::Arriving;
    job_.Reset();
    const glm::vec3 start = transform().LocalPosition();
    glm::vec3 out(start.x, 0.0f, start.z);
    // The leap heads away from the raft's centre. A figure standing on the centre has no such
    // direction and takes -Z instead of dividing by zero.
    out = glm::dot(out, out) < 1e-8f ? glm::vec3(0.0f, 0.0f, -1.0f) : glm::normalize(out);
    const RaftGrid* grid = grid_.Get();
    const float radius = grid ? grid->Radius() : 3.0f;
    const glm::vec3 end = start + out * (radius + 4.0f) + glm::vec3(0.0f, -0.9f, 0.0f);
    if (FXManager* fx = Effects()) fx->Spawn(fx->splashSmall, transform().Position(), 0.8f);
    engine::Transform* tr = &transform();
    Tween::Run(
        kLeaveSeconds,
        [tr, start, end](float k) {
            const float c = std::clamp(k, 0.0f, 1.0f);
            // The hop fills only the first third of the motion, peaking at 8 * 0.5 * 0.5 = 2 when
            // k is 1/6; after that the figure just drifts outward.
            const float m = std::min(3.0f * k, 1.0f);
            tr->SetLocalPosition(start + (end - start) * c + glm::vec3(0.0f, 8.0f * m * (1.0f - m), 0.0f));
            // Full size until k reaches 0.7, then a linear shrink: 0.85 gives half size and 1
            // gives zero, just before the object is destroyed.
            tr->SetLocalScale(glm::vec3(1.0f - std::max(0.0f, k - 0.7f) / 0.3f));
        },
        Ease::Linear, [this] { scene().Destroy(&gameObject()); }, 0.0f, false, this);
}

void Survivor::BoardBoat(const glm::vec3& worldPoint) {
    Play(CharacterAnimator::Act::Walk);
    state_ = S::Arriving;
    job_.Reset();
    const glm::vec3 start = transform().LocalPosition();
    // The boat's position is converted once, at the start, so the hop aims at a fixed point in
    // raft space.
    const glm::vec3 end = ToLocal(worldPoint);
    engine::Transform* tr = &transform();
    Tween::Run(
        kBoardSeconds,
        [tr, start, end](float k) {
            const float c = std::clamp(k, 0.0f, 1.0f);
            tr->SetLocalPosition(start + (end - start) * c + glm::vec3(0.0f, 4.8f * k * (1.0f - k), 0.0f));
            // Shrinking is kept to the last fifth of the hop: k of 0.9 gives half size.
            tr->SetLocalScale(glm::vec3(k < 0.8f ? 1.0f : 1.0f - (k - 0.8f) / 0.2f));
        },
        Ease::Linear, [this] { scene().Destroy(&gameObject()); }, 0.0f, false, this);
}

void Survivor::Cheer() {
    if (anim) {
        anim->PlayOnce(CharacterAnimator::Act::Cheer, 1.0f);
        // Recorded by hand, because PlayOnce is called directly and bypasses Play.
        lastAct_ = static_cast<int32_t>(CharacterAnimator::Act::Cheer);
        lastRate_ = 1.0f;
        return;
    }
    if (!armL || !armR) return;
    // The tweens run before the figures each frame, so without this flag
    // the idle sway would overwrite the cheer on every frame.
    cheering_ = true;
    engine::Transform* l = armL;
    engine::Transform* r = armR;
    const glm::quat lRest = armLRest_;
    const glm::quat rRest = armRRest_;
    Tween::Run(
        kCheerSeconds,
        [l, r, lRest, rRest](float k) {
            // Three full waves over the cheer, with both arms between -170 and -130 degrees from
            // rest.
            const float deg = 20.0f * std::sin(6.0f * kPi * k) - 150.0f;
            l->SetLocalRotation(lRest * engine::Euler(deg, 0.0f, 0.0f));
            r->SetLocalRotation(rRest * engine::Euler(deg, 0.0f, 0.0f));
        },
        Ease::Linear,
        [this, l, r, lRest, rRest] {
            l->SetLocalRotation(lRest);
            r->SetLocalRotation(rRest);
            cheering_ = false;
        },
        0.0f, false, this);
}

// --- Helpers -------------------------------------------------------------------------

void Survivor::Play(CharacterAnimator::Act act, float rate) {
    // Recorded even without an animator, so LastAct also tells what a procedural figure is doing.
    lastAct_ = static_cast<int32_t>(act);
    lastRate_ = rate;
    if (anim) anim->Play(act, false, rate);
}

void Survivor::SetArm(engine::Transform* arm, const glm::quat& rest, float degrees) {
    if (arm && !cheering_) arm->SetLocalRotation(rest * engine::Euler(degrees, 0.0f, 0.0f));
}

void Survivor::SetBodyHeight(float h) {
    if (body) body->SetLocalPosition(bodyRestPos_ + glm::vec3(0.0f, h, 0.0f));
}

glm::vec3 Survivor::CellPoint(glm::ivec2 cell) const { return RaftGrid::CoordToLocal(cell); }

glm::vec3 Survivor::ToLocal(const glm::vec3& world) const {
    const engine::Transform* parent = transform().Parent();
    // Without a parent, local and world space are the same.
    return parent ? parent->InverseTransformPoint(world) : world;
}

}  // namespace game
