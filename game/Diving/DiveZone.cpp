/*
 * Hides the set at setup and, on the first show with a dressSet, runs it before activating
 * content, so the set never appears bare.
 */
#include "Diving/DiveZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void DiveZone::Awake() { SetVisible(false); }

void DiveZone::SetVisible(bool v) {
    if (!content) return;
    if (v && !dressed_ && dressSet) {
        dressed_ = true;
        dressSet(scene(), content->transform());
    }
    content->SetActive(v);
}

bool DiveZone::Visible() const { return content && content->ActiveSelf(); }

}  // namespace game
