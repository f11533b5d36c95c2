/*
 * Draws, and places clicks in, an Fl_Input whose text is too long for Fl_Input's own layout.
 * IsLongInputText decides when that is the case. LongInputView keeps each byte's pixel edge for
 * the last text and font it measured. Draw uses those edges to scroll the caret into view, to cut
 * out only the visible characters, and to paint the selection and caret. PositionAt maps a window
 * x back to a byte offset. Both call Measure first, which also sets the font that fl_width,
 * fl_height and fl_draw then use.
 */
#include "ui/fltk/LongInput.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/Utf8.h"
#include "ui/fltk/FltkText.h"

namespace ui::fltk {

namespace {

// Fl_Input's buffer less the room it keeps at its end; a control byte takes two.
constexpr int InputBufferRoom = 1000;

struct TextFrame {
    int x, y, w, h;
};

// The inner rectangle where the text goes, with the box's borders taken off each side.
TextFrame FrameOf(const Fl_Input& input) {
    Fl_Boxtype b = input.box();
    return {input.x() + Fl::box_dx(b), input.y() + Fl::box_dy(b), input.w() - Fl::box_dw(b), input.h() - Fl::box_dh(b)};
}

}  // namespace

bool IsLongInputText(const Fl_Input& input) {
    const char* value = input.value();
    // expanded counts each control byte twice. Below half the room, even an all-control text
    // cannot reach it, so it returns early.
    int n = input.size(), expanded = n;
    if (n < InputBufferRoom / 2)
        return false;
    // The count stops once the room is reached. For example, 600 bytes with 400 control bytes give
    // exactly 1000, so the text is long.
    for (int i = 0; i < n && expanded < InputBufferRoom; ++i)
        if ((unsigned char)value[i] < 0x20 || value[i] == 0x7F)
            ++expanded;
    return expanded >= InputBufferRoom;
}

void LongInputView::Measure(const Fl_Input& input) {
    fl_font(input.textfont(), input.textsize());
    // A click and the redraw after it, or a scroll, find the text as it was:
    // it is measured again only when it or its font changed.
    const std::string_view value(input.value(), static_cast<size_t>(input.size()));
    // A click, the redraw after it, or a scroll measures nothing again while the text, font and
    // size are unchanged.
    if (!edges.empty() && value == text && input.textfont() == font && input.textsize() == fontSize)
        return;
    text.assign(value);
    font = input.textfont();
    fontSize = input.textsize();
    // There is one edge per byte plus one for the end, so edges.back() is the text's whole width.
    edges.assign(text.size() + 1, 0);
    double x = 0;
    for (size_t i = 0; i < text.size();) {
        size_t next = base::Utf8NextCharStart(text, i);
        // Each character is measured as it will be drawn. A two-byte character at offset 3 gives
        // edges[3] and edges[4] the same left x.
        std::string shown = TextForDrawing(text.substr(i, next - i));
        std::fill(edges.begin() + (long)i, edges.begin() + (long)next, (int)std::lround(x));
        // The sum is kept as a double and rounded per edge, so rounding errors do not pile up
        // along a long text.
        x += fl_width(shown.data(), (int)shown.size());
        i = next;
    }
    edges.back() = (int)std::lround(x);
}

void LongInputView::Draw(const Fl_Input& input) {
    TextFrame f = FrameOf(input);
    fl_draw_box(input.box(), input.x(), input.y(), input.w(), input.h(), input.color());
    Measure(input);
    int size = (int)text.size();
    int pos = std::clamp(input.position(), 0, size), mark = std::clamp(input.mark(), 0, size);
    int height = fl_height(), threshold = height / 2;
    int caret = edges[pos], total = edges.back();
    // The caret stays at least half a line height inside either side. On the right, xscroll is
    // capped at total+4-f.w so it never scrolls past the end. With f.w 100, threshold 7 and caret
    // 150 at xscroll 0, xscroll becomes min(57, total-96).
    if (caret > xscroll + f.w - threshold)
        xscroll = std::min(caret + threshold - f.w, total + 4 - f.w);
    else if (caret < xscroll + threshold)
        xscroll = caret - threshold;
    xscroll = std::max(xscroll, 0);

    int origin = f.x + 1 - xscroll, top = f.y + (f.h - height) / 2;
    int baseline = top + height - fl_descent();
    // Only the characters in view go to the font code: X coordinates are 16-bit.
    int from = (int)base::Utf8CharStart(text, std::lower_bound(edges.begin(), edges.end(), xscroll) - edges.begin());
    from = (int)base::Utf8CharStart(text, std::max(0, from - 1));
    int to = (int)(std::upper_bound(edges.begin(), edges.end(), xscroll + f.w) - edges.begin());
    // Ends after the character holding the first edge beyond the right side.
    to = (int)base::Utf8NextCharStart(text, std::min(to, size));
    std::string shown = TextForDrawing(text.substr(from, to - from));
    int shownX = origin + edges[from];

    bool focused = Fl::focus() == &input;
    // The selection is painted only while the input has the focus.
    int low = focused ? std::min(pos, mark) : 0, high = focused ? std::max(pos, mark) : 0;
    fl_push_clip(f.x, f.y, f.w, f.h);
    fl_color(input.active_r() ? input.textcolor() : fl_inactive(input.textcolor()));
    fl_draw(shown.data(), (int)shown.size(), shownX, baseline);
    if (low < high) {
        int x1 = std::max(origin + edges[low], f.x - 1), x2 = std::min(origin + edges[high], f.x + f.w + 1);
        if (x1 < x2) {
            fl_color(input.selection_color());
            fl_rectf(x1, top, x2 - x1, height);
            // The text is drawn again in a contrasting colour, clipped to the selection band.
            fl_push_clip(x1, f.y, x2 - x1, f.h);
            fl_color(fl_contrast(input.textcolor(), input.selection_color()));
            fl_draw(shown.data(), (int)shown.size(), shownX, baseline);
            fl_pop_clip();
        }
    } else if (focused) {
        int x = origin + caret;
        fl_color(input.cursor_color());
        if (input.readonly())
            fl_line(x - 2, top + height - 1, x + 1, top + height - 4, x + 4, top + height - 1);
        else
            fl_rectf(x, top, 2, height);
    }
    fl_pop_clip();
    if (focused)
        fl_set_spot(input.textfont(), input.textsize(), origin + caret, baseline, f.w, f.h, input.window());
}

int LongInputView::PositionAt(const Fl_Input& input, int x) {
    Measure(input);
    int at = x - (FrameOf(input).x + 1 - xscroll);
    int best = 0;
    // Walks the character starts and keeps the nearest edge. Since edges only grow, it stops at
    // the first one past at. With edges 0, 8, 16 and at 11, it returns 1.
    for (size_t i = 0; i <= text.size(); i = base::Utf8NextCharStart(text, i)) {
        if (std::abs(edges[i] - at) < std::abs(edges[best] - at))
            best = (int)i;
        if (i == text.size() || edges[i] > at)
            break;
    }
    return best;
}

}  // namespace ui::fltk
