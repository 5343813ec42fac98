#pragma once
// Component: behaviour attached to a game object.
//
// Lifecycle, in the order the scene calls it:
//   Awake()      set-up. For the components of a scene being built (or a
//                template being copied) it runs once the whole tree exists,
//                in execution order; for a component added at run time it
//                runs at once. Other components of the scene may not have
//                run their Awake yet.
//   OnEnable()   after Awake, and each time the component becomes active
//                and enabled again.
//   Start()      once, on the first frame the component is active, before
//                any Update of that frame. At this point every component of
//                the scene has run Awake ("after all are set up").
//   Update()     every frame while active and enabled.
//   LateUpdate() every frame, after every Update.
//   OnDisable()  when it stops being active and enabled (also before destroy).
//   OnDestroy()  once, at the frame's safe point after Destroy was called.
// Lower ExecutionOrder() runs first in every phase; equal orders run in
// creation order.

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // Phase hooks; see the header comment for when each runs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base bodies only run for a class without a step of its own: they
    // note it, and the scene's tick passes the component by from then on
    // (most components of a big scene have no per-frame step). So an own
    // Update may chain to a base class's own Update, never to these.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The app was paused (focus lost, minimised) or resumed.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The app is about to quit; runs before the scene is torn down.
    virtual void OnApplicationQuit() {}

    // Lower runs first; the default is 0. Read once, when the component joins
    // the scene.
    virtual int ExecutionOrder() const { return 0; }

    // Owner and its transform.
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    // Enabled flag of this component alone.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

private:
    friend class GameObject;
    friend class Scene;
    // For a started component, IsActiveAndEnabled without visiting the
    // object: the scene delivers every change of activity at once
    // (OnEnable/OnDisable), so the delivered state is the current one.
    bool Stepping() const { return enabledCalled_ && !IsDestroyRequested(); }
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool noUpdate_ = false;       // the class has no Update of its own
    bool noLateUpdate_ = false;   // nor LateUpdate
    uint64_t serial_ = 0;         // creation order, ties in execution order
    int order_ = 0;               // ExecutionOrder(), taken when it joins the scene
};

// c as a T, or nullptr. For component classes the answer is remembered per
// concrete class: a dynamic_cast walks the class tree (comparing type names)
// on every call, and the UI asks the same few questions of thousands of
// components every frame. Other targets (interfaces) use dynamic_cast.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        // A small table by class per target; two classes sharing a slot
        // only cost a dynamic_cast again.
        struct Slot {
            const std::type_info* type;
            bool is;
        };
        thread_local Slot known[64];
        const std::type_info* type = &typeid(*c);
        Slot& slot = known[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
        if (slot.type != type) slot = {type, dynamic_cast<T*>(c) != nullptr};
        return slot.is ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace engine
