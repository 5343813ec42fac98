#include "Diving/DiveZone.h"

#include "engine/core/GameObject.h"

namespace game {

void DiveZone::Awake() { SetVisible(false); }

void DiveZone::SetVisible(bool v) {
    if (content) content->SetActive(v);
}

bool DiveZone::Visible() const { return content && content->ActiveSelf(); }

}  // namespace game
