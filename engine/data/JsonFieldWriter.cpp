/*
 * Builds a JSON tree while a record's field list calls back into the visitor. open_ is the stack
 * of containers being filled, and each value goes into the top one through Put, so every push
 * needs its pop.
 */
#include "engine/data/JsonFieldWriter.h"

namespace engine {

Json JsonFieldWriter::Write(StructAccess& s) {
    Json root = Json::object();
    open_.push_back(&root);
    s.VisitFields(*this);
    open_.pop_back();
    return root;
}

Json& JsonFieldWriter::Put(const char* name, Json value) {
    Json& into = *open_.back();
    if (!name) {
        into.push_back(std::move(value));
        return into.back();
    }
    return into[name] = std::move(value);
}

void JsonFieldWriter::Enum(const char* name, int& v, std::span<const char* const> names) {
    // An index outside the names is written as its number, so the value is not lost: with three
    // names, 1 gives the second name and 5 gives 5.
    if (v >= 0 && size_t(v) < names.size())
        Put(name, names[size_t(v)]);
    else
        Put(name, v);
}

void JsonFieldWriter::List(const char* name, ListAccess& list) {
    // The parent is not written to while the list is open, so the pointer stays good.
    open_.push_back(&Put(name, Json::array()));
    for (size_t i = 0; i < list.size(); ++i)
        list.VisitElement(i, *this);
    open_.pop_back();
}

void JsonFieldWriter::Struct(const char* name, StructAccess& s) {
    open_.push_back(&Put(name, Json::object()));
    s.VisitFields(*this);
    open_.pop_back();
}

}  // namespace engine
