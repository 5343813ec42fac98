/*
 * Reaches the transform and scene through the owning object, so a component must be attached
 * first. An actual flip of the enabled flag is reported to the scene; setting the same value again
 * is not.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy() && !IsDestroyRequested();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    owner_->scene().OnActivityChanged(owner_);
}

}  // namespace engine
