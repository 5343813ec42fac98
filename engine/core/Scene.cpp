#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <unordered_set>

namespace engine {
namespace {
Scene* g_current = nullptr;
std::atomic<uint64_t> g_templateIds{1};

}  // namespace

Template::Template(std::string name, BuildFn build)
    : name_(std::move(name)), build_(std::move(build)), id_(g_templateIds++) {}

Scene::Scene() { g_current = this; }

Scene::~Scene() {
    // Objects cannot go from under a build still running.
    if (buildThread_.joinable()) buildThread_.join();
    Clear();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* Scene::Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    BeginBatch();
    GameObject* root = tmpl.Build(*this);
    if (root) {
        if (parent) root->transform().SetParent(parent, false);
        root->transform().SetPositionAndRotation(position, rotation);
    }
    EndBatch();
    return root;
}

GameObject* Scene::Instantiate(const Template& tmpl, Transform* parent) {
    BeginBatch();
    GameObject* root = tmpl.Build(*this);
    if (root && parent) root->transform().SetParent(parent, false);
    EndBatch();
    return root;
}

void Scene::OnComponentAdded(Component* c) {
    c->serial_ = nextSerial_++;
    added_.push_back(c);
    if (batchDepth_ > 0) {
        pendingAwake_.push_back(c);
        return;
    }
    AwakeComponent(c);
}

void Scene::AwakeComponent(Component* c) {
    if (c->awoken_ || c->IsDestroyRequested()) return;
    // An object that is inactive gets its Awake when it first becomes active.
    if (!c->gameObject().ActiveInHierarchy()) return;
    c->awoken_ = true;
    ++participationChanges_;
    c->Awake();
    if (!c->IsDestroyRequested() && c->IsActiveAndEnabled() && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void Scene::BeginBatch() { ++batchDepth_; }

void Scene::EndBatch() {
    assert(batchDepth_ > 0);
    if (--batchDepth_ > 0) return;
    std::vector<Component*> batch;
    batch.swap(pendingAwake_);
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    for (Component* c : batch) AwakeComponent(c);
}

void Scene::OnActivityChanged(GameObject* obj) {
    ++participationChanges_;
    std::vector<GameObject*> tree;
    CollectSubtree(obj, tree);
    for (GameObject* go : tree) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->IsDestroyRequested()) continue;
            bool should = c->IsActiveAndEnabled();
            if (should && !c->awoken_) {
                // Inside a build the batch delivers Awake (and OnEnable) at
                // its end; components already set up still hear about the
                // change now.
                if (batchDepth_ > 0) {
                    if (std::find(pendingAwake_.begin(), pendingAwake_.end(), c) == pendingAwake_.end())
                        pendingAwake_.push_back(c);
                    continue;
                }
                AwakeComponent(c);
            } else if (should && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            } else if (!should && c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
}

void Scene::CollectSubtree(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (Transform* child : obj->transform().Children()) CollectSubtree(&child->gameObject(), out);
}

void Scene::MergeAdded() {
    if (added_.empty()) return;
    // The newcomers are sorted among themselves and merged into the sorted
    // list (and the tick's lists, which follow its order): components join
    // every frame in a busy scene, and sorting the whole list each time
    // cost more than the frame's updates.
    std::vector<Component*> joining;
    joining.reserve(added_.size());
    for (Component* c : added_)
        if (!c->IsDestroyRequested()) {
            c->order_ = c->ExecutionOrder();
            joining.push_back(c);
        }
    added_.clear();
    std::stable_sort(joining.begin(), joining.end(), TickBefore);
    MarkLiveListsStale();
    auto merge = [&](std::vector<Component*>& list) {
        const auto middle = static_cast<std::ptrdiff_t>(list.size());
        list.insert(list.end(), joining.begin(), joining.end());
        std::inplace_merge(list.begin(), list.begin() + middle, list.end(), TickBefore);
    };
    merge(components_);
    // New components have not started and may have a step.
    if (!tickListsDirty_) {
        merge(unstarted_);
        merge(updaters_);
        merge(lateUpdaters_);
    }
}

void Scene::RebuildTickLists() {
    tickListsDirty_ = false;
    unstarted_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    for (Component* c : components_) {
        if (!c->started_) unstarted_.push_back(c);
        if (!c->noUpdate_) updaters_.push_back(c);
        if (!c->noLateUpdate_) lateUpdaters_.push_back(c);
    }
    MarkLiveListsStale();
}

void Scene::MarkLiveListsStale() { readyToStart_.stale = stepping_.stale = lateStepping_.stale = true; }

bool Scene::TickBefore(const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->serial_ < b->serial_;
}
bool Scene::CanStart(const Component* c) { return !c->started_ && c->awoken_ && c->IsActiveAndEnabled(); }
bool Scene::CanUpdate(const Component* c) { return !c->noUpdate_ && c->started_ && c->Stepping(); }
bool Scene::CanLateUpdate(const Component* c) { return !c->noLateUpdate_ && c->started_ && c->Stepping(); }

template <class Step>
void Scene::RunPhase(LiveList& live, const std::vector<Component*>& full, bool (*can)(const Component*), Step step) {
    if (live.stale || live.at != participationChanges_) {
        live.items.clear();
        for (Component* c : full)
            if (can(c)) live.items.push_back(c);
        live.at = participationChanges_;
        live.stale = false;
    }
    const uint64_t at = participationChanges_;
    for (Component* c : live.items) {
        if (can(c)) step(c);
        if (participationChanges_ != at) {
            // Something started or stopped taking part in this step: what
            // is still to come is found in the whole list, as it stands.
            for (auto it = std::upper_bound(full.begin(), full.end(), c, TickBefore); it != full.end(); ++it)
                if (can(*it)) step(*it);
            return;
        }
    }
}

void Scene::Tick() {
    MergeAdded();
    if (tickListsDirty_) RebuildTickLists();
    inPhase_ = true;
    // Start: components set up but not started yet, in order. Ones added
    // during this pass start on the next frame, before their first Update.
    bool startedAny = false;
    RunPhase(readyToStart_, unstarted_, CanStart, [&](Component* c) {
        c->started_ = true;
        startedAny = true;
        c->Start();
    });
    if (startedAny) {
        std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
        MarkLiveListsStale();
    }
    // A component whose class has no step notes it in the base body; the
    // lists drop it before the next frame.
    RunPhase(stepping_, updaters_, CanUpdate, [&](Component* c) {
        c->Update();
        if (c->noUpdate_) tickListsDirty_ = true;
    });
    RunPhase(lateStepping_, lateUpdaters_, CanLateUpdate, [&](Component* c) {
        c->LateUpdate();
        if (c->noLateUpdate_) tickListsDirty_ = true;
    });
    inPhase_ = false;
    FlushDestroyed();
    if (reloadRequested_) {
        reloadRequested_ = false;
        Load();
    }
}

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj->IsDestroyRequested()) return;
    MarkDestroy(obj);
    pendingDestroy_.push_back({obj, obj->Id()});
}

void Scene::MarkDestroy(GameObject* obj) {
    ++participationChanges_;
    obj->destroyRequested_ = true;
    for (auto& c : obj->components_) c->destroyRequested_ = true;
    for (Transform* child : obj->transform().Children()) MarkDestroy(&child->gameObject());
}

void Scene::Destroy(Component* c) {
    if (!c || c->IsDestroyRequested()) return;
    c->destroyRequested_ = true;
    ++participationChanges_;
    pendingDestroyComponents_.push_back({c, c->Id()});
}

void Scene::FlushDestroyed() {
    while (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty()) {
        std::vector<std::pair<Component*, ObjectId>> comps;
        comps.swap(pendingDestroyComponents_);
        std::unordered_set<const Component*> gone;
        for (auto [c, id] : comps) {
            // Already gone with its object.
            if (Object::Resolve(id) != c || gone.count(c)) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            gone.insert(c);
        }
        if (!gone.empty()) {
            // One pass over each list for the whole batch.
            auto isGone = [&gone](const Component* c) { return gone.count(c) != 0; };
            std::erase_if(components_, isGone);
            tickListsDirty_ = true;
            std::erase_if(added_, isGone);
            std::erase_if(pendingAwake_, isGone);
            for (const Component* c : gone) {
                auto& list = c->owner_->components_;
                auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
                if (it != list.end()) list.erase(it);
            }
        }
        std::vector<std::pair<GameObject*, ObjectId>> objs;
        objs.swap(pendingDestroy_);
        std::vector<GameObject*> roots;
        roots.reserve(objs.size());
        for (auto [o, id] : objs)
            if (Object::Resolve(id) == o) roots.push_back(o);
        DestroyNow(roots);
    }
}

void Scene::DestroyNow(const std::vector<GameObject*>& roots) {
    if (roots.empty()) return;
    // Every object of every tree, each once (a root may lie inside another
    // root's tree). The set makes each membership test constant time, so a
    // batch costs one pass over the scene's lists however many objects go.
    std::vector<GameObject*> tree;
    std::unordered_set<const GameObject*> dying;
    std::vector<GameObject*> stack;
    for (GameObject* root : roots) {
        stack.push_back(root);
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (!dying.insert(go).second) continue;
            tree.push_back(go);
            const auto& children = go->transform().Children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
        }
    }
    // Callbacks first, for every tree, while every object still exists.
    for (GameObject* go : tree)
        for (auto& c : go->components_) {
            c->destroyRequested_ = true;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
        }
    auto isDying = [&dying](const Component* c) { return dying.count(c->owner_) != 0; };
    std::erase_if(components_, isDying);
    tickListsDirty_ = true;
    std::erase_if(added_, isDying);
    std::erase_if(pendingAwake_, isDying);
    // Out of the parents that stay, one pass per parent.
    std::unordered_set<Transform*> parents;
    for (GameObject* go : tree) {
        Transform* parent = go->transform().parent_;
        if (parent && !dying.count(&parent->gameObject())) parents.insert(parent);
    }
    for (Transform* parent : parents)
        std::erase_if(parent->children_, [&dying](Transform* t) { return dying.count(&t->gameObject()) != 0; });
    for (GameObject* go : tree) {
        go->transform().children_.clear();
        go->transform().parent_ = nullptr;
        go->transform().Changed();
    }
    // Ownership leaves the object list in one pass; then children go
    // before parents, so no destructor sees a freed child.
    for (auto& p : objects_)
        if (p && dying.count(p.get())) (void)p.release();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return !p; });
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) delete *it;
}

