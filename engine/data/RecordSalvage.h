#pragma once
// Reads what a damaged record file still holds, field by field: every field that reads keeps the
// file's value, and a field that does not (a wrong type, a number out of range, a list too long)
// takes the fallback record's value instead. Text in UTF-16, a record followed by stray bytes or
// wrapped in a one-element array is read as the record it plainly is.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

struct SalvageReport {
    // How the text was read, when not as it stands ("ignored 12 bytes after the record").
    std::vector<std::string> notes;
    // One line per field that took the fallback's value, naming it and what was wrong.
    std::vector<std::string> restored;

    bool clean() const { return notes.empty() && restored.empty(); }
};

// More bad fields than this and the file is taken as damaged as a whole.
inline constexpr int MAX_SALVAGED_FIELDS = 64;

// The deepest nesting of objects and arrays that a record of this shape can hold.
int RecordDepth(StructAccess& defaultRecord);

// Applies `text` to `target` by the overwrite rules, salvaging as above. False, with `error` set
// and `target` unchanged, when nothing can be read as the record: not JSON, nested deeper than the
// record can hold, not an object, or too many bad fields. `scratch` is a default record of the
// same type; `fallback` is only read.
bool SalvageFieldsFromJson(StructAccess& target, StructAccess& scratch, StructAccess& fallback,
                           std::string_view text, SalvageReport& report, std::string& error);

template <class R>
bool SalvageRecordFromJson(R& record, const R& fallback, std::string_view text,
                           SalvageReport& report, std::string& error) {
    R scratch{};
    R fallbackCopy = fallback;  // the field lists take records by non-const reference
    FieldsAccess<R> target(record);
    FieldsAccess<R> check(scratch);
    FieldsAccess<R> from(fallbackCopy);
    return SalvageFieldsFromJson(target, check, from, text, report, error);
}

}  // namespace engine
