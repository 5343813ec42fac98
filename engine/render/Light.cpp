/*
 * Keeps a process-wide list of existing lights and picks the sun from it. The constructor and
 * destructor maintain the list, and Main() searches it on each call.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> r;
    return r;
}
}  // namespace

Light::Light() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

Light::~Light() {
    auto& reg = Registry();
    if (registryIndex_ < reg.size() && reg[registryIndex_] == this) {
        // The last light fills the gap and learns its new index, so removal needs no search. It
        // also reorders the list: removing A from A, B, C leaves C, B, which changes which light
        // Main() meets first.
        reg[registryIndex_] = reg.back();
        reg[registryIndex_]->registryIndex_ = registryIndex_;
        reg.pop_back();
    }
}

glm::vec3 Light::Direction() const { return glm::normalize(transform().Forward()); }

Light* Light::Main() {
    Scene* current = Scene::Current();
    for (Light* l : Registry()) {
        if (!l->IsActiveAndEnabled() || l->IsDestroyRequested()) continue;
        // Without a current scene, a light of any scene qualifies.
        if (current && &l->scene() != current) continue;
        return l;
    }
    return nullptr;
}

}  // namespace engine