void Scene::KeepAcrossReload(GameObject* obj) {
    if (!obj) return;
    Transform* root = obj->transform().Root();
    root->gameObject().persistent_ = true;
}

void Scene::ClearForLoad() {
    // Everything not kept goes, with its callbacks, before the builder runs.
    std::vector<GameObject*> doomed;
    for (auto& o : objects_)
        if (!o->transform().Parent() && !o->persistent_) doomed.push_back(o.get());
    for (GameObject* o : doomed) MarkDestroy(o);
    DestroyNow(doomed);
    FlushDestroyed();
}

void Scene::Load() {
    // Destroying objects under a running phase would pull them from under
    // its loop; a load asked for there happens at the frame's safe point.
    if (inPhase_) {
        reloadRequested_ = true;
        return;
    }
    ClearForLoad();
    BeginBatch();
    if (builder_) builder_(*this);
    EndBatch();
    ++loadCount_;
}

void Scene::BeginLoad() {
    if (inPhase_ || loading_) return;
    ClearForLoad();
    BeginBatch();
    loading_ = true;
    buildFailure_ = nullptr;
    if (!builder_) return;
    buildThread_ = std::thread([this] {
        try {
            builder_(*this);
        } catch (...) {
            buildFailure_ = std::current_exception();
        }
    });
}

