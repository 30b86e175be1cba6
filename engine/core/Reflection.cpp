/*
 * Keeps the process-wide list of component types and re-points the references of a copied
 * component. RemapFields walks the component's fields with a visitor that swaps references to
 * template objects for their copies, going down into lists and structs. The remap must hold the
 * pairs of the whole copied tree before this runs, since an object without a pair maps to itself
 * and its reference stays as it was.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Component.h"

namespace engine {
namespace {

std::vector<const ComponentType*>& AllTypes() {
    // Built on first use, so types can register from static initializers in any order.
    static std::vector<const ComponentType*> all;
    return all;
}

// Visits only references; everything else stays as copied.
class RemapVisitor final : public FieldVisitor {
public:
    explicit RemapVisitor(const RefRemap& remap) : remap_(remap) {}
    void Value(const char*, bool&) override {}
    void Value(const char*, int32_t&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, double&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, Vector2&) override {}
    void Value(const char*, Vector3&) override {}
    void Value(const char*, Quaternion&) override {}
    void Value(const char*, Color&) override {}
    void Enum(const char*, int&, std::span<const char* const>) override {}
    void Asset(const char*, AssetRefBase&) override {}
    void Reference(const char*, RefBase& ref, const RefKind& kind) override {
        Object* o = ref.object();
        if (!o)
            return;
        Object* mapped = remap_.Map(o);
        // The cast to Ref<Object> drops the field's own type, so accepts has to check the mapped
        // object first; Ref::get makes no check of its own.
        if (mapped != o && kind.accepts(mapped))
            static_cast<Ref<Object>&>(ref) = Ref<Object>(mapped);
    }
    void Calls(const char*, std::vector<PersistentCall>& calls) override {
        for (PersistentCall& call : calls) {
            Object* mapped = remap_.Map(call.target.get());
            // An empty target maps to null and fails the cast, so it stays empty.
            if (auto* c = dynamic_cast<Component*>(mapped))
                call.target = c;
        }
    }
    void List(const char*, ListAccess& list) override {
        for (size_t i = 0; i < list.size(); ++i)
            list.VisitElement(i, *this);
    }
    void Struct(const char*, StructAccess& s) override { s.VisitFields(*this); }

private:
    const RefRemap& remap_;
};

}  // namespace

void RemapFields(Component& c, const RefRemap& remap) {
    RemapVisitor v(remap);
    c.type().visitFields(c, v);
}

void TypeRegistry::Add(ComponentType* type) {
    AllTypes().push_back(type);
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
    // Searches in order of registration, so of two types with one name the first is returned.
    for (const ComponentType* t : AllTypes())
        if (t->name == name)
            return t;
    return nullptr;
}

size_t TypeRegistry::NewCastTarget() {
    static std::atomic<size_t> last{0};
    return last++;
}

const std::vector<const ComponentType*>& TypeRegistry::All() {
    return AllTypes();
}

}  // namespace engine
