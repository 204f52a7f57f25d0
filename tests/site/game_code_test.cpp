// SPDX-License-Identifier: GPL-3.0-or-later
// The other end of the Internet-Code: a real game, played headless to the name
// entry, shows a code; read off the screen, it is taken by the site, and the same
// code with one digit changed is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "http_client.h"
#include "platform/bitmap.h"
#include "platform/text/ttf_text.h"
#include "screens/menu_steps.h"
#include "shell/screen_state.h"
#include "site_process.h"
#include "support/test_support.h"

using namespace site_tests;
using platform::Image;

namespace {

// Where the name entry writes the code, and the height of a line of text.
constexpr int CodeX = 250;
constexpr int CodeY = 290;
constexpr int LineHeight = 16;
constexpr int CodeBandWidth = 120;
constexpr platform::Pixel White = 0xFFFFFF;

// Level 1 played by its solution, then Esc ends the game in level 2 with the
// points of level 1: the highscore screens follow with the name entry.
std::string playLevelOneThenEscape() {
    std::ifstream file(std::string(KNODDEL_SOURCE_DIR) + "/assets/level/solutions/1.keys");
    std::string script, line;
    int lastMs = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        script += line + "\n";
        lastMs = std::stoi(line);
    }
    return script + std::to_string(lastMs + 4000) + " press Escape\n";
}

// The white pixels of the text band at the code's place: 1 where a letter is.
std::vector<bool> whiteBand(const Image& image, int width) {
    std::vector<bool> band;
    for (int y = CodeY; y < CodeY + LineHeight; ++y)
        for (int x = CodeX; x < CodeX + width; ++x) band.push_back(image.pixel(x, y) == White);
    return band;
}

// Reads the number at the code's place the way a player does: digit by digit, each
// the one whose letter pixels, written by the game's own text writer after the
// digits already read, all show white on the screen (the largest such, as an 8
// covers a 3). The whole number must then match the band pixel for pixel.
std::string readCode(const Image& screen) {
    platform::TtfTextWriter writer;
    const std::vector<bool> shown = whiteBand(screen, CodeBandWidth);
    std::string code;
    for (int place = 0; place < 6; ++place) {
        char best = 0;
        int bestCount = 0;
        for (char digit = '0'; digit <= '9'; ++digit) {
            Image written(screen.width(), screen.height());
            writer.draw(&written, CodeX, CodeY, code + digit, true);
            const std::vector<bool> letters = whiteBand(written, CodeBandWidth);
            int count = 0;
            bool fits = true;
            for (std::size_t i = 0; i < letters.size() && fits; ++i) {
                if (letters[i] && !shown[i]) fits = false;
                count += letters[i];
            }
            if (fits && count > bestCount) {
                best = digit;
                bestCount = count;
            }
        }
        if (best == 0) break;
        code += best;
    }
    Image written(screen.width(), screen.height());
    writer.draw(&written, CodeX, CodeY, code, true);
    return whiteBand(written, CodeBandWidth) == shown ? code : std::string();
}

TEST(GameCode, TheCodeOfARealGameIsTakenAndOneChangedDigitIsNot) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    const std::string script = playLevelOneThenEscape();
    std::set<std::string> codes;
    for (int seed = 1; seed <= 4; ++seed) {
        testing_support::TempDir data;
        testing_support::copyBuiltData(data.path());
        const std::string screenshot = (data / "entry.bmp").string();
        const auto run = testing_support::runHeadless(
            {"--run-ms", "30000", "--seed", std::to_string(seed), "--screenshot", screenshot}, script, data.path());
        ASSERT_TRUE(run.dump.is_object()) << run.output;
        ASSERT_EQ(run.dump["screenState"], ScreenHighscores);
        ASSERT_EQ(run.dump["screenStep"], MenuEditName);
        const int score = run.dump["score"];
        ASSERT_GT(score, 0);

        Image screen(800, 600);
        ASSERT_TRUE(platform::loadBitmapInto(screenshot.c_str(), screen));
        const std::string code = readCode(screen);
        ASSERT_EQ(code.size(), 5u) << "seed " << seed << ": no code read off the name entry";
        codes.insert(code);

        const std::string source = "127.0.5." + std::to_string(seed);
        const std::string name = "SPIELER " + std::to_string(seed);
        std::string changed = code;
        changed[seed] = changed[seed] == '9' ? '0' : char(changed[seed] + 1);
        const HttpReply refused = postForm(site.port(), formBody(name, std::to_string(score), changed), source);
        EXPECT_EQ(refused.status, 422) << code << " changed to " << changed;
        const HttpReply taken = postForm(site.port(), formBody(name, std::to_string(score), code), source);
        EXPECT_EQ(taken.status, 201) << "score " << score << " code " << code << "\n" << taken.body;
    }
    EXPECT_GT(codes.size(), 1u) << "every seed showed the same code";
    EXPECT_EQ(site.storedCount(), 4);
}

}  // namespace
