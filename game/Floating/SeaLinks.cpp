#include "Floating/SeaLinks.h"

namespace game {

SeaLinks& SeaLinks::I() {
    static SeaLinks links;
    return links;
}

void SeaLinks::Reset() { I() = SeaLinks(); }

}  // namespace game
