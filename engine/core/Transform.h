#pragma once
// Position, rotation and scale of a scene object, local to its parent, with the world matrix
// cached.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const {
        const Matrix4& m = localToWorldMatrix();
        return {m.m[12], m.m[13], m.m[14]};
    }
    Quaternion rotation() const { return rotationDirty_ ? RebuildRotation() : worldRotation_; }
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    // Inline while clean, which most reads find it.
    const Matrix4& localToWorldMatrix() const { return dirty_ ? Rebuild() : world_; }
    // Its inverse, cached likewise.
    const Matrix4& worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children_[size_t(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Keeps the world placement when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();
    // A child by name, or a path of names joined by '/'.
    Transform* Find(std::string_view path) const;

    // A counter that changes whenever the world matrix may have changed since it was last read.
    unsigned version() const { return version_; }
    // The current world's count of hierarchy changes (see ObjectTable).
    static uint64_t hierarchyVersion() { return ObjectTable::Current().hierarchyVersion(); }
    static void HierarchyChanged() { ObjectTable::Current().HierarchyChanged(); }

private:
    void MarkDirty();
    const Matrix4& Rebuild() const;
    Quaternion RebuildRotation() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_;
    mutable Quaternion worldRotation_;
    mutable Matrix4 inverse_;
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool rotationDirty_ = true;
    unsigned version_ = 0;
};

}  // namespace engine
