// SPDX-License-Identifier: GPL-3.0-or-later
// White letters inside a dark edge: every pixel within two of a letter turns dark, the
// letters stay white, nothing farther away changes, and the page is told where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/text_edge.h"

namespace {

using platform::Image;
using platform::Pixel;
using platform::Rect;

constexpr Pixel White = 0xFFFFFF;
constexpr Pixel Picture = 0xE0E8F0;  // a pale sky, as bright as letters almost

// Draws the letters as the pixels listed, in white, at their place plus (x, y).
class DotWriter : public platform::TextWriter {
public:
    explicit DotWriter(std::vector<std::pair<int, int>> dots) : dots_(std::move(dots)) {}
    void draw(Image* target, int x, int y, std::string_view, bool transparent) override {
        ++draws;
        EXPECT_TRUE(transparent) << "an opaque text would blacken its band";
        for (const auto& [dx, dy] : dots_)
            if (x + dx >= 0 && x + dx < target->width() && y + dy >= 0 && y + dy < target->height())
                target->row(y + dy)[x + dx] = White;
    }
    int draws = 0;

private:
    std::vector<std::pair<int, int>> dots_;
};

Image skyPage(int width, int height) {
    Image image(width, height);
    platform::fill(&image, Picture);
    image.trackChanges();
    image.changes().clear();
    return image;
}

// The picture as rows of characters: '#' letter, 'o' edge, '.' untouched.
std::vector<std::string> rowsOf(const Image& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = image.pixel(x, y);
            row += p == White ? '#' : p == platform::EdgeColour ? 'o' : p == Picture ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(TextEdge, LettersGetAnEdgeTwoPixelsWideAndNothingElseChanges) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> dots;
        int x, y;
        std::vector<std::string> expected;
    } cases[] = {
        {"one dot",
         {{0, 0}},
         4, 3,
         {"..........", "..ooooo...", "..ooooo...", "..oo#oo...", "..ooooo...", "..ooooo...", "..........", ".........."}},
        {"a stroke with a gap the edge closes",
         {{0, 0}, {1, 0}, {4, 0}},
         3, 2,
         {".ooooooooo", ".ooooooooo", ".oo##oo#oo", ".ooooooooo", ".ooooooooo", "..........", "..........", ".........."}},
        {"at the page's corner, cut off there",
         {{0, 0}},
         1, 1,
         {"oooo......", "o#oo......", "oooo......", "oooo......", "..........", "..........", "..........", ".........."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DotWriter writer(c.dots);
        Image target = skyPage(10, 8);
        writer.drawOutlined(&target, c.x, c.y, "x");
        EXPECT_EQ(rowsOf(target), c.expected);
        // The page knows where it changed: at least everywhere it did.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                if (target.pixel(x, y) != Picture) {
                    bool marked = false;
                    for (const Rect& r : target.changes().rects())
                        marked |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    EXPECT_TRUE(marked) << x << ", " << y;
                }
    }
}

TEST(TextEdge, NoLettersNoEdge) {
    DotWriter writer({});
    Image target = skyPage(10, 8);
    writer.drawOutlined(&target, 3, 3, "");
    EXPECT_EQ(rowsOf(target), rowsOf(skyPage(10, 8)));
    EXPECT_TRUE(target.changes().empty());
    EXPECT_EQ(writer.draws, 2) << "the letters once alone, once onto the page";

    const Image letters(10, 8);
    EXPECT_TRUE(platform::drawTextEdge(letters, target).empty());
    const Image otherSize(12, 8);
    EXPECT_TRUE(platform::drawTextEdge(otherSize, target).empty());
    writer.drawOutlined(nullptr, 0, 0, "x");
    EXPECT_EQ(writer.draws, 2) << "nothing drawn for a missing page";
}

}  // namespace
