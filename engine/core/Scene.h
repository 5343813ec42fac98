#pragma once
// Scene: owns every game object and drives the component phases.
//
// One frame (Tick) runs, in order: Start for components that have not
// started, Update, LateUpdate, then the safe point where requested
// destructions happen and a requested reload runs. Components run in
// ascending ExecutionOrder(), ties in creation order.
//
// The scene is built by a registered builder function (our "authored
// scene"). While a build or a template copy runs, Awake is held back and
// then delivered to all new components in execution order, so a builder can
// set tuning fields before any component sees them. A reload destroys every
// object not marked KeepAcrossReload and runs the builder again.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// A template builds a tree of objects; copies are made with
// Scene::Instantiate. Its identity (Id) is what an object pool keys on.
class Template {
public:
    using BuildFn = std::function<GameObject*(Scene&)>;
    Template(std::string name, BuildFn build);
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& Name() const { return name_; }
    uint64_t Id() const { return id_; }
    GameObject* Build(Scene& scene) const { return build_(scene); }

private:
    std::string name_;
    BuildFn build_;
    uint64_t id_;
};

class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The live scene (the most recently constructed one still alive).
    static Scene* Current();
    // Counts the changes, in any scene, that can start or stop a component
    // taking part: activity, enabling, destroy requests, and what a system
    // notes itself (a renderer made, gone or hidden). A list of the taking
    // part ones stays good while the count stands still.
    static uint64_t ParticipationChanges() { return participationChanges_; }
    static void NoteParticipationChange() { ++participationChanges_; }

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Copy of a template under parent at a world position and rotation.
    GameObject* Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    // Destruction happens at the frame's safe point; handles see it at once.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    // Keep a root object (and its tree) alive across reloads.
    void KeepAcrossReload(GameObject* obj);

    // Build and reload.
    void SetBuilder(Builder b) { builder_ = std::move(b); }
    // Destroy everything not kept across reloads and run the builder now;
    // called from inside a frame's phases it waits for the safe point.
    void Load();
    // Reload at the end of the current frame.
    void RequestReload() { reloadRequested_ = true; }
    bool ReloadPending() const { return reloadRequested_; }
    // Load() in steps, for a caller with other work meanwhile (the player
    // opens its window while its scene is built): BeginLoad clears the
    // scene and runs the builder on a helper thread; WaitForBuild waits
    // for it and rethrows what it threw; FinishLoad (waiting first if need
    // be) wakes the new objects on the calling thread. Until WaitForBuild
    // returns the caller leaves the scene, and everything the builder
    // uses, alone. Asked inside a phase, BeginLoad does nothing and
    // FinishLoad is Load().
    void BeginLoad();
    void WaitForBuild();
    void FinishLoad();
    // Number of completed loads (1 after the first Load).
    int LoadCount() const { return loadCount_; }
    // Hold Awake back until the outermost EndBatch (scene builds and
    // template copies use this; nesting is allowed).
    void BeginBatch();
    void EndBatch();

    // One frame of component phases.
    void Tick();

    // Application events, delivered to every set-up component in order.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Queries.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Root objects in creation order.
    std::vector<GameObject*> Roots() const;
    // First object with this name anywhere (active or not), or nullptr.
    GameObject* Find(const std::string& name) const;
    size_t ObjectCount() const { return objects_.size(); }

    // Destroys every object at once (scene teardown, tests).
    void Clear();

private:
    friend class GameObject;
    void OnComponentAdded(Component* c);
    void AwakeComponent(Component* c);
    void MergeAdded();
    void FlushDestroyed();
    // Destroys whole trees at once, in time proportional to the objects
    // going plus one pass over the scene's lists.
    void DestroyNow(const std::vector<GameObject*>& roots);
    void ClearForLoad();
    void MarkDestroy(GameObject* obj);
    void CollectSubtree(GameObject* obj, std::vector<GameObject*>& out);

public:
    // Called by GameObject when activity changes; delivers enable/disable.
    void OnActivityChanged(GameObject* obj);

private:
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // sorted by (order, serial)
    // The tick's working lists, in components_' order: the components not
    // started yet, those with an Update of their own and those with a
    // LateUpdate (a big scene's tick then passes only these, and the late
    // pass only the few that have one). Rebuilt when components_ changes or
    // a component turns out to have no step.
    std::vector<Component*> unstarted_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    bool tickListsDirty_ = true;
    void RebuildTickLists();
    // Of each working list, the entries that can take part now (most of a
    // grown game's components sit on inactive objects), in its order: made
    // again when the list changes or ParticipationChanges() moves, so a
    // quiet frame touches only the components that step.
    struct LiveList {
        std::vector<Component*> items;
        uint64_t at = 0;
        bool stale = true;
    };
    LiveList readyToStart_, stepping_, lateStepping_;
    void MarkLiveListsStale();
    static bool TickBefore(const Component* a, const Component* b);
    static bool CanStart(const Component* c);
    static bool CanUpdate(const Component* c);
    static bool CanLateUpdate(const Component* c);
    // Runs step on each entry of full that passes can at its turn, in
    // order: through live's entries while nothing starts or stops taking
    // part, and on through full from where it was once something does.
    template <class Step>
    void RunPhase(LiveList& live, const std::vector<Component*>& full, bool (*can)(const Component*), Step step);
    std::vector<Component*> added_;       // joined before the next phase
    std::vector<Component*> pendingAwake_;
    std::vector<std::pair<GameObject*, ObjectId>> pendingDestroy_;
    std::vector<std::pair<Component*, ObjectId>> pendingDestroyComponents_;
    Builder builder_;
    int batchDepth_ = 0;
    bool reloadRequested_ = false;
    bool loading_ = false;  // between BeginLoad and FinishLoad
    std::thread buildThread_;
    std::exception_ptr buildFailure_;
    bool inPhase_ = false;
    int loadCount_ = 0;
    uint64_t nextSerial_ = 1;
    static inline uint64_t participationChanges_ = 0;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (auto* list : {&components_, &added_})
        for (Component* c : *list) {
            if (c->IsDestroyRequested()) continue;
            if (!includeInactive && !c->gameObject().ActiveInHierarchy()) continue;
            if (auto* t = ComponentCast<T>(c)) return t;
        }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto* list : {&components_, &added_})
        for (Component* c : *list) {
            if (c->IsDestroyRequested()) continue;
            if (!includeInactive && !c->gameObject().ActiveInHierarchy()) continue;
            if (auto* t = ComponentCast<T>(c)) out.push_back(t);
        }
    return out;
}

}  // namespace engine
