#include "UI/UILinks.h"

namespace game {

UILinks& UILinks::I() {
    static UILinks links;
    return links;
}

void UILinks::Reset() { I() = UILinks(); }

}  // namespace game
