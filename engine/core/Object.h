#pragma once
// Object identity and weak handles.
//
// Every game object and component registers itself in one process-wide slot
// table. A slot holds a generation number that grows each time the slot is
// freed, so a handle taken before a destruction can always tell that its
// object is gone, even after the slot has been reused by a new object.
// Tween callbacks, projectiles and pool lookups hold Weak<T> handles rather
// than raw pointers for exactly this reason.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A slot index with the generation it had when the handle was taken.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object

    bool operator==(const ObjectId&) const = default;
    bool IsNull() const { return generation == 0; }
};

// Base of everything the scene owns and handles can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // True once destruction was requested (the object may still exist until
    // the frame's safe point).
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Whether the object a handle names is still alive.
    static bool IsAlive(ObjectId id);
    // The live object in a slot, or nullptr when the generation does not match.
    static Object* Resolve(ObjectId id);
    // Number of live registered objects (tests and leak checks).
    static size_t LiveCount();

protected:
    friend class Scene;
    bool destroyRequested_ = false;

private:
    ObjectId id_;
};

// A weak handle to a scene object or component. Get() answers nullptr once
// the object is destroyed; a reused slot is never mistaken for the old object.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) { Reset(p); }  // NOLINT: implicit from a pointer is the point

    void Reset(T* p = nullptr) {
        ptr_ = p;
        id_ = p ? static_cast<const Object*>(p)->Id() : ObjectId{};
    }
    // The object, or nullptr when it was destroyed (or destruction is pending).
    T* Get() const {
        if (!ptr_ || !Object::IsAlive(id_)) return nullptr;
        if (static_cast<const Object*>(ptr_)->IsDestroyRequested()) return nullptr;
        return ptr_;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    bool operator==(const Weak& o) const { return id_ == o.id_; }

private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace engine