void Scene::WaitForBuild() {
    if (buildThread_.joinable()) buildThread_.join();
    if (buildFailure_) std::rethrow_exception(std::exchange(buildFailure_, nullptr));
}

void Scene::FinishLoad() {
    if (!loading_) {
        Load();
        return;
    }
    WaitForBuild();
    loading_ = false;
    EndBatch();
    ++loadCount_;
}

void Scene::SendApplicationPause(bool paused) {
    MergeAdded();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->awoken_ && !c->IsDestroyRequested()) c->OnApplicationPause(paused);
    }
}

void Scene::SendApplicationQuit() {
    MergeAdded();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->awoken_ && !c->IsDestroyRequested()) c->OnApplicationQuit();
    }
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().Parent()) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->Name() == name && !o->IsDestroyRequested()) return o.get();
    return nullptr;
}

void Scene::Clear() {
    for (auto& o : objects_) o->persistent_ = false;
    std::vector<GameObject*> roots = Roots();
    for (GameObject* o : roots) MarkDestroy(o);
    DestroyNow(roots);
    pendingDestroy_.clear();
    pendingDestroyComponents_.clear();
    objects_.clear();
    components_.clear();
    unstarted_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    tickListsDirty_ = true;
    added_.clear();
    pendingAwake_.clear();
}

}  // namespace engine
