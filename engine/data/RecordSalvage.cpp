#include "engine/data/RecordSalvage.h"

#include <algorithm>

#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonTextWriter.h"
#include "engine/data/PlainJsonText.h"

namespace engine {
namespace {

// Measures nesting by the field lists: a record or list is one level, a vector or colour array
// one more. A list is measured on one element of its own, made for the purpose and dropped after.
class DepthMeter final : public FieldVisitor {
public:
    int Measure(StructAccess& s) {
        const int outer = depth_;
        depth_ = 1;
        s.VisitFields(*this);
        const int inner = depth_;
        depth_ = outer;
        return inner;
    }

    void Value(const char*, bool&) override {}
    void Value(const char*, int32_t&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, double&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, Vector2&) override { Reach(2); }
    void Value(const char*, Vector3&) override { Reach(2); }
    void Value(const char*, Quaternion&) override { Reach(2); }
    void Value(const char*, Color&) override { Reach(2); }
    void Enum(const char*, int&, std::span<const char* const>) override {}
    void Reference(const char*, RefBase&, const RefKind&) override {}
    void Calls(const char*, std::vector<PersistentCall>&) override {}
    void Asset(const char*, AssetRefBase&) override {}
    void List(const char*, ListAccess& list) override {
        if (list.size() != 0 || nesting_ >= MAX_NESTING)
            return Reach(2);
        ++nesting_;
        list.resize(1);
        const int outer = depth_;
        depth_ = 1;
        list.VisitElement(0, *this);
        const int element = depth_;
        depth_ = outer;
        list.resize(0);
        --nesting_;
        Reach(1 + element);
    }
    void Struct(const char*, StructAccess& s) override {
        if (nesting_ >= MAX_NESTING)
            return Reach(2);
        ++nesting_;
        Reach(1 + Measure(s));
        --nesting_;
    }

private:
    // A record type that holds itself would never end.
    static constexpr int MAX_NESTING = 64;
    // A field of `levels` levels, counted from the record it belongs to.
    void Reach(int levels) { depth_ = std::max(depth_, levels); }

    int depth_ = 1;
    int nesting_ = 0;
};

bool IsIndex(const std::string& segment) {
    return !segment.empty() && segment[0] == '[';
}

size_t IndexOf(const std::string& segment) {
    return size_t(std::stoull(segment.substr(1)));
}

// Gives the field at `path` the fallback's value: the innermost key on the path (an element of a
// list stands for its whole list), or drops the key when the fallback has no such field. False
// when the path names no key.
bool Restore(Json& doc, const Json& fallback, std::vector<std::string> path) {
    while (!path.empty() && IsIndex(path.back()))
        path.pop_back();
    if (path.empty())
        return false;
    Json* node = &doc;
    const Json* from = &fallback;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        if (IsIndex(path[i])) {
            node = &(*node)[IndexOf(path[i])];
            const size_t index = IndexOf(path[i]);
            from = from && from->is_array() && index < from->size() ? &(*from)[index] : nullptr;
        } else {
            node = &(*node)[path[i]];
            from =
                from && from->is_object() && from->contains(path[i]) ? &(*from)[path[i]] : nullptr;
        }
    }
    const std::string& key = path.back();
    if (from && from->is_object() && from->contains(key))
        (*node)[key] = (*from)[key];
    else
        node->erase(key);
    return true;
}

}  // namespace

int RecordDepth(StructAccess& defaultRecord) {
    DepthMeter meter;
    return meter.Measure(defaultRecord);
}

bool SalvageFieldsFromJson(StructAccess& target, StructAccess& scratch, StructAccess& fallback,
                           std::string_view text, SalvageReport& report, std::string& error) {
    try {
        PlainJsonText plain = ReadPlainJson(text);
        Json doc;
        // One level more for an array wrapped around the record.
        if (!ParseJson(plain.text, doc, error, RecordDepth(scratch) + 1))
            return false;
        report.notes = std::move(plain.notes);
        if (doc.is_array() && doc.size() == 1 && doc[0].is_object()) {
            Json record = std::move(doc[0]);
            doc = std::move(record);
            report.notes.push_back("read the record out of the array around it");
        }
        if (!doc.is_object()) {
            error = std::string("expected a JSON object, not ") + JsonKindName(doc);
            return false;
        }
        Json fallbackDoc;
        for (int round = 0;; ++round) {
            JsonFieldReader check(false);
            if (check.Apply(doc, scratch))
                break;
            if (round == 0) {
                JsonTextWriter writer;
                if (!ParseJson(writer.Write(fallback), fallbackDoc, error))
                    return false;
            }
            if (round == MAX_SALVAGED_FIELDS) {
                error = "more than " + std::to_string(MAX_SALVAGED_FIELDS) +
                        " damaged fields, the last " + check.error();
                return false;
            }
            if (!Restore(doc, fallbackDoc, check.errorPath())) {
                error = check.error();
                return false;
            }
            report.restored.push_back(check.error());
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
