/*
 * Converts model text, which is UTF-8 bytes that may be invalid, into text GTK and Pango accept,
 * and maps offsets between bytes and characters. MapUtf8 walks the text in valid stretches found
 * by g_utf8_validate and hands each valid character to a callback. It substitutes for each bad
 * byte on its own. DisplayableText and ValidUtf8 differ only in that callback. ParagraphMarkup
 * builds on ValidUtf8, and the offset functions expect text that has already been made valid.
 */
#include "ui/gtk3/GtkText.h"

#include <glib.h>

namespace ui::gtk3 {

namespace {

constexpr const char* replacementChar = "\xEF\xBF\xBD";

// Copies text, passing each valid character to put and each invalid byte as U+FFFD.
template <class Put>
std::string MapUtf8(const std::string& text, Put put) {
    std::string out;
    out.reserve(text.size());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* validEnd = nullptr;
        // validEnd stops at the first invalid byte or NUL, so one pass copies the whole valid
        // prefix. For "a\xFFb", 'a' is put, \xFF is replaced, and the next pass copies "b".
        g_utf8_validate(p, end - p, &validEnd);
        for (const char* q = p; q < validEnd; q = g_utf8_next_char(q))
            put(out, q, g_utf8_next_char(q));
        p = validEnd;
        if (p < end) {  // an invalid byte, or an embedded NUL
            // With an explicit length g_utf8_validate treats NUL as invalid, so NUL is caught here
            // and becomes a blank.
            out += *p == '\0' ? " " : replacementChar;
            ++p;
        }
    }
    return out;
}

}  // namespace

std::string DisplayableText(const std::string& text) {
    return MapUtf8(text, [](std::string& out, const char* b, const char* e) {
        unsigned char c = (unsigned char)*b;
        // Only one-byte characters are tested, so multi-byte characters always pass through
        // unchanged.
        if (e - b == 1 && (c < 0x20 || c == 0x7F))
            out += ' ';
        else
            out.append(b, e);
    });
}

std::string ValidUtf8(const std::string& text) {
    // Already valid text is returned as is, without the per-character copy.
    if (g_utf8_validate(text.data(), (gssize)text.size(), nullptr))
        return text;
    return MapUtf8(text, [](std::string& out, const char* b, const char* e) { out.append(b, e); });
}

std::string ParagraphMarkup(const Paragraph& paragraph) {
    std::string markup;
    for (const TextRun& run : paragraph) {
        std::string valid = ValidUtf8(run.text);
        // g_markup_escape_text returns a new allocation, freed with g_free once appended.
        gchar* escaped = g_markup_escape_text(valid.c_str(), (gssize)valid.size());
        if (run.bold)
            markup += "<b>";
        markup += escaped;
        if (run.bold)
            markup += "</b>";
        g_free(escaped);
    }
    return markup;
}

int CharOffset(const std::string& text, int byteOffset) {
    if (byteOffset <= 0)
        return 0;
    // Clamped into 0..size: for "aé" (3 bytes), a byteOffset of 9 becomes 3, giving 2 characters.
    if (byteOffset > (int)text.size())
        byteOffset = (int)text.size();
    return (int)g_utf8_pointer_to_offset(text.data(), text.data() + byteOffset);
}

int ByteOffset(const std::string& text, int charOffset) {
    const char* p = text.data();
    const char* end = p + text.size();
    // Stops at the end, so for "aé" a charOffset of 5 gives 3; a negative charOffset gives 0.
    for (int i = 0; i < charOffset && p < end; ++i)
        p = g_utf8_next_char(p);
    return (int)((p < end ? p : end) - text.data());
}

}  // namespace ui::gtk3
