// Text conversions between the model (UTF-8 bytes, possibly invalid) and GTK
// (valid UTF-8, character offsets, Pango markup). No display needed.
#pragma once
#include <string>

#include "ui/Prompt.h"

namespace ui::gtk3 {

// Text Pango can draw: control bytes become blanks, bytes that are not valid
// UTF-8 become U+FFFD, one for each bad byte.
std::string DisplayableText(const std::string& text);
// Text GTK accepts: invalid bytes become U+FFFD, everything else stays.
std::string ValidUtf8(const std::string& text);

// Pango markup of a message-box paragraph: runs escaped, bold runs in <b>.
std::string ParagraphMarkup(const Paragraph& paragraph);

// Offsets in valid UTF-8 text: byte offset to character offset and back (clamped).
int CharOffset(const std::string& text, int byteOffset);
int ByteOffset(const std::string& text, int charOffset);

}  // namespace ui::gtk3
