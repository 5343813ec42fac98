#include "Combat/CombatLinks.h"

namespace game {

CombatLinks& CombatLinks::I() {
    static CombatLinks links;
    return links;
}

void CombatLinks::Reset() { I() = CombatLinks{}; }

}  // namespace game
