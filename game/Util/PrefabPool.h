#pragma once
// PrefabPool: reuse of world objects that come and go often.
//
// Instances are pooled per template (keyed by Template::Id(), never by an
// address): each template has a last-in-first-out stack of inactive free
// instances, and the pool remembers, by the instance's object handle, which
// template every instance it made came from. The pool knows nothing of the
// objects' behaviour: after Get, callers reset their own state (scale and
// every other field are as they were at Release).
//
// Release gives an instance back: a pooled instance is deactivated and
// stacked (its parent unchanged); an object the pool did not make (or made
// before the last Clear) is destroyed. Releasing an instance that is already
// free does nothing (with a warning), so one instance never reaches two
// users. Main thread only; instances are made in engine::Scene::Current().

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace engine {
class Template;
}

namespace game {

class PrefabPool {
public:
    // A free instance of `tmpl` (reparented without keeping its world pose,
    // placed at pos/rot in world space, activated) or a new copy.
    // nullptr when the template is absent or there is no scene.
    static engine::GameObject* Get(const engine::Template* tmpl, const glm::vec3& pos, const glm::quat& rot,
                                   engine::Transform* parent = nullptr);
    // Get, then the instance's component of type T (nullptr if none).
    template <class T>
    static T* Get(const engine::Template* tmpl, const glm::vec3& pos, const glm::quat& rot,
                  engine::Transform* parent = nullptr);
    // Gives an instance back (see the class comment). A destroyed or absent
    // object does nothing.
    static void Release(engine::Weak<engine::GameObject> go);
    // Forgets every free instance and every template link; destroys and
    // deactivates nothing.
    static void Clear();

    // Free instances stacked for a template (live or not yet skipped).
    static size_t FreeCount(const engine::Template& tmpl);
    // Whether the pool made this instance (since the last Clear).
    static bool IsPooled(const engine::GameObject* go);
};

template <class T>
T* PrefabPool::Get(const engine::Template* tmpl, const glm::vec3& pos, const glm::quat& rot,
                   engine::Transform* parent) {
    engine::GameObject* go = Get(tmpl, pos, rot, parent);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace game
