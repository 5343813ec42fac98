/*
 * Combines groups from the object itself upwards: alphas multiply, and one false switch makes the
 * combined switch false.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) { alpha_ = std::clamp(std::isfinite(a) ? a : 0.0f, 0.0f, 1.0f); }

CanvasGroup::State CanvasGroup::Resolve(const GameObject& go) {
    State s;
    for (const Transform* t = &go.transform(); t; t = t->Parent()) {
        const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        s.alpha *= g->alpha_;
        s.interactable = s.interactable && g->interactable_;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
        // Stops after applying this group's own values: alpha 0.5 under a parent's 0.4 stays 0.5,
        // not 0.2.
        if (g->ignoreParentGroups_) break;
    }
    return s;
}

}  // namespace engine
