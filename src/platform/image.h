// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Off-screen and page surfaces: 32-bit pixels 0x00RRGGBB kept in memory, and the
// copies the game makes between them. Both backends share this code, so a frame
// looks the same, bit for bit, in a window and in a headless run.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/changed_area.h"

namespace platform {

using Pixel = std::uint32_t;

// No picture is wider or higher than this: a larger size is a damaged file or a fault.
constexpr int MaxImageSide = 16384;

class Image {
public:
    Image(int width, int height);  // starts black

    int width() const { return width_; }
    int height() const { return height_; }
    // Writing through these counts as a change of the whole picture: whoever writes
    // pixels by hand cannot forget to say where.
    Pixel* row(int y) {
        markAllChanged();
        return unmarkedRow(y);
    }
    std::vector<Pixel>& pixels() {
        markAllChanged();
        return pixels_;
    }
    const Pixel* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::vector<Pixel>& pixels() const { return pixels_; }
    Pixel pixel(int x, int y) const { return row(y)[x]; }
    // For drawing code that marks the rectangle it writes itself.
    Pixel* unmarkedRow(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    Pixel colourKey() const { return colourKey_; }
    void setColourKey(Pixel key) {
        colourKey_ = key;
        version_ = nextVersion();
    }

    // A page of the flip chain keeps account of where it may differ from what the
    // screen shows; other pictures do not.
    void trackChanges();
    bool tracksChanges() const { return tracksChanges_; }
    void markChanged(const Rect& rect) {
        version_ = nextVersion();
        if (!tracksChanges_) return;
        changes_.add(rect);
        lastCopy_.since.add(rect);
    }
    void markAllChanged() {
        version_ = nextVersion();
        if (!tracksChanges_) return;
        changes_.addEverything();
        lastCopy_.since.addEverything();
    }
    ChangedArea& changes() { return changes_; }
    const ChangedArea& changes() const { return changes_; }
    // Names this picture's content: every change gives a new one, and no two pictures
    // with different content share one (a copied picture keeps it with its pixels).
    std::uint64_t version() const { return version_; }

    // The two pages of the flip chain trade their pictures, and with them the account
    // of where each changed.
    void swapPixels(Image& other) {
        pixels_.swap(other.pixels_);
        std::swap(changes_, other.changes_);
        std::swap(version_, other.version_);
        std::swap(lastCopy_, other.lastCopy_);
    }

    // The last large copy onto a page, and where the page changed since. The same copy
    // again needs doing only there: a copy made twice gives what it gave once.
    struct LastCopy {
        std::uint64_t sourceVersion = 0;  // 0: none
        Rect from{};
        int x = 0;
        int y = 0;
        bool colourKeyed = false;
        ChangedArea since;
    };
    LastCopy& lastCopy() { return lastCopy_; }

private:
    static std::uint64_t nextVersion();

    int width_;
    int height_;
    Pixel colourKey_ = 0;
    bool tracksChanges_ = false;
    std::uint64_t version_;
    ChangedArea changes_;
    LastCopy lastCopy_;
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
