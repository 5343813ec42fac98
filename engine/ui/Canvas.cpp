/*
 * Climbs the transform parents to find a canvas's root and scale, and keeps the static list of
 * enabled canvases. OnDisable and the destructor both erase through Unregister, which accepts a
 * canvas that is already gone.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIScreen.h"

namespace engine {

bool Canvas::IsRootCanvas() const {
    for (Transform* p = transform().Parent(); p; p = p->Parent())
        if (p->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // Carries on past the first canvas found, so the topmost one wins.
    for (Transform* p = transform().Parent(); p; p = p->Parent())
        if (Canvas* c = p->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = this;
    for (Transform* p = transform().Parent(); p; p = p->Parent())
        if (Canvas* c = p->gameObject().GetComponent<Canvas>()) root = c;
    // A scaler on a nested canvas is ignored, and a disabled one on the root gives 1.
    if (CanvasScaler* s = root->gameObject().GetComponent<CanvasScaler>())
        if (s->Enabled()) return s->ScaleFactorFor(UIScreen::Size());
    return 1.0f;
}

void Canvas::OnEnable() {
    if (std::find(registry_.begin(), registry_.end(), this) == registry_.end()) registry_.push_back(this);
}

void Canvas::OnDisable() { Unregister(); }

void Canvas::Unregister() {
    auto it = std::find(registry_.begin(), registry_.end(), this);
    if (it != registry_.end()) registry_.erase(it);
}

}  // namespace engine
