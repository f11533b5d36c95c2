// Message boxes drawn by the backend itself: an icon, paragraphs of plain and
// bold runs wrapped to a width, and the buttons of the kind asked for.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "ui/Prompt.h"
#include "ui/fltk/Dialogs.h"
#include "ui/fltk/FltkBackend.h"

namespace ui::fltk {

namespace {

constexpr int Margin = 16, IconSize = 40, TextWidth = 440;
constexpr int ButtonW = 90, ButtonH = 28, ButtonGap = 8, ParagraphGap = 4;

// One word placed for drawing, with its blanks and its font weight.
struct PlacedRun {
    std::string text;
    bool bold;
    int x, y;  // baseline start, relative to the text block
};

void SetFont(bool bold) { fl_font(bold ? FL_HELVETICA_BOLD : FL_HELVETICA, FL_NORMAL_SIZE); }

int Width(const std::string& s, bool bold) {
    SetFont(bold);
    // The width is rounded to the nearest pixel.
    return (int)(fl_width(s.data(), (int)s.size()) + 0.5);
}

// Cuts a run into words, each with the blanks that follow it.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < text.size(); i++) {
        // Newlines and tabs become blanks, so they break no line; each word ends with its blanks.
        char c = text[i] == '\n' || text[i] == '\t' ? ' ' : text[i];
        word += c;
        // A word ends at the last of its blanks: "a  b" gives "a  " and "b".
        if (c == ' ' && (i + 1 == text.size() || text[i + 1] != ' ')) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Lays the paragraphs out in lines no wider than TextWidth (a longer word
// keeps its own line). Returns the runs; size gets the block's extent.
std::vector<PlacedRun> LayOut(const std::vector<Paragraph>& text, int& width, int& height) {
    SetFont(false);
    // ascent turns a line's top into its baseline.
    int lineH = fl_height() + 2, ascent = fl_height() - fl_descent();
    std::vector<PlacedRun> runs;
    int y = 0;
    width = 0;
    for (size_t p = 0; p < text.size(); p++) {
        if (p > 0)
            y += ParagraphGap;
        int x = 0;
        for (const TextRun& run : text[p]) {
            for (const std::string& word : Words(run.text)) {
                int w = Width(word, run.bold);
                // Wrapping happens only when the line already holds a word, so a word wider than
                // TextWidth stays alone. A word's trailing blanks count in its width.
                if (x > 0 && x + w > TextWidth) {
                    x = 0;
                    y += lineH;
                }
                runs.push_back(PlacedRun{word, run.bold, x, y + ascent});
                x += w;
                width = std::max(width, x);
            }
        }
        // Every paragraph ends its last line, so height covers that line.
        y += lineH;
    }
    height = y;
    return runs;
}

class TextBlock : public Fl_Widget {
public:
    TextBlock(int x, int y, int w, int h, std::vector<PlacedRun> runs) : Fl_Widget(x, y, w, h), runs(std::move(runs)) {}
    void draw() override {
        fl_color(FL_FOREGROUND_COLOR);
        for (const PlacedRun& r : runs) {
            SetFont(r.bold);
            fl_draw(r.text.data(), (int)r.text.size(), x() + r.x, y() + r.y);
        }
    }

private:
    std::vector<PlacedRun> runs;
};

class KindIcon : public Fl_Widget {
public:
    KindIcon(int x, int y, MessageKind kind) : Fl_Widget(x, y, IconSize, IconSize), kind(kind) {}
    void draw() override {
        // Exclamation is orange and the others blue; any kind other than Information or
        // Exclamation shows "?".
        Fl_Color fill = kind == MessageKind::Exclamation ? fl_rgb_color(230, 160, 0) : fl_rgb_color(52, 101, 164);
        const char* mark = kind == MessageKind::Information ? "i" : kind == MessageKind::Exclamation ? "!" : "?";
        fl_color(fill);
        fl_pie(x(), y(), w(), h(), 0, 360);
        fl_color(FL_WHITE);
        fl_font(FL_HELVETICA_BOLD, 26);
        fl_draw(mark, x(), y(), w(), h(), FL_ALIGN_CENTER, nullptr, 0);
    }

private:
    MessageKind kind;
};

// A button that Enter presses too while it has the focus.
class BoxButton : public Fl_Button {
public:
    BoxButton(int x, int y, int w, int h, const char* label, int result, int& answer)
        : Fl_Button(x, y, w, h, label), result(result), answer(answer) {
        // Writes the button's result into the shared answer, which MessageBox's loop watches.
        callback([](Fl_Widget* w, void*) {
            BoxButton* b = static_cast<BoxButton*>(w);
            b->answer = b->result;
        });
    }
    int handle(int event) override {
        // Fl_Button reacts to the space bar; Enter is added here, and only for the button that has
        // the focus.
        if (event == FL_KEYBOARD && Fl::focus() == this &&
            (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
            do_callback();
            return 1;
        }
        return Fl_Button::handle(event);
    }

private:
    int result;
    int& answer;
};

struct ButtonSpec {
    const char* label;
    int result;
};

std::vector<ButtonSpec> ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok: return {{"OK", 1}};
    case MessageButtons::YesNo: return {{"Yes", 1}, {"No", 0}};
    // Any other value gives Yes, No and Cancel, with Cancel worth -1.
    default: return {{"Yes", 1}, {"No", 0}, {"Cancel", -1}};
    }
}

}  // namespace

namespace {
std::string programName;
}  // namespace

void SetProgramName(const char* argv0) {
    std::string path = argv0 ? argv0 : "";
    // When there is no '/', rfind gives npos, and npos+1 is 0, so the whole string is kept.
    programName = path.substr(path.rfind('/') + 1);
}

const char* ProgramName() { return programName.c_str(); }

int FltkBackend::MessageBox(MessageKind kind, MessageButtons buttons, const std::vector<Paragraph>& text) {
    int textW, textH;
    std::vector<PlacedRun> runs = LayOut(text, textW, textH);
    std::vector<ButtonSpec> choices = ButtonsOf(buttons);
    // The buttons sit with gaps only between them: three give 3*98-8 = 286 pixels.
    int buttonsW = (int)choices.size() * (ButtonW + ButtonGap) - ButtonGap;
    int textX = Margin + IconSize + Margin;
    // The box is as wide as the wider of the text row and the button row, and at least 320.
    int w = std::max(textX + textW + Margin, Margin + buttonsW + Margin);
    w = std::max(w, 320);
    int bodyH = std::max(IconSize, textH);
    int h = Margin + bodyH + Margin + ButtonH + Margin;
    Point c = DialogCentre();

    Fl_Group::current(nullptr);
    Fl_Double_Window box(c.x - w / 2, c.y - h / 2, w, h, ProgramName());
    // The result when the box is closed without a button: 0 (No) for YesNo, -1 otherwise.
    int answer = buttons == MessageButtons::YesNo ? 0 : -1;
    bool closed = false;
    new KindIcon(Margin, Margin, kind);
    // A block shorter than the icon is centred against it.
    new TextBlock(textX, Margin + std::max(0, (IconSize - textH) / 2), textW, textH, std::move(runs));
    int bx = w - Margin - buttonsW, by = h - Margin - ButtonH;
    std::vector<BoxButton*> buttonWidgets;
    // 99 means no button has been pressed yet.
    int pressed = 99;
    for (const ButtonSpec& choice : choices) {
        buttonWidgets.push_back(new BoxButton(bx, by, ButtonW, ButtonH, choice.label, choice.result, pressed));
        bx += ButtonW + ButtonGap;
    }
    box.end();
    Fl_Group::current(nullptr);
    // The close box and Escape both end here.
    box.callback([](Fl_Widget* w, void* data) { *static_cast<bool*>(data) = true; }, &closed);
    box.set_modal();
    BlockOthers block(&box);
    box.show();
    // The first button takes the focus, so Enter picks it.
    buttonWidgets.front()->take_focus();
    // Waits until a button is pressed, the box is closed, or it is hidden.
    while (pressed == 99 && !closed && box.shown())
        Fl::wait();
    box.hide();
    return pressed != 99 ? pressed : answer;
}

}  // namespace ui::fltk
