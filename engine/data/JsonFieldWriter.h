#pragma once
// Writes a field list as a JSON object, keys in field order. Integers stay integers, floats print
// in shortest round-trip form (150.0f as 150.0), enums by name. References, bindings and assets are
// no part of a plain record and are left out; the scene dump writes them.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/data/Json.h"

namespace engine {

class JsonFieldWriter : public FieldVisitor {
public:
    Json Write(StructAccess& s);

    void Value(const char* name, bool& v) override { Put(name, v); }
    void Value(const char* name, int32_t& v) override { Put(name, v); }
    void Value(const char* name, float& v) override { Put(name, v); }
    // JSON numbers here are 32-bit: a double keeps float precision through a file.
    void Value(const char* name, double& v) override { Put(name, float(v)); }
    void Value(const char* name, std::string& v) override { Put(name, v); }
    void Value(const char* name, Vector2& v) override { Put(name, Json::array({v.x, v.y})); }
    void Value(const char* name, Vector3& v) override { Put(name, Json::array({v.x, v.y, v.z})); }
    void Value(const char* name, Quaternion& v) override {
        Put(name, Json::array({v.x, v.y, v.z, v.w}));
    }
    void Value(const char* name, Color& v) override {
        Put(name, Json::array({v.r, v.g, v.b, v.a}));
    }
    void Enum(const char* name, int& v, std::span<const char* const> names) override;
    void Reference(const char*, RefBase&, const RefKind&) override {}
    void Calls(const char*, std::vector<PersistentCall>&) override {}
    void Asset(const char*, AssetRefBase&) override {}
    void List(const char* name, ListAccess& list) override;
    void Struct(const char* name, StructAccess& s) override;

protected:
    // Adds `value` under `name` to the object being written, or to the list when name is null.
    Json& Put(const char* name, Json value);

private:
    std::vector<Json*> open_;
};

}  // namespace engine
