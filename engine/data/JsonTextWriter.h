#pragma once
// Writes a field list straight to compact JSON text, without building a JSON tree: the same bytes
// as printing JsonFieldWriter's tree (leaf values go through the same printer, DumpJson), for the
// save that is written every second. Field names are written as they are: they are identifiers.
#include <string>

#include "engine/core/Fields.h"
#include "engine/data/Json.h"

namespace engine {

class JsonTextWriter final : public FieldVisitor {
public:
    std::string Write(StructAccess& s);

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int32_t& v) override;
    void Value(const char* name, float& v) override { Put(name, Json(v)); }
    // JSON numbers here are 32-bit: a double keeps float precision through a file.
    void Value(const char* name, double& v) override { Put(name, Json(float(v))); }
    void Value(const char* name, std::string& v) override { Put(name, Json(v)); }
    void Value(const char* name, Vector2& v) override { Floats(name, {v.x, v.y}); }
    void Value(const char* name, Vector3& v) override { Floats(name, {v.x, v.y, v.z}); }
    void Value(const char* name, Quaternion& v) override { Floats(name, {v.x, v.y, v.z, v.w}); }
    void Value(const char* name, Color& v) override { Floats(name, {v.r, v.g, v.b, v.a}); }
    void Enum(const char* name, int& v, std::span<const char* const> names) override;
    void Reference(const char*, RefBase&, const RefKind&) override {}
    void Calls(const char*, std::vector<PersistentCall>&) override {}
    void Asset(const char*, AssetRefBase&) override {}
    void List(const char* name, ListAccess& list) override;
    void Struct(const char* name, StructAccess& s) override;

private:
    // The separator and key before a value inside the object or list being written.
    void Open(const char* name);
    void Put(const char* name, const Json& value);
    void Floats(const char* name, std::initializer_list<float> values);

    std::string text_;
    bool first_ = true;  // nothing written yet in the open object or list
};

}  // namespace engine
