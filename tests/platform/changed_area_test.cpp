// SPDX-License-Identifier: GPL-3.0-or-later
// Where a page changed: few rectangles, merged as they come, the whole page past a
// handful or past half of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/changed_area.h"

using platform::ChangedArea;
using platform::Rect;

namespace {

// Feeds rectangles to a ChangedArea for an 800 by 600 page and checks which ones it keeps. Each
// entry of the table becomes a test of its own with a fresh area; a last test covers marking the
// whole page, adding one area to another and starting again after clear().
struct AreaCase {
    const char* name;
    std::vector<Rect> added;
    std::vector<Rect> expected;  // in any order
    bool everything;
};

// Right and bottom lie just outside a rectangle, so {0, 0, 10, 10} and {10, 0, 20, 10} share an
// edge but no pixel, and still merge. 800 x 301 is 240,800 of 480,000 pixels, past half; 800 x 300
// is exactly half. A rectangle whose right is left of its left side counts as empty.
const AreaCase areaCases[] = {
    {"one rectangle stays as it is", {{10, 20, 31, 41}}, {{10, 20, 31, 41}}, false},
    {"apart they stay apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, {{0, 0, 10, 10}, {50, 50, 60, 60}}, false},
    {"overlapping ones merge", {{0, 0, 21, 21}, {3, 3, 24, 24}}, {{0, 0, 24, 24}}, false},
    {"touching ones merge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}, false},
    {"a bridge merges all three", {{0, 0, 10, 10}, {40, 0, 50, 10}, {5, 5, 45, 8}}, {{0, 0, 50, 10}}, false},
    {"a rectangle inside another adds nothing", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}, false},
    {"clipped to the page", {{-5, -5, 10, 10}, {790, 590, 900, 700}}, {{0, 0, 10, 10}, {790, 590, 800, 600}}, false},
    {"empty and outside add nothing", {{10, 10, 10, 20}, {900, 0, 950, 10}, {5, 8, 2, 9}}, {}, false},
    {"past half the page: everything", {{0, 0, 800, 301}}, {{0, 0, 800, 600}}, true},
    {"exactly half the page is still pieces", {{0, 0, 800, 300}}, {{0, 0, 800, 300}}, false},
    {"past a handful: everything",
     {{0, 0, 2, 2}, {10, 0, 12, 2}, {20, 0, 22, 2}, {30, 0, 32, 2}, {40, 0, 42, 2}, {50, 0, 52, 2}, {60, 0, 62, 2},
      {70, 0, 72, 2}, {80, 0, 82, 2}},
     {{0, 0, 800, 600}},
     true},
};

class ChangedAreaCases : public testing::TestWithParam<AreaCase> {};

TEST_P(ChangedAreaCases, KeepsFewRectanglesCoveringAllThatWasAdded) {
    const AreaCase& test = GetParam();
    ChangedArea area(800, 600);
    for (const Rect& rect : test.added) area.add(rect);
    EXPECT_EQ(area.everything(), test.everything);
    EXPECT_EQ(area.empty(), test.expected.empty());
    std::vector<Rect> rects(area.rects().begin(), area.rects().end());
    // With equal sizes and no rectangle listed twice in a case, finding each expected one below
    // proves that nothing else was kept.
    ASSERT_EQ(rects.size(), test.expected.size());
    for (const Rect& rect : test.expected) {
        EXPECT_NE(std::find(rects.begin(), rects.end(), rect), rects.end())
            << rect.left << "," << rect.top << " - " << rect.right << "," << rect.bottom;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedAreaCases, testing::ValuesIn(areaCases),
                         [](const testing::TestParamInfo<AreaCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // GoogleTest accepts letters, digits and underscores in these
                                 // names. The cast is needed because isalnum is undefined for
                                 // negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(ChangedArea, EverythingAbsorbsMoreAndClearEmpties) {
    ChangedArea area(800, 600);
    area.addEverything();
    area.add(Rect{1, 1, 5, 5});
    ASSERT_EQ(area.rects().size(), 1u);
    EXPECT_EQ(area.rects()[0], (Rect{0, 0, 800, 600}));

    ChangedArea other(800, 600);
    other.add(Rect{5, 5, 9, 9});
    // Adding an area that covers the whole page passes that state on, and the small rectangle held
    // so far disappears into it.
    other.add(area);
    EXPECT_TRUE(other.everything());

    other.clear();
    EXPECT_TRUE(other.empty());
    // clear() must also drop the whole-page state; otherwise the next rectangle would be swallowed
    // and the page would stay fully changed.
    EXPECT_FALSE(other.everything());
    other.add(Rect{5, 5, 9, 9});
    EXPECT_EQ(other.rects().size(), 1u);
}

}  // namespace
