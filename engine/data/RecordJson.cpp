#include "engine/data/RecordJson.h"

#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonTextWriter.h"

namespace engine {

std::string WriteFieldsJson(StructAccess& record) {
    JsonTextWriter writer;
    return writer.Write(record);
}

bool OverwriteFieldsFromJson(StructAccess& target, StructAccess& scratch, std::string_view text,
                             std::string& error) {
    try {
        Json doc;
        if (!ParseJson(text, doc, error))
            return false;
        if (!doc.is_object()) {
            error = std::string("expected a JSON object, not ") + JsonKindName(doc);
            return false;
        }
        // Same type, so what applies to the scratch record applies to the target.
        JsonFieldReader check(false);
        if (!check.Apply(doc, scratch)) {
            error = check.error();
            return false;
        }
        JsonFieldReader apply(false);
        apply.Apply(doc, target);
        return true;
    } catch (const std::exception& e) {  // out of memory, in practice
        error = e.what();
        return false;
    }
}

}  // namespace engine
