/*
 * Gives each Object a slot in a shared table and answers whether an id still names a live one. The
 * constructor reuses a freed slot or appends a new one; the destructor empties the slot and raises
 * its generation, which makes earlier ids fail in Resolve. Slots are never removed, so an index
 * stays in range.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = Reg();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
    ++r.live;
}

// Runs after the derived destructors, so the id still resolves while they run.
Object::~Object() {
    Registry& r = Reg();
    assert(id_.index < r.slots.size() && r.slots[id_.index].object == this);
    Slot& s = r.slots[id_.index];
    s.object = nullptr;
    // Skip 0 on wrap so a null handle never matches a live slot.
    if (++s.generation == 0) s.generation = 1;
    r.freeList.push_back(id_.index);
    --r.live;
}

bool Object::IsAlive(ObjectId id) { return Resolve(id) != nullptr; }

Object* Object::Resolve(ObjectId id) {
    if (id.generation == 0) return nullptr;
    Registry& r = Reg();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Reg().live; }

}  // namespace engine
