// Small value types shared by the model and the backends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

struct Point {
    int x = 0, y = 0;
};

struct Size {
    int cx = 0, cy = 0;
    bool operator==(const Size& o) const { return cx == o.cx && cy == o.cy; }
};

struct Rect {
    int x = 0, y = 0, cx = 0, cy = 0;  // left, top, width, height
    int Right() const { return x + cx; }
    int Bottom() const { return y + cy; }
    bool Contains(int px, int py) const { return px >= x && px < x + cx && py >= y && py < y + cy; }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && cx == o.cx && cy == o.cy; }
};

struct Color {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

// An ARGB picture (premultiplied alpha is not used: plain 0xAARRGGBB per pixel).
struct Image {
    int cx = 0, cy = 0;
    std::vector<uint32_t> pixels;
    bool IsEmpty() const { return cx == 0 || cy == 0; }
};

}  // namespace ui
