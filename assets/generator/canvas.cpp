// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/text_encoding.h"

namespace assets {

// Gives the generator its drawing surface and small cairo helpers, then flattens what was drawn
// into an opaque Image. Callers paint on the context from cr() and call toImage at the end, which
// reads the premultiplied pixels directly. roundedRect and ellipsePath only append to the current
// path and the gradient helpers only set the source, so the caller still has to fill or stroke,
// while fillCircle and drawText start their own path and paint it. Colour, font and line settings
// stay on the shared context afterwards.
Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Colour lighter(Colour c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Colour darker(Colour c, double t) { return mix(c, {0, 0, 0, c.a}, t); }

// The initialisers run in declaration order, so surface_ has to stay declared before cr_, which is
// created from it.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Image Canvas::toImage(bool keyed, Colour edge) const {
    // Cairo may still hold pending drawing; it must be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(surface_);
    Image image(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const double er = edge.r * 255, eg = edge.g * 255, eb = edge.b * 255;
    for (int y = 0; y < height_; ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        Pixel* out = image.row(y);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t argb = source[x];  // premultiplied
            const int a = static_cast<int>(argb >> 24);
            if (keyed && a < 128) {
                out[x] = Magenta;
                continue;
            }
            // The stored channels are already multiplied by alpha, so only the colour underneath
            // is weighted. For half-covered white (a = 128, channel 128) over an edge channel of
            // 42, the result is 128 + 42 * 127 / 255, rounded to 149.
            const double rest = (255 - a) / 255.0;
            auto channel = [&](int shift, double under) {
                const double v = ((argb >> shift) & 0xFF) + under * rest;
                return static_cast<Pixel>(std::clamp(std::lround(v), 0L, 255L));
            };
            out[x] = (channel(16, er) << 16) | (channel(8, eg) << 8) | channel(0, eb);
        }
    }
    image.setColourKey(Magenta);
    return image;
}

bool nearMagenta(Pixel p) {
    if (p == Magenta) return false;
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r >= 160 && g < 96 && b >= 160;
}

void separateFromKey(Image& image, bool noBlack) {
    for (Pixel& p : image.pixels()) {
        if (nearMagenta(p)) {
            // Green 96 is the first value nearMagenta no longer matches, so 0xF020E0 becomes
            // 0xF060E0 and red and blue stay as they were.
            p = (p & 0xFF00FF) | (96u << 8);  // more green: a clear lilac, not the key
        }
        if (noBlack && p == 0) p = 0x0A0A0A;
    }
}

// Rows and columns that fall outside the target are skipped one by one. Key-coloured pixels are
// copied like the others, so they overwrite what was there.
void paste(Image& target, const Image& source, int x, int y) {
    for (int row = 0; row < source.height(); ++row) {
        if (y + row < 0 || y + row >= target.height()) continue;
        for (int column = 0; column < source.width(); ++column) {
            if (x + column < 0 || x + column >= target.width()) continue;
            target.row(y + row)[x + column] = source.row(row)[column];
        }
    }
}

void setColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap: 20 on a 34 x 33 box
    // is cut to 16.5.
    r = std::min({r, w / 2, h / 2});
    // Starting a sub-path keeps cairo_arc from drawing a line from the previous point. What is
    // already in the path stays and is painted along with it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void fillCircle(cairo_t* cr, double x, double y, double radius, Colour c) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    setColour(cr, c);
    cairo_fill(cr);
}

void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry) {
    // A unit circle is scaled into the ellipse. The scale is undone before the caller strokes, so
    // the pen keeps an even width, while the path itself survives the restore. Neither radius may
    // be zero, because cairo rejects such a scale.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void linearGradient(cairo_t* cr, double x0, double y0, Colour c0, double x1, double y1, Colour c1) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, c1.r, c1.g, c1.b, c1.a);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so this releases only the local one.
    cairo_pattern_destroy(pattern);
}

void radialGradient(cairo_t* cr, double x, double y, double r0, Colour c0, double r1, Colour c1) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(x, y, r0, x, y, r1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, c1.r, c1.g, c1.b, c1.a);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

static void selectFace(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, std::string_view text1252, double size) {
    selectFace(cr, size);
    const std::string utf8 = platform::windows1252ToUtf8(text1252);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    return extents.x_advance;
}

void drawText(cairo_t* cr, std::string_view text1252, double x, double baseline, double size, Colour fill,
              Align align, Colour outline, double outlineWidth) {
    // This call also selects the face and size that cairo_text_path uses below, so it is needed
    // for Align::Left too.
    const double width = textWidth(cr, text1252, size);
    if (align == Align::Centre) x -= width / 2;
    if (align == Align::Right) x -= width;
    const std::string utf8 = platform::windows1252ToUtf8(text1252);
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, utf8.c_str());
    if (outlineWidth > 0) {
        setColour(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The outline goes first and the fill then covers its inner half, so a width of 4 shows
        // about 2 units outside the letters.
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
}

// A xorshift step in which the new state is also the result. Zero would map to zero; seed 0 starts
// from 12345.
unsigned Random::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Works in a million steps, the last being 0.999999, which keeps `high` out of reach. A remainder
// of 250000 between 2 and 4 gives 2.5.
double Random::uniform(double low, double high) { return low + (high - low) * (next() % 1000000) / 1000000.0; }

// For n <= 0 the state does not advance, so the numbers that follow are unaffected.
int Random::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<unsigned>(n)); }

}  // namespace assets
