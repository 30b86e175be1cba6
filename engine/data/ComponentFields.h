#pragma once
// A component's field list as a record, for the JSON readers and writers.
#include "engine/core/Component.h"

namespace engine {

class ComponentFields final : public StructAccess {
public:
    explicit ComponentFields(Component& c) : c_(c) {}
    void VisitFields(FieldVisitor& v) override { c_.type().visitFields(c_, v); }

private:
    Component& c_;
};

}  // namespace engine
