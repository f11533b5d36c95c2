#include "lexquill/Images.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

const char* const kNames[] = {
#define LEXQUILL_IMAGE_NAME(name) #name,
    LEXQUILL_IMAGE_NAMES(LEXQUILL_IMAGE_NAME)
#undef LEXQUILL_IMAGE_NAME
};

struct Rgb {
    float r, g, b;
};
constexpr Rgb RGB(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// A shape is a test "is this point inside?" in design units.
using Shape = std::function<bool(float x, float y)>;

// A small anti-aliased painter: shapes are filled with the coverage found by
// 4 x 4 samples per pixel and laid over what is already there. Drawings use a
// design grid of `units` x `units` that is scaled to the picture's size.
class Sketch {
public:
    Sketch(int size, float units) : size(size), scale(units / size), px(size * size) {}

    void Fill(const Shape& inside, Rgb c, float alpha = 1.0f) {
        constexpr int kSamples = 4;
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; sy++)
                    for (int sx = 0; sx < kSamples; sx++)
                        hits += inside((x + (sx + 0.5f) / kSamples) * scale, (y + (sy + 0.5f) / kSamples) * scale);
                if (hits)
                    Over(px[y * size + x], c, alpha * hits / (kSamples * kSamples));
            }
    }

    ui::Image ToImage() const {
        ui::Image img;
        img.cx = img.cy = size;
        img.pixels.reserve(px.size());
        for (const Pixel& p : px) {
            auto channel = [&](float v) { return (uint32_t)std::lround(std::clamp(v / p.a, 0.0f, 1.0f) * 255); };
            if (p.a <= 0) {
                img.pixels.push_back(0);
                continue;
            }
            uint32_t a = (uint32_t)std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255);
            img.pixels.push_back(a << 24 | channel(p.r) << 16 | channel(p.g) << 8 | channel(p.b));
        }
        return img;
    }

private:
    struct Pixel {
        float r = 0, g = 0, b = 0, a = 0;  // premultiplied
    };
    static void Over(Pixel& p, Rgb c, float a) {
        p.r = c.r * a + p.r * (1 - a);
        p.g = c.g * a + p.g * (1 - a);
        p.b = c.b * a + p.b * (1 - a);
        p.a = a + p.a * (1 - a);
    }

    int size;
    float scale;
    std::vector<Pixel> px;
};

// [SECTION] Shapes

Shape Disc(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(float cx, float cy, float inner, float outer) {
    return [=](float x, float y) {
        float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}

Shape RoundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        if (x < x0 || x > x1 || y < y0 || y > y1)
            return false;
        float dx = std::max({x0 + r - x, 0.0f, x - (x1 - r)});
        float dy = std::max({y0 + r - y, 0.0f, y - (y1 - r)});
        return dx * dx + dy * dy <= r * r;
    };
}

