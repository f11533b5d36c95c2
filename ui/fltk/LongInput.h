// FLTK 1.3's Fl_Input lays its text out in a buffer of 1,024 bytes: of a longer
// text it neither draws nor lets the mouse reach the rest, and it draws the
// caret in the wrong place. An entry holding such a text is drawn, and a click
// in it placed, by this view instead; typing and the keys work on the text as
// Fl_Input keeps it. GTK's entry has no such limit: the GTK3 backend needs no
// counterpart.
#pragma once
#include <FL/Fl_Input.H>

#include <string>
#include <vector>

namespace ui::fltk {

// True when Fl_Input cannot lay the input's text out whole.
bool IsLongInputText(const Fl_Input& input);

class LongInputView {
public:
    // Draws the box, the text, the selection and the caret, scrolled as Fl_Input
    // scrolls: with room after the caret, never past the end of the text.
    void Draw(const Fl_Input& input);
    // The byte offset of the character edge nearest to the window's x.
    int PositionAt(const Fl_Input& input, int x);
    // Where the scroll starts when a text becomes long (Fl_Input's own).
    void SetScroll(int x) { xscroll = x; }

private:
    // The text's character edges in pixels from its start, by byte offset (a
    // byte inside a character holds its character's left edge). Sets the font.
    void Measure(const Fl_Input& input);
    std::string text;  // as last measured, in font at fontSize
    Fl_Font font = FL_HELVETICA;
    Fl_Fontsize fontSize = 0;
    std::vector<int> edges;
    int xscroll = 0;
};

}  // namespace ui::fltk
