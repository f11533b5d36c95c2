// A canvas that records what is painted on it, for the grid's tests and benchmarks.
#pragma once
#include <string>
#include <vector>

#include "ui/Canvas.h"

class TestCanvas : public ui::Canvas {
public:
    struct Text {
        int x, y;
        std::string text;
        ui::Color color;
    };
    struct Fill {
        ui::Rect r;
        ui::Color color;
    };
    std::vector<Text> texts;
    std::vector<Fill> fills;
    std::vector<ui::Rect> focusRects;
    int lines = 0;

    void FillRect(const ui::Rect& r, ui::Color c) override { fills.push_back({r, c}); }
    void DrawLine(int, int, int, int, ui::Color) override { ++lines; }
    void DrawText(int x, int y, const std::string& text, ui::Color c, const ui::Rect&) override {
        texts.push_back({x, y, text, c});
    }
    int GetFontHeight() override { return 16; }
    void DrawFocusRect(const ui::Rect& r) override { focusRects.push_back(r); }

    // Forgets what was painted (keeping the memory, for benchmarks).
    void Clear() {
        texts.clear();
        fills.clear();
        focusRects.clear();
        lines = 0;
    }
    bool IsBlank() const { return texts.empty() && fills.empty() && focusRects.empty() && lines == 0; }
    const Text* FindText(const std::string& s) const {
        for (const Text& t : texts)
            if (t.text == s)
                return &t;
        return nullptr;
    }
    // The colour filled last into exactly this rectangle; black when none was.
    ui::Color LastFill(const ui::Rect& r) const {
        ui::Color last{0, 0, 0};
        for (const Fill& f : fills)
            if (f.r == r)
                last = f.color;
        return last;
    }
};
