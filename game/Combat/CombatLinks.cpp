#include "Combat/CombatLinks.h"

namespace game {

CombatLinks& CombatLinks::I() {
    static CombatLinks links;
    return links;
}

void CombatLinks::Reset() { I() = CombatLinks{}; }

// Raise kSlotCount and list the slot below when adding one.
static_assert(sizeof(CombatLinks) == CombatLinks::kSlotCount * sizeof(std::function<void()>));

std::vector<LinkSlot> CombatLinks::Slots() const {
    LinkSlotList l("CombatLinks");
    l.Add("floatText", floatText).Add("modalOpen", modalOpen);
    return l.Take();
}

}  // namespace game
