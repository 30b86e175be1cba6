/*
 * Fills a record from a JSON object by letting the record visit its own fields: each visit calls
 * back into Value, Enum, List or Struct, which fetches its JSON through Take. A member absent from
 * the object leaves its field unchanged. The first failure sets failed_, after which Take yields
 * nothing and the rest of the visit passes without effect. Fields written before the failure keep
 * their new values, so a caller that needs all or nothing must discard the record.
 */
#include "engine/data/JsonFieldReader.h"

#include <limits>

namespace engine {

bool JsonFieldReader::Apply(const Json& object, StructAccess& s) {
    if (!object.is_object()) {
        Fail(nullptr, std::string("expected an object, not ") + JsonKindName(object));
        return false;
    }
    ApplyObject(object, s);
    return !failed_;
}

// Each object gets a frame of its own, so a nested struct looks up names in its own members and
// not in its parent's. `used` runs parallel to the members and records which ones a field has
// claimed.
void JsonFieldReader::ApplyObject(const Json& object, StructAccess& s) {
    const Members& members = object.get_ref<const Json::object_t&>();
    frames_.push_back({&members, std::vector<bool>(members.size())});
    s.VisitFields(*this);
    // Must follow the visit, which is what marks the members. After a failure the remaining fields
    // were never looked up, so their members would wrongly count as unknown.
    if (strict_ && !failed_) {
        const Frame& f = frames_.back();
        for (size_t i = 0; i < f.used.size(); ++i)
            if (!f.used[i]) {
                Fail(members[i].first.c_str(), "no such field");
                break;
            }
    }
    frames_.pop_back();
}

const Json* JsonFieldReader::Take(const char* name) {
    if (failed_)
        return nullptr;
    // A null name stands for the current list element. It is handed out once: clearing element_
    // keeps a second unnamed request from reading the same value.
    if (!name) {
        const Json* e = element_;
        element_ = nullptr;
        return e;
    }
    if (frames_.empty())
        return nullptr;
    Frame& f = frames_.back();
    for (size_t i = 0; i < f.object->size(); ++i)
        if ((*f.object)[i].first == name) {
            f.used[i] = true;
            return &(*f.object)[i].second;
        }
    return nullptr;
}

void JsonFieldReader::Fail(const char* name, std::string_view what) {
    // The first error is the cause, so later ones do not replace it.
    if (failed_)
        return;
    failed_ = true;
    errorPath_ = path_;
    if (name)
        errorPath_.push_back(name);
    std::string path;
    for (const std::string& p : path_) {
        // An index joins without a dot: "items", "[2]" and the name "cost" give "items[2].cost".
        if (!path.empty() && p[0] != '[')
            path += '.';
        path += p;
    }
    if (name) {
        if (!path.empty())
            path += '.';
        path += name;
    }
    error_ = path.empty() ? std::string(what) : path + ": " + std::string(what);
}

void JsonFieldReader::Value(const char* name, bool& v) {
    const Json* j = Take(name);
    if (!j)
        return;
    if (!j->is_boolean())
        return Fail(name, std::string("expected true or false, not ") + JsonKindName(*j));
    v = j->get<bool>();
}

bool JsonFieldReader::Int32(const char* name, const Json& j, int32_t& out) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // A float is refused even when its value is whole, so 3.0 is not an integer here. For numbers
    // the message shows the value itself, since "not a number" would mislead.
    if (!j.is_number_integer()) {  // unsigned integers count too
        Fail(name, "expected an integer, not " +
                       (j.is_number() ? DumpJson(j) : std::string(JsonKindName(j))));
        return false;
    }
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would become
    // -1 and seem to fit.
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(hi)
                                       : j.get<int64_t>() >= lo && j.get<int64_t>() <= hi;
    if (!fits) {
        Fail(name, "integer " + DumpJson(j) + " out of range");
        return false;
    }
    out = int32_t(j.get<int64_t>());
    return true;
}

void JsonFieldReader::Value(const char* name, int32_t& v) {
    if (const Json* j = Take(name))
        Int32(name, *j, v);
}

void JsonFieldReader::Value(const char* name, float& v) {
    const Json* j = Take(name);
    if (!j)
        return;
    if (!j->is_number())
        return Fail(name, std::string("expected a number, not ") + JsonKindName(*j));
    v = j->get<float>();
}

void JsonFieldReader::Value(const char* name, double& v) {
    const Json* j = Take(name);
    if (!j)
        return;
    if (!j->is_number())
        return Fail(name, std::string("expected a number, not ") + JsonKindName(*j));
    v = j->get<double>();  // integers exactly, fractions at 32-bit precision
}

