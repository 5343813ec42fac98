/*
 * Hands out instances from one process-wide state that holds free stacks by template id and an
 * origin record by instance handle. Get pops a stack until it meets a live instance and
 * instantiates only when none is left; Release uses the origin record to find the stack to push
 * onto. The record's free flag mirrors stack membership, so both must change together.
 */
#include "Util/PrefabPool.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

// Both halves count, so handles that share an index but differ in generation get different keys.
// Index 5, generation 2 becomes 0x0000000500000002, and IdOf splits it back.
uint64_t Key(engine::ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
engine::ObjectId IdOf(uint64_t key) { return {uint32_t(key >> 32), uint32_t(key & 0xffffffffu)}; }

struct Source {
    uint64_t templateId = 0;
    bool free = false;  // on its template's free stack now
};

struct PoolState {
    // Template id -> free instances, last released on top.
    std::unordered_map<uint64_t, std::vector<engine::Weak<engine::GameObject>>> free;
    // Instance handle -> where it came from. Only pool-made instances.
    std::unordered_map<uint64_t, Source> sourceOf;
    // Instances destroyed while out are swept from sourceOf when it has
    // doubled since the last sweep, so the map stays near the live count.
    size_t sweepAt = 256;
};

PoolState& State() {
    static PoolState s;
    return s;
}

// Doubling the threshold spreads the cost of the full walk: 300 survivors put the next sweep at
// 600 records, 50 survivors at the floor of 256.
void SweepDead(PoolState& s) {
    if (s.sourceOf.size() < s.sweepAt) return;
    for (auto it = s.sourceOf.begin(); it != s.sourceOf.end();)
        it = engine::Object::IsAlive(IdOf(it->first)) ? std::next(it) : s.sourceOf.erase(it);
    s.sweepAt = std::max<size_t>(256, s.sourceOf.size() * 2);
}

}  // namespace

engine::GameObject* PrefabPool::Get(const engine::Template* tmpl, const glm::vec3& pos, const glm::quat& rot,
                                    engine::Transform* parent) {
    if (!tmpl) return nullptr;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    PoolState& s = State();
    auto& stack = s.free[tmpl->Id()];
    while (!stack.empty()) {
        engine::Weak<engine::GameObject> w = stack.back();
        stack.pop_back();
        engine::GameObject* go = w.Get();
        if (!go) {
            // Destroyed while free (for example with its parent).
            s.sourceOf.erase(Key(w.Id()));
            continue;
        }
        s.sourceOf[Key(w.Id())].free = false;
        // The parent comes first because changing it without keeping the world pose would move an
        // instance already placed. Activation comes last, so anything it triggers sees the final
        // placement.
        go->transform().SetParent(parent, false);
        go->transform().SetPositionAndRotation(pos, rot);
        go->SetActive(true);
        return go;
    }
    engine::GameObject* copy = scene->Instantiate(*tmpl, pos, rot, parent);
    if (!copy) return nullptr;
    SweepDead(s);
    s.sourceOf[Key(copy->Id())] = Source{tmpl->Id(), false};
    return copy;
}

void PrefabPool::Release(engine::Weak<engine::GameObject> w) {
    engine::GameObject* go = w.Get();
    if (!go) return;
    PoolState& s = State();
    auto it = s.sourceOf.find(Key(w.Id()));
    if (it == s.sourceOf.end()) {
        go->Destroy();
        return;
    }
    if (it->second.free) {
        engine::Log::Warning("PrefabPool: \"" + go->Name() + "\" released twice; the second release is ignored");
        return;
    }
    // Raised before SetActive, so a second Release made during deactivation meets the check above
    // instead of stacking the instance twice.
    it->second.free = true;
    go->SetActive(false);
    s.free[it->second.templateId].push_back(w);
}

void PrefabPool::Clear() {
    PoolState& s = State();
    s.free.clear();
    s.sourceOf.clear();
    s.sweepAt = 256;
}

// Looks up with find, since indexing would create an empty stack for a template merely asked
// about.
size_t PrefabPool::FreeCount(const engine::Template& tmpl) {
    PoolState& s = State();
    auto it = s.free.find(tmpl.Id());
    return it == s.free.end() ? 0 : it->second.size();
}

bool PrefabPool::IsPooled(const engine::GameObject* go) {
    return go && State().sourceOf.count(Key(go->Id())) > 0;
}

}  // namespace game
