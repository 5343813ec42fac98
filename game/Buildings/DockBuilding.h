#pragma once
// DockBuilding: the home berth of one expedition vessel (sailboat,
// submarine or giant ship).
//
// The expedition manager finds a vehicle's dock (the first DockBuilding of
// the raft with that Vehicle), boards the crew at BoardPoint, and calls
// Depart when a voyage starts and Arrive when it returns. The dock shows it
// by sailing its vessel out of sight (4 s) and back (3 s), and rocks the
// moored vessel on the waves. On placement it turns so that its vessel
// lies outward from the raft centre.
//
// AtSea is not saved: at start-up the expedition manager restores it from
// the running voyages through SetAtSeaImmediate. It stays true while the
// vessel is coming home, so the moored rocking starts after the arrival.
// A dock without a vessel model still tracks AtSea. Tweens run on scaled
// time and are owned by the dock, so none outlives it.

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Buildings/Building.h"
#include "Data/Enums.h"

namespace game {

class DockBuilding : public Building {
public:
    static constexpr const char* kStatsText = "停靠：{0}（船员 {1} 人）\n在【远航】中选择目的海域出发";
    // Animation lengths (seconds, scaled time).
    static constexpr float kDepartSeconds = 4.0f;
    static constexpr float kArriveSeconds = 3.0f;

    // --- Factory -------------------------------------------------------------------
    // Gives the Dock kind this class in BuildingFactory (harmless when repeated).
    static void Register();
    // The dock component with its "Vessel" and "BoardPoint" markers.
    static Building* Make(engine::GameObject& obj);

    // --- Authored parts (either may be missing) --------------------------------
    engine::Transform* vessel = nullptr;      // the vessel model
    engine::Transform* boardPoint = nullptr;  // where the crew boards

    // --- State ------------------------------------------------------------------
    // The definition's vehicle (Sailboat without a definition).
    VehicleType Vehicle() const;
    bool AtSea() const { return atSea_; }
    // The boarding point in world space; the dock's own position without one.
    glm::vec3 BoardPoint() const;
    // The vessel's remembered rest pose (local to its parent).
    const glm::vec3& VesselHome() const { return vesselHome_; }
    const glm::quat& VesselRot() const { return vesselRot_; }

    // --- Voyages ------------------------------------------------------------------
    // Sails the vessel away (ignored without a vessel or when already away,
    // so a second call plays nothing); horn at 0.8.
    void Depart();
    // Brings the vessel home; without a vessel AtSea clears at once. Horn at 0.6.
    void Arrive();
    // Sets the state with no animation; the vessel is hidden exactly when away.
    void SetAtSeaImmediate(bool sea);

    // --- Building overrides ---------------------------------------------------------
    // Remembers the vessel's rest pose and faces the dock toward the raft
    // centre (any cell but the centre).
    void Init(const BuildingDefinition* def, RaftTile* tile, int level) override;
    // Rocks the moored vessel.
    void Update() override;
    std::string StatsText(int level) const override;

private:
    void Horn(float volume) const;
    void KillVesselTweens();

    glm::vec3 vesselHome_{0.0f};
    glm::quat vesselRot_{1.0f, 0.0f, 0.0f, 0.0f};
    bool atSea_ = false;
};

}  // namespace game
