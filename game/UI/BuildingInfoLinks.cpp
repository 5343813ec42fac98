#include "UI/BuildingInfoLinks.h"

namespace game {

BuildingInfoLinks& BuildingInfoLinks::I() {
    static BuildingInfoLinks links;
    return links;
}

void BuildingInfoLinks::Reset() { I() = BuildingInfoLinks(); }

}  // namespace game
