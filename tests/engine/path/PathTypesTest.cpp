// The names scene files use for the path components and their fields.
#include <gtest/gtest.h>

#include <string>

#include "engine/path/PathTypes.h"
#include "tests/engine/path/PathTestSupport.h"

using namespace engine;

namespace {

// Collects the names of a component's fields, nested records as "record.field".
class FieldNames final : public FieldVisitor {
public:
    // Filled in visiting order, so the tests pin the order of the fields as well as their names.
    // Each name is followed by a space, which is why the expected strings end in one.
    std::string names;
    void Value(const char* n, bool&) override { Add(n); }
    void Value(const char* n, int32_t&) override { Add(n); }
    void Value(const char* n, float&) override { Add(n); }
    void Value(const char* n, double&) override { Add(n); }
    void Value(const char* n, std::string&) override { Add(n); }
    void Value(const char* n, Vector2&) override { Add(n); }
    void Value(const char* n, Vector3&) override { Add(n); }
    void Value(const char* n, Quaternion&) override { Add(n); }
    void Value(const char* n, Color&) override { Add(n); }
    // The value names go in too, in their order and each with a comma, so renaming or moving one
    // is noticed like a renamed field.
    void Enum(const char* n, int&, std::span<const char* const> values) override {
        Add(n);
        names += "(";
        for (const char* v : values)
            names += std::string(v) + ",";
        names += ")";
    }
    void Reference(const char* n, RefBase&, const RefKind&) override { Add(n); }
    void Calls(const char* n, std::vector<PersistentCall>&) override { Add(n); }
    void Asset(const char* n, AssetRefBase&) override { Add(n); }
    void List(const char* n, ListAccess& list) override {
        Add(n);
        // One element shows the fields of the record type.
        size_t size = list.size();
        // A new component's list may be empty and would then show nothing of its record. One
        // element is added for the visit and taken off again, which leaves the list at its old
        // size.
        list.resize(size + 1);
        names += "[";
        list.VisitElement(size, *this);
        names += "]";
        list.resize(size);
    }
    void Struct(const char* n, StructAccess& s) override {
        Add(n);
        names += "{";
        s.VisitFields(*this);
        names += "}";
    }

private:
    // A null name adds nothing. List elements have none, so a list of records reads "points
    // [{position normal }]", with nothing between the two opening brackets.
    void Add(const char* n) {
        if (n)
            names += std::string(n) + " ";
    }
};

std::string NamesOf(const char* type) {
    const ComponentType* t = TypeRegistry::Find(type);
    // A missing type gives a text that matches no expected string, so the test fails with a
    // readable message and does not use a null pointer.
    if (!t)
        return "not registered";
    // The component is made on its own, without a game object or a world, as only its fields are
    // visited.
    std::unique_ptr<Component> c = t->create();
    FieldNames v;
    t->visitFields(*c, v);
    return v.names;
}

}  // namespace

TEST(PathTypes, ScenesNameTheComponentsAndTheirFields) {
    // Has to come before the lookups, which find types by their registered names.
    RegisterPathTypes();
    EXPECT_EQ(NamesOf("SplineComputer"),
              "points [{position normal }]space (World,Local,)linear closed ");
    EXPECT_EQ(NamesOf("Node"),
              "connections [{spline pointIndex }]hasSwitch bridges [{active a b aToBDirection "
              "(Forward,Backward,)bToADirection (Forward,Backward,)}]");
    // A follower lists the tracer's fields first and then its own, so both checks share this part
    // and a change to it shows in both.
    const std::string tracer =
        "spline clipFrom clipTo direction (Forward,Backward,)rotationOffset onNode "
        "onMotionApplied ";
    EXPECT_EQ(NamesOf("SplineTracer"), tracer);
    EXPECT_EQ(NamesOf("SplineFollower"),
              tracer + "follow followSpeed startPosition onEndReached onBeginningReached ");
}
