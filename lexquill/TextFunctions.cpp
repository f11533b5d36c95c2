#include "lexquill/TextFunctions.h"

#include "base/Text.h"

std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement) {
    return base::Replace(text, search, replacement);
}

std::string ReplaceAllNoCase(const std::string& text, const std::string& search, const std::string& replacement) {
    if (search.empty())
        return text;
    // Occurrences are sought in the lowered text; origin maps their bounds back
    // to text. Only occurrences that start and end on a character are taken, so a
    // character is never cut even where lowering changes its byte length.
    thread_local std::vector<long> origin;  // reused: its allocation is the costly part for short cells
    const std::string lowered = base::ToLowerMapped(text, origin);
    const std::string needle = base::ToLower(search);
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;  // in text
    size_t from = 0;    // in lowered
    for (;;) {
        size_t hit = lowered.find(needle, from);
        if (hit == std::string::npos)
            break;
        size_t end = hit + needle.size();
        if (origin[hit] < 0 || origin[end] < 0) {
            from = hit + 1;
            continue;
        }
        out.append(text, copied, static_cast<size_t>(origin[hit]) - copied);
        out += replacement;
        copied = static_cast<size_t>(origin[end]);
        from = end;
    }
    out.append(text, copied, std::string::npos);
    if (origin.capacity() > 65536)
        std::vector<long>().swap(origin);  // keep no large buffer after a long text
    return out;
}

namespace {

void EndField(std::string& field, std::vector<std::string>& fields) {
    if (!field.empty() && field.front() == '"' && field.back() == '"')
        field = field.size() == 1 ? std::string() : field.substr(1, field.size() - 2);
    fields.push_back(ReplaceAll(field, "\"\"", "\""));
    field.clear();
}

}  // namespace

std::vector<std::string> SplitCsv(const std::string& line, int separator) {
    std::vector<std::string> fields;
    std::string field;
    bool inside = false;
    for (char c : line) {
        // The byte is compared as a signed value, so a separator of 0x80 or more never matches.
        int value = static_cast<signed char>(c);
        if (c == '\0')
            continue;
        if (c == '"') {
            field.push_back(c);
            inside = !inside;
        } else if (!inside && (value == separator || c == '\n')) {
            EndField(field, fields);
        } else {
            field.push_back(c);
        }
    }
    EndField(field, fields);
    return fields;
}
