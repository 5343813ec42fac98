#include "UI/BuildingInfoLinks.h"

namespace game {

BuildingInfoLinks& BuildingInfoLinks::I() {
    static BuildingInfoLinks links;
    return links;
}

void BuildingInfoLinks::Reset() { I() = BuildingInfoLinks(); }

// Raise kSlotCount and list the slot below when adding one.
static_assert(sizeof(BuildingInfoLinks) == BuildingInfoLinks::kSlotCount * sizeof(std::function<void()>));

std::vector<LinkSlot> BuildingInfoLinks::Slots() const {
    LinkSlotList l("BuildingInfoLinks");
    l.Add("vehicleBusy", vehicleBusy);
    return l.Take();
}

}  // namespace game