void JsonFieldReader::Value(const char* name, std::string& v) {
    const Json* j = Take(name);
    if (!j)
        return;
    if (!j->is_string())
        return Fail(name, std::string("expected a string, not ") + JsonKindName(*j));
    v = j->get_ref<const std::string&>();
}

// Checks the length and every element before writing, so `out` is untouched on failure. The vector
// readers rely on that order: their arrays start uninitialised and are read only when this returns
// true.
bool JsonFieldReader::Numbers(const char* name, const Json& j, float* out, size_t n) {
    bool ok = j.is_array() && j.size() == n;
    for (size_t i = 0; ok && i < n; ++i)
        ok = j[i].is_number();
    if (!ok) {
        Fail(name, "expected an array of " + std::to_string(n) + " numbers");
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = j[i].get<float>();
    return true;
}

void JsonFieldReader::Value(const char* name, Vector2& v) {
    float f[2];
    if (const Json* j = Take(name); j && Numbers(name, *j, f, 2))
        v = {f[0], f[1]};
}

void JsonFieldReader::Value(const char* name, Vector3& v) {
    float f[3];
    if (const Json* j = Take(name); j && Numbers(name, *j, f, 3))
        v = {f[0], f[1], f[2]};
}

void JsonFieldReader::Value(const char* name, Quaternion& v) {
    float f[4];
    if (const Json* j = Take(name); j && Numbers(name, *j, f, 4))
        v = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Value(const char* name, Color& v) {
    const Json* j = Take(name);
    if (!j)
        return;
    if (j->is_string()) {
        if (!Color::FromHex(j->get_ref<const std::string&>().c_str(), v))
            Fail(name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    float f[4] = {0, 0, 0, 1};
    // Three numbers mean an opaque colour: [1, 0, 0] gets alpha 1. Everything else that is not a
    // string goes to the four-number form, whose error also covers wrong types and lengths.
    if (j->is_array() && j->size() == 3) {
        if (Numbers(name, *j, f, 3))
            v = {f[0], f[1], f[2], 1};
    } else if (Numbers(name, *j, f, 4)) {
        v = {f[0], f[1], f[2], f[3]};
    }
}

void JsonFieldReader::Enum(const char* name, int& v, std::span<const char* const> names) {
    const Json* j = Take(name);
    if (!j)
        return;
    // Names map to their position: with the names "Off" and "On", both "On" and 1 give 1. Matching
    // is exact, including case.
    if (j->is_string()) {
        const std::string& s = j->get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i)
            if (s == names[i]) {
                v = int(i);
                return;
            }
        std::string known;
        for (const char* n : names)
            known += std::string(known.empty() ? "" : ", ") + n;
        return Fail(name, "unknown value \"" + s + "\" (expected one of: " + known + ")");
    }
    int32_t i = 0;
    if (!Int32(name, *j, i))
        return;
    // Without a list of names there is nothing to check against, and any 32-bit integer is
    // accepted.
    if (!names.empty() && (i < 0 || size_t(i) >= names.size()))
        return Fail(name, "no value numbered " + std::to_string(i));
    v = i;
}

void JsonFieldReader::List(const char* name, ListAccess& list) {
    const Json* j = Take(name);
    if (!j)
        return;
    if (!j->is_array())
        return Fail(name, std::string("expected an array, not ") + JsonKindName(*j));
    // Tested before the list is resized, so an oversized array leaves the old contents in place.
    if (j->size() > MAX_LIST_SIZE)
        return Fail(name, "more than " + std::to_string(MAX_LIST_SIZE) + " elements");
    // New elements throughout: the list takes the array's length and contents.
    list.resize(0);
    list.resize(j->size());
    // A list inside a list has no name; its index in the outer list is already on the path, giving
    // "grid[1][0]".
    if (name)
        path_.push_back(name);
    for (size_t i = 0; i < j->size() && !failed_; ++i) {
        std::string index(1, '[');  // built by appending: gcc 12 -O3 warns on "[" + s
        index += std::to_string(i);
        index += ']';
        path_.push_back(std::move(index));
        // The element travels through element_ because VisitElement calls back with a null name.
        // It is cleared again afterwards in case the visit did not take it, so that no later
        // unnamed request finds an old element.
        element_ = &(*j)[i];
        list.VisitElement(i, *this);
        element_ = nullptr;
        path_.pop_back();
    }
    if (name)
        path_.pop_back();
}

void JsonFieldReader::Struct(const char* name, StructAccess& s) {
    const Json* j = Take(name);
    if (!j)
        return;
    if (!j->is_object())
        return Fail(name, std::string("expected an object, not ") + JsonKindName(*j));
    if (name)
        path_.push_back(name);
    // The path can be popped even after a failure, because Fail has already copied it into the
    // error.
    ApplyObject(*j, s);
    if (name)
        path_.pop_back();
}

}  // namespace engine
