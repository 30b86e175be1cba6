#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::MarkDirty() {
    // Every descendant's world placement changes with this one. A dirty transform's descendants
    // are dirty already (a world matrix is made from its parent's), and its version has moved on
    // since the matrix was last read, so there is nothing more to mark.
    if (dirty_)
        return;
    ++version_;
    dirty_ = true;
    inverseDirty_ = true;
    rotationDirty_ = true;
    for (Transform* c : children_)
        c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4& Transform::Rebuild() const {
    Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
    return world_;
}

Quaternion Transform::RebuildRotation() const {
    // Kept apart from the matrix, which is read far more often. The matrix is resolved first, so a
    // kept rotation always has a clean matrix: a transform that MarkDirty passes over as dirty
    // already has a dirty rotation too, and so does every descendant.
    localToWorldMatrix();
    worldRotation_ = parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
    rotationDirty_ = false;
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // As SetPosition then SetRotation, marking the subtree once.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? parent_->rotation().Inverse() * q : q).Normalized();
    MarkDirty();
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    if (d.SqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

const Matrix4& Transform::worldToLocalMatrix() const {
    const Matrix4& world = localToWorldMatrix();
    if (inverseDirty_) {
        inverse_ = world.Inverse();
        inverseDirty_ = false;
    }
    return inverse_;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return worldToLocalMatrix().MultiplyPoint(p);
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return owner_->sceneRootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    index = std::clamp(index, 0, int(c.size()));
    c.insert(c.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor)
            return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || (parent && parent->IsChildOf(this)))
        return;
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::find(c.begin(), c.end(), this));
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? (parent_->rotation().Inverse() * wr).Normalized() : wr;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    MarkDirty();
    HierarchyChanged();
    owner_->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_->name() == name) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

}  // namespace engine
