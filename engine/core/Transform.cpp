/*
 * Keeps each transform's local pose and works out world values by walking the parent links. A
 * setter stores local values and stamps the transform from one shared change counter; matrix reads
 * compare those stamps up the chain to decide whether the kept matrix still holds. World setters
 * first turn their input into the parent's space, so the result depends on the parent's pose at
 * that moment. Parent and child links are plain pointers, which SetParent and DetachFromParent
 * change on both sides together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

uint64_t Transform::changes_ = 1;

Transform::~Transform() { DetachFromParent(); }

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Changed();
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    m = glm::scale(m, localScale_);
    return m;
}

bool Transform::ChangedSince(uint64_t at) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t->modifiedAt_ > at) return true;
    return false;
}

// The kept matrix stays good until this transform or a parent changes: a
// change elsewhere costs a walk up the parents, not the matrices.
glm::mat4 Transform::LocalToWorld() const {
    // If the counter has not moved, the kept matrix is returned at once. Say it was made at 5 and
    // an unrelated change makes the counter 6: only worldAt_ moves to 6, while worldMadeAt_ stays
    // 5 and so keeps the inverse valid too.
    if (worldAt_ != changes_) {
        if (ChangedSince(worldAt_)) {
            world_ = parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
            worldMadeAt_ = changes_;
        }
        worldAt_ = changes_;
    }
    return world_;
}

glm::mat4 Transform::WorldToLocal() const {
    // Called to bring world_ and worldMadeAt_ up to date before they are used below. After it
    // worldMadeAt_ is at least 1, so a new Inverse, whose stamp is 0, gets computed.
    LocalToWorld();
    if (!inverse_) inverse_ = std::make_unique<Inverse>();
    if (inverse_->of != worldMadeAt_) {
        inverse_->matrix = glm::inverse(world_);
        inverse_->of = worldMadeAt_;
    }
    return inverse_->matrix;
}

glm::vec3 Transform::Position() const {
    if (!parent_) return localPosition_;
    return glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f));
}

glm::quat Transform::Rotation() const {
    glm::quat r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
    return r;
}

glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale_;
    // Scales multiply per axis without regard to rotation, so a turned child under an unevenly
    // scaled parent gets only an approximation.
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (!parent_) {
        localPosition_ = p;
        Changed();
        return;
    }
    localPosition_ = glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.0f));
    Changed();
}

void Transform::SetRotation(const glm::quat& r) {
    if (!parent_) {
        localRotation_ = glm::normalize(r);
        Changed();
        return;
    }
    localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * r);
    Changed();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - Position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Read before the links change, since all three walk the old parent chain.
    glm::vec3 wp = Position();
    glm::quat wr = Rotation();
    glm::vec3 ws = LossyScale();
    DetachFromParent();
    parent_ = parent;
    Changed();
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: a world scale of 2 under a parent of 4 is stored as
        // 0.5. An axis where the parent's scale is 0 cannot be divided, so it takes the world
        // scale as it is.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
        Changed();
    }
    GameObject& go = *owner_;
    go.RefreshActiveInHierarchy(parent_ ? parent_->gameObject().ActiveInHierarchy() : true);
    go.scene().OnActivityChanged(&go);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // The index counts positions after this child is taken out: with A, B, C, moving A to 1 gives
    // B, A, C. SetAsLastSibling passes 3 there, which the clamp brings down to 2.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_)
        if (c->gameObject().Name() == name) return c;
    return nullptr;
}

Transform* Transform::FindDeep(const std::string& name) const {
    // Each child's whole subtree is searched before the next child, so a deep match under the
    // first child wins over a direct child further on.
    for (Transform* c : children_) {
        if (c->gameObject().Name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

// A transform counts as a child of itself, and a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
