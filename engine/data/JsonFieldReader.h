#pragma once
// Applies a JSON object to a field list by the overwrite rules: each key present replaces the field
// of that name, a missing key keeps the field's value, an array replaces the whole list (with new
// elements), a nested object is applied to the nested record the same way. A lenient reader ignores
// keys that match no field (records); a strict one rejects them (scene files). The first error
// stops the reader; what it applied until then stays, so callers check on a scratch copy first.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/data/Json.h"

namespace engine {

class JsonFieldReader : public FieldVisitor {
public:
    // Longer lists are refused, so a damaged file cannot ask for an absurd allocation.
    static constexpr size_t MAX_LIST_SIZE = 100000;

    explicit JsonFieldReader(bool strict) : strict_(strict) {}

    // Applies `object` (a JSON object) to the fields of `s`; false on the first error.
    bool Apply(const Json& object, StructAccess& s);
    bool failed() const { return failed_; }
    // "dataLists.stickmanPriceList[2]: expected a number".
    const std::string& error() const { return error_; }
    // The same path as segments: keys, and list positions as "[2]".
    const std::vector<std::string>& errorPath() const { return errorPath_; }

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int32_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vector2& v) override;
    void Value(const char* name, Vector3& v) override;
    void Value(const char* name, Quaternion& v) override;
    void Value(const char* name, Color& v) override;
    void Enum(const char* name, int& v, std::span<const char* const> names) override;
    // References, bindings and assets are no part of a plain record: their keys count as unknown.
    void Reference(const char*, RefBase&, const RefKind&) override {}
    void Calls(const char*, std::vector<PersistentCall>&) override {}
    void Asset(const char*, AssetRefBase&) override {}
    void List(const char* name, ListAccess& list) override;
    void Struct(const char* name, StructAccess& s) override;

protected:
    // The JSON value of field `name` (of the current list element when name is null), or null when
    // the key is missing or an error came before.
    const Json* Take(const char* name);
    // Records the first error, at the path of field `name`.
    void Fail(const char* name, std::string_view what);
    // Checks that `j` is an integer that fits an int32.
    bool Int32(const char* name, const Json& j, int32_t& out);
    // Reads `n` numbers of a JSON array into `out`.
    bool Numbers(const char* name, const Json& j, float* out, size_t n);

private:
    void ApplyObject(const Json& object, StructAccess& s);

    using Members = Json::object_t::Container;  // key order kept, reachable by index
    struct Frame {
        const Members* object;
        std::vector<bool> used;
    };
    bool strict_;
    bool failed_ = false;
    std::string error_;
    std::vector<std::string> errorPath_;
    std::vector<std::string> path_;
    std::vector<Frame> frames_;
    const Json* element_ = nullptr;
};

}  // namespace engine
