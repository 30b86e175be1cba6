#pragma once
// JSON text for plain records (types with a Fields list): the save file's format.
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

// One JSON object, keys in field order, no whitespace; the same record always gives the same bytes.
std::string WriteFieldsJson(StructAccess& record);
// Checks `text` against `scratch` (a default record of the same type), then applies it to `target`
// by the overwrite rules of JsonFieldReader. On any error `target` is left as it was.
bool OverwriteFieldsFromJson(StructAccess& target, StructAccess& scratch, std::string_view text,
                             std::string& error);

template <class R>
std::string WriteRecordJson(R& record) {
    FieldsAccess<R> access(record);
    return WriteFieldsJson(access);
}

// False with `error` naming the key path ("dataLists.stickmanPriceList[2]: expected a number") when
// the text is not JSON, not an object, or holds a value of the wrong type; the record is then
// unchanged. Keys that match no field are ignored. Never throws.
template <class R>
bool OverwriteRecordFromJson(R& record, std::string_view text, std::string& error) {
    R scratch{};
    FieldsAccess<R> target(record);
    FieldsAccess<R> check(scratch);
    return OverwriteFieldsFromJson(target, check, text, error);
}

}  // namespace engine
