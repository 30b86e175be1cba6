/*
 * Appends a field list to one string while the fields are visited. Each value starts with Open,
 * which writes the comma and the key, and first_ tells it whether a comma is due. All nesting
 * levels share that one flag, so a nested bracket sets it to true when it opens and to false once
 * it has closed.
 */
#include "engine/data/JsonTextWriter.h"

#include <charconv>

namespace engine {

std::string JsonTextWriter::Write(StructAccess& s) {
    // The previous Write moved the string out, which leaves its content unspecified, so it is
    // cleared before reuse.
    text_.clear();
    text_ += '{';
    first_ = true;
    s.VisitFields(*this);
    text_ += '}';
    return std::move(text_);
}

void JsonTextWriter::Open(const char* name) {
    if (!first_)
        text_ += ',';
    first_ = false;
    if (name) {
        text_ += '"';
        text_ += name;
        text_ += "\":";
    }
}

// Booleans and integers print as the library prints them; written here, as the library's public
// printing makes a printer for every value.
void JsonTextWriter::Value(const char* name, bool& v) {
    Open(name);
    text_ += v ? "true" : "false";
}

void JsonTextWriter::Value(const char* name, int32_t& v) {
    Open(name);
    // The longest int32, -2147483648, takes 11 characters, so to_chars cannot run out of room.
    char digits[12];
    text_.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

void JsonTextWriter::Put(const char* name, const Json& value) {
    Open(name);
    text_ += DumpJson(value);
}

void JsonTextWriter::Floats(const char* name, std::initializer_list<float> values) {
    Open(name);
    text_ += '[';
    first_ = true;
    for (float v : values)
        Put(nullptr, Json(v));
    text_ += ']';
    // The closed array is itself a value of its parent, so whatever follows there needs a comma.
    first_ = false;
}

void JsonTextWriter::Enum(const char* name, int& v, std::span<const char* const> names) {
    if (v >= 0 && size_t(v) < names.size())
        Put(name, Json(names[size_t(v)]));
    else
        Put(name, Json(v));
}

void JsonTextWriter::List(const char* name, ListAccess& list) {
    Open(name);
    text_ += '[';
    first_ = true;
    for (size_t i = 0; i < list.size(); ++i)
        list.VisitElement(i, *this);
    text_ += ']';
    first_ = false;
}

void JsonTextWriter::Struct(const char* name, StructAccess& s) {
    Open(name);
    text_ += '{';
    first_ = true;
    s.VisitFields(*this);
    text_ += '}';
    first_ = false;
}

}  // namespace engine