// A stroke from (x0, y0) to (x1, y1) with round ends.
Shape Line(float x0, float y0, float x1, float y1, float width) {
    return [=](float x, float y) {
        float vx = x1 - x0, vy = y1 - y0;
        float t = std::clamp(((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        float dx = x - (x0 + t * vx), dy = y - (y0 + t * vy);
        return dx * dx + dy * dy <= width * width / 4;
    };
}

Shape Polyline(std::vector<float> xy, float width) {
    std::vector<Shape> parts;
    for (size_t i = 0; i + 3 < xy.size(); i += 2)
        parts.push_back(Line(xy[i], xy[i + 1], xy[i + 2], xy[i + 3], width));
    return [=](float x, float y) {
        return std::any_of(parts.begin(), parts.end(), [&](const Shape& s) { return s(x, y); });
    };
}

// A shape laid along the axis from (x0, y0) to (x1, y1): a point belongs to it
// when its signed distance d from the axis lies within [-left(t), right(t)],
// t being its position along the axis from 0 to 1.
Shape AlongAxis(float x0, float y0, float x1, float y1, std::function<float(float)> left,
                std::function<float(float)> right) {
    float vx = x1 - x0, vy = y1 - y0, len = std::sqrt(vx * vx + vy * vy);
    return [=](float x, float y) {
        float t = ((x - x0) * vx + (y - y0) * vy) / (len * len);
        if (t < 0 || t > 1)
            return false;
        float d = ((x - x0) * vy - (y - y0) * vx) / len;
        return d >= -left(t) && d <= right(t);
    };
}

// [SECTION] Pictures

const Rgb kInk = RGB(44, 62, 80);
const Rgb kBlue = RGB(41, 128, 185);
const Rgb kGreen = RGB(39, 174, 96);
const Rgb kPaper = RGB(252, 252, 250);

// The program's icon: a page holding two columns of text lines, with a quill.
ui::Image ProgramIcon(int size) {
    Sketch s(size, 128);
    s.Fill(RoundRect(16, 12, 100, 122, 8), RGB(0, 0, 0), 0.18f);  // shadow
    s.Fill(RoundRect(12, 8, 96, 118, 8), kInk);
    s.Fill(RoundRect(15, 11, 93, 115, 6), kPaper);
    s.Fill(RoundRect(15, 11, 93, 30, 6), kBlue);
    s.Fill(RoundRect(15, 22, 93, 30, 0), kBlue);
    s.Fill(Line(54, 36, 54, 108, 2), RGB(189, 195, 199));
    const float rows[] = {42, 55, 68, 81, 94, 104};
    const float masterEnd[] = {46, 40, 47, 36, 44, 38};
    const float translationEnd[] = {84, 78, 86, 72, 82, 76};
    for (int i = 0; i < 6; i++) {
        s.Fill(Line(24, rows[i], masterEnd[i], rows[i], 5), RGB(127, 140, 141));
        s.Fill(Line(62, rows[i], translationEnd[i], rows[i], 5), kGreen);
    }
    // The quill: a vane along a shaft that ends in a dark nib.
    const float tipX = 70, tipY = 118, endX = 124, endY = 10;
    auto vane = [](float wide) {
        return [wide](float t) {
            if (t < 0.22f)
                return -1.0f;
            float u = (t - 0.22f) / 0.78f;
            return wide * std::pow(std::sin(3.14159f * std::pow(u, 0.8f)), 0.7f);
        };
    };
    s.Fill(AlongAxis(tipX, tipY, endX, endY, vane(13), vane(8)), RGB(243, 156, 18));
    s.Fill(AlongAxis(tipX, tipY, endX, endY, vane(7), vane(4)), RGB(248, 196, 113));
    s.Fill(Line(tipX + (endX - tipX) * 0.16f, tipY + (endY - tipY) * 0.16f, endX, endY, 2.2f), RGB(160, 82, 45));
    auto nib = [](float t) { return t <= 0.2f ? 4.0f * t / 0.2f : -1.0f; };
    s.Fill(AlongAxis(tipX, tipY, endX, endY, nib, nib), kInk);
    return s.ToImage();
}

void DrawMagnifier(Sketch& s, float cx, float cy, float r) {
    s.Fill(Disc(cx, cy, r), RGB(174, 214, 241), 0.85f);
    s.Fill(Line(cx + r * 0.75f, cy + r * 0.75f, cx + r * 1.75f, cy + r * 1.75f, r * 0.5f), RGB(120, 66, 18));
    s.Fill(Ring(cx, cy, r * 0.72f, r), kInk);
    s.Fill(Line(cx - r * 0.35f, cy - r * 0.3f, cx - r * 0.05f, cy - r * 0.45f, r * 0.16f), RGB(255, 255, 255), 0.9f);
}

ui::Image Magnifier(int size) {
    Sketch s(size, 24);
    DrawMagnifier(s, 9.5f, 9.5f, 7);
    return s.ToImage();
}

// A magnifier with a green plus: opens the search filter.
ui::Image SearchOpen(int size) {
    Sketch s(size, 24);
    DrawMagnifier(s, 10, 11, 6.2f);
    s.Fill(Disc(18.5f, 5.5f, 5), RGB(255, 255, 255));
    s.Fill(Disc(18.5f, 5.5f, 4.3f), kGreen);
    s.Fill(Line(16, 5.5f, 21, 5.5f, 1.6f), RGB(255, 255, 255));
    s.Fill(Line(18.5f, 3, 18.5f, 8, 1.6f), RGB(255, 255, 255));
    return s.ToImage();
}

// Two chevrons pointing right: closes the search filter to the right.
ui::Image ArrowsRight(int size) {
    Sketch s(size, 24);
    s.Fill(Polyline({4.5f, 5, 11, 12, 4.5f, 19}, 3), kBlue);
    s.Fill(Polyline({12, 5, 18.5f, 12, 12, 19}, 3), kBlue);
    return s.ToImage();
}

// The picture of every image that nothing shows: a small page.
ui::Image Generic(int size) {
    Sketch s(size, 16);
    s.Fill(RoundRect(2.5f, 1.5f, 13.5f, 14.5f, 1.5f), RGB(127, 140, 141));
    s.Fill(RoundRect(3.5f, 2.5f, 12.5f, 13.5f, 1), kPaper);
    for (float y : {5.5f, 8.0f, 10.5f})
        s.Fill(Line(5, y, 11, y, 1), RGB(149, 165, 166));
    return s.ToImage();
}

std::vector<ui::Image> DrawAll() {
    std::vector<ui::Image> images(Images::COUNT);
    for (int i = 0; i < Images::COUNT; i++) {
        switch (i) {
        case Images::I_icon: images[i] = ProgramIcon(128); break;
        case Images::I_icon64: images[i] = ProgramIcon(64); break;
        case Images::I_icon32: images[i] = ProgramIcon(32); break;
        case Images::I_search: images[i] = Magnifier(24); break;
        case Images::I_find_replace_24: images[i] = Magnifier(24); break;
        case Images::I_find_replace_16: images[i] = Magnifier(16); break;
        case Images::I_searchopen_24: images[i] = SearchOpen(24); break;
        case Images::I_arrowsright_24: images[i] = ArrowsRight(24); break;
        default:
            // Nothing shows these; they share one picture.
            if (i > 0 && !images[0].IsEmpty()) {
                images[i] = images[0];
                break;
            }
            images[i] = Generic(16);
        }
    }
    return images;
}

}  // namespace

const char* Images::GetName(int i) { return i >= 0 && i < COUNT ? kNames[i] : ""; }

int Images::Find(const std::string& name) {
    for (int i = 0; i < COUNT; i++)
        if (name == kNames[i])
            return i;
    return -1;
}

const ui::Image& Images::Get(int i) {
    static const std::vector<ui::Image> images = DrawAll();  // thread-safe one-time initialisation
    static const ui::Image none;
    return i >= 0 && i < COUNT ? images[i] : none;
}
