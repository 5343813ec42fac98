#pragma once
// Transform: position, rotation and scale in a parent/child hierarchy.
//
// Every game object owns exactly one. World values are computed from the
// parent chain on request. A world matrix, once computed, is kept until the
// transform or one of its parents changes: each change stamps the transform
// with a global count of changes, and a read after changes elsewhere walks
// up the parents comparing stamps instead of multiplying matrices. Reading
// many objects' world poses, as culling and drawing do, then computes each
// parent once rather than once for every descendant. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local values, relative to the parent.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        Changed();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Changed();
    }
    glm::vec3 LocalEulerAngles() const { return engine::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& deg) {
        localRotation_ = Euler(deg);
        Changed();
    }

    // World values.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    glm::vec3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
    void SetEulerAngles(const glm::vec3& deg) { SetRotation(Euler(deg)); }
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    // Directions of the local axes in world space (+Z forward, +Y up).
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    // Matrices.
    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    // The inverse is kept too (a raft's root is asked for it by everything
    // floating round it, every frame) until the world matrix changes.
    glm::mat4 WorldToLocal() const;

    // Point and direction conversion between local and world space.
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    // Rotate to face a world point (up is world +Y unless given).
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const glm::vec3& eulerDeg) { SetLocalRotation(localRotation_ * Euler(eulerDeg)); }

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    // Re-parent; with keepWorld the world pose stays where it is.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Transform* Child(size_t i) const { return children_[i]; }
    Transform* Root();
    // Sibling order: children draw and lay out in this order.
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Direct child with this name, or nullptr.
    Transform* Find(const std::string& name) const;
    // Descendant (any depth, depth-first) with this name, or nullptr.
    Transform* FindDeep(const std::string& name) const;
    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    // This transform's place changed (its own values or its parent): the
    // kept world matrices of it and everything under it are stale.
    void Changed() { modifiedAt_ = ++changes_; }
    // Whether it or a parent changed after `at` (a value of changes_).
    bool ChangedSince(uint64_t at) const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable uint64_t worldAt_ = 0;  // the value of changes_ world_ was last known good at (0: never)
    mutable uint64_t worldMadeAt_ = 0;  // the value of changes_ world_ was last computed at
    // The kept inverse, made for the transforms that are asked for one (few).
    struct Inverse {
        glm::mat4 matrix{1.0f};
        uint64_t of = 0;  // the worldMadeAt_ it was computed from
    };
    mutable std::unique_ptr<Inverse> inverse_;
    uint64_t modifiedAt_ = 1;       // the value of changes_ at its last change (after 0: a first read computes)
    static uint64_t changes_;       // counts changes anywhere; starts at 1
};

}  // namespace engine
