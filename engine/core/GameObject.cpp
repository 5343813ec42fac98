/*
 * Caches each object's effective activity down the hierarchy and links components to their owner
 * and scene. SetActive refreshes the whole subtree before notifying the scene, so the scene sees
 * settled flags.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first so their destructors can still reach the object.
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_.Parent();
    // A root has no parent to switch it off, so its own flag decides.
    RefreshActiveInHierarchy(parent ? parent->gameObject().ActiveInHierarchy() : true);
    scene_->OnActivityChanged(this);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Transform* child : transform_.Children())
        child->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and list entry must be in place before OnComponentAdded.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    scene_->OnComponentAdded(raw);
    return raw;
}

void GameObject::Destroy() { scene_->Destroy(this); }

}  // namespace engine
