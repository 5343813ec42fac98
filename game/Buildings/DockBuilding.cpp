/*
 * Sails a child vessel object away and back, with atSea_ deciding who moves it: Update rocks it
 * while moored, and tweens move it during a voyage. Make attaches the vessel and boarding markers,
 * then Init records the vessel's local pose. The later motions are computed from that recorded
 * pose, not from wherever the vessel currently is, so Init has to run before a voyage or a
 * restored state; until then the recorded home is the zero vector.
 */
#include "Buildings/DockBuilding.h"

#include <algorithm>
#include <cmath>

#include "Audio/AudioManager.h"
#include "Audio/SoundLibrary.h"
#include "Buildings/BuildingFactory.h"
#include "Core/GameManager.h"
#include "Data/VehicleInfo.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void DockBuilding::Register() { BuildingFactory::Register(BuildingKind::Dock, &DockBuilding::Make); }

Building* DockBuilding::Make(engine::GameObject& obj) {
    auto* dock = obj.AddComponent<DockBuilding>();
    // The vessel berths beside the pier at the dock's back (local −Z), which
    // Init turns out to sea, riding low in the water; the crew board at the
    // head of the jetty. Its model (by vehicle) comes from BuildingParts.
    engine::GameObject* v = obj.scene().CreateObject("Vessel", &obj.transform());
    v->transform().SetLocalPosition({-0.15f, -0.28f, -1.7f});
    dock->vessel = &v->transform();
    engine::GameObject* b = obj.scene().CreateObject("BoardPoint", &obj.transform());
    b->transform().SetLocalPosition({0.0f, 0.2f, 0.9f});
    dock->boardPoint = &b->transform();
    return dock;
}

VehicleType DockBuilding::Vehicle() const { return def_ ? def_->vehicle : VehicleType::Sailboat; }

glm::vec3 DockBuilding::BoardPoint() const {
    return boardPoint ? boardPoint->Position() : transform().Position();
}

void DockBuilding::Init(const BuildingDefinition* def, RaftTile* tile, int level) {
    Building::Init(def, tile, level);
    if (vessel) {
        // Must be read while the vessel is at rest. Rocking, sailing and resets all offset from
        // this value, so a pose taken mid-voyage would become the new berth.
        vesselHome_ = vessel->LocalPosition();
        vesselRot_ = vessel->LocalRotation();
    }
    if (!tile) return;
    // Face the raft centre, so the vessel's berth (the dock's back) points
    // out to sea. The centre cell has no outward direction.
    const glm::vec3 p = RaftGrid::CoordToLocal(tile->Coord());
    // The squared distance skips cells within 0.1 of the centre, where normalizing a near-zero
    // vector would give no usable direction. For p = (3, 0, 0) the dock looks along (-1, 0, 0), so
    // its back points to +x.
    if (p.x * p.x + p.z * p.z > 0.01f)
        transform().SetLocalRotation(engine::LookRotation(glm::normalize(glm::vec3(-p.x, 0.0f, -p.z)), {0, 1, 0}));
}

void DockBuilding::Update() {
    Building::Update();
    if (!vessel || atSea_) return;
    // The tile's x shifts the phase of the wave, so docks in different columns do not rock in
    // step.
    const float x = tile_ ? static_cast<float>(tile_->Coord().x) : 0.0f;
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    vessel->SetLocalPosition(vesselHome_ + glm::vec3(0.0f, 0.06f * std::sin(1.3f * t + x), 0.0f));
}

void DockBuilding::Depart() {
    if (!vessel || atSea_) return;
    // Set before the tween starts, so Update stops writing the position that the tween now drives.
    atSea_ = true;
    KillVesselTweens();
    const glm::vec3 s = vesselHome_;
    // The callbacks hold a weak handle and a copy of the home position, so they need neither the
    // dock nor a vessel that still exists.
    engine::Weak<engine::GameObject> v(&vessel->gameObject());
    Tween::Run(
        kDepartSeconds,
        [v, s](float k) {
            engine::GameObject* g = v.Get();
            if (!g) return;
            engine::Transform* tr = &g->transform();
            // Squaring k makes the vessel pull away slowly and gather speed: it is 10 units out at
            // k = 0.5 and 40 at k = 1, sinking evenly by 0.4.
            tr->SetLocalPosition({s.x, s.y - 0.4f * k, s.z - 40.0f * k * k});
            // Full size until k = 0.75, then shrinking to nothing: k = 0.875 gives a scale of 0.5.
            tr->SetLocalScale(glm::vec3(std::max(0.0f, 1.0f - 4.0f * std::max(0.0f, k - 0.75f))));
        },
        Ease::Linear,
        [v] {
            if (engine::GameObject* g = v.Get()) g->SetActive(false);
        },
        0.0f, false, this);
    Horn(0.8f);
}

void DockBuilding::Arrive() {
    if (!vessel) {
        atSea_ = false;
        return;
    }
    // A departure still in progress would write the same position and scale as the tween below.
    KillVesselTweens();
    // Depart leaves the vessel inactive once it is out of sight, so it has to be shown again here.
    vessel->gameObject().SetActive(true);
    const glm::vec3 home = vesselHome_;
    const glm::quat rot = vesselRot_;
    engine::Weak<engine::GameObject> v(&vessel->gameObject());
    engine::Weak<DockBuilding> self(this);
    Tween::Run(
        kArriveSeconds,
        [v, home, rot](float k) {
            engine::GameObject* g = v.Get();
            if (!g) return;
            engine::Transform* tr = &g->transform();
            const float away = 1.0f - k;
            // Squaring the remaining share slows the vessel as it nears the berth: 30 units out at
            // k = 0, 7.5 at k = 0.5, none at k = 1.
            tr->SetLocalPosition({home.x, home.y, home.z - 30.0f * away * away});
            // Grows from 0.3 to full size by k = 0.35 and is capped there.
            tr->SetLocalScale(glm::vec3(std::min(1.0f, 2.0f * k + 0.3f)));
            tr->SetLocalRotation(rot);
        },
        Ease::Linear,
        [self] {
            if (DockBuilding* d = self.Get()) d->atSea_ = false;
        },
        0.0f, false, this);
    Horn(0.6f);
}

void DockBuilding::SetAtSeaImmediate(bool sea) {
    atSea_ = sea;
    if (!vessel) return;
    KillVesselTweens();
    // An interrupted tween can leave the vessel displaced and shrunk, so the whole pose is
    // restored, even when the vessel is about to be hidden.
    vessel->SetLocalPosition(vesselHome_);
    vessel->SetLocalRotation(vesselRot_);
    vessel->SetLocalScale(glm::vec3(1.0f));
    vessel->gameObject().SetActive(!sea);
}

std::string DockBuilding::StatsText(int /*level*/) const {
    const VehicleType v = Vehicle();
    return engine::Format(kStatsText, VehicleInfo::Name(v), VehicleInfo::Crew(v)) + HabitText();
}

void DockBuilding::Horn(float volume) const {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->Audio()) return;
    const SoundLibrary& s = hub->Sounds();
    hub->Audio()->Play(s.shipHorn ? s.shipHorn : s.pirateHorn, volume, 0.05f);
}

// Only the vessel's own animation is ended: the dock owns no other tweens
// (the build animation belongs to the visual).
void DockBuilding::KillVesselTweens() { Tween::KillOwner(static_cast<const engine::Object*>(this)); }

}  // namespace game
