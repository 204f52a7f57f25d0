#pragma once
// Off-screen and page surfaces: 32-bit pixels 0x00RRGGBB kept in memory, and the
// copies the game makes between them. Both backends share this code, so a frame
// looks the same, bit for bit, in a window and in a headless run.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

using Pixel = std::uint32_t;

// Right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Image {
public:
    Image(int width, int height);  // starts black

    int width() const { return width_; }
    int height() const { return height_; }
    Pixel* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const Pixel* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    Pixel pixel(int x, int y) const { return row(y)[x]; }
    std::vector<Pixel>& pixels() { return pixels_; }
    const std::vector<Pixel>& pixels() const { return pixels_; }

    Pixel colourKey() const { return colourKey_; }
    void setColourKey(Pixel key) { colourKey_ = key; }

    // The two pages of the flip chain trade their pictures.
    void swapPixels(Image& other) { pixels_.swap(other.pixels_); }

private:
    int width_;
    int height_;
    Pixel colourKey_ = 0;
    std::vector<Pixel> pixels_;
};

// Null for sizes outside 1..16384 on either axis or when memory runs out.
std::unique_ptr<Image> makeImage(int width, int height);

// Copies sourceRect of source (the whole source when null) to (x, y) of target,
// leaving out pixels equal to the source's colour key when colourKeyed is set.
// Never clips: a copy whose source rectangle is not wholly inside source, or whose
// destination is not wholly inside target, draws nothing and returns false.
// Null images or empty rectangles also draw nothing.
bool bltFast(Image* target, int x, int y, const Image* source, const Rect* sourceRect, bool colourKeyed);

// Fills the whole image; does nothing for a null image.
void fill(Image* target, Pixel colour);

}  // namespace platform
