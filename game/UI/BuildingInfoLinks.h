#pragma once
// BuildingInfoLinks: what the building info panel asks of areas that are
// not part of the interface.
//
// The manager behind a slot fills it once it exists (the expedition
// manager, on Awake), and a slot left empty fails the scene's wiring test;
// the fallback noted beside it is what tests of part of a scene get. Slots that capture
// scene objects must hold them through engine::Weak, because the links
// outlive a scene reload. Tests fill them with fakes.

#include <functional>
#include <vector>

#include "Util/LinkSlot.h"

namespace game {

class Building;

class BuildingInfoLinks {
public:
    static BuildingInfoLinks& I();
    // Empties every slot (scene builds, tests).
    static void Reset();
    // Every slot with whether it is filled (the wiring check).
    static constexpr int kSlotCount = 1;
    std::vector<LinkSlot> Slots() const;

    // Whether the dock's vehicle is out on a running expedition, so the dock
    // may not be demolished yet. Empty: never busy.
    std::function<bool(const Building& dock)> vehicleBusy;

    // The slot's answer, or its fallback.
    static bool VehicleBusy(const Building& dock) { return I().vehicleBusy && I().vehicleBusy(dock); }
};

}  // namespace game
