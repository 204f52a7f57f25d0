// SPDX-License-Identifier: GPL-3.0-or-later
// The generator itself: it draws the same data every time, quickly enough for every
// clean build, and refuses a bad command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data_files.h"
#include "support/test_support.h"
#include "support/needed_tools.h"

namespace asset_tests {
namespace {

namespace fs = std::filesystem;

fs::path generator() { return testing_support::builtData().parent_path() / "assets" / "knoddel_assets"; }

int run(const std::string& arguments) {
    const std::string command = "'" + generator().string() + "' " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// How long the generator takes is printed by the build, not bounded here.
TEST(Generator, DrawsTheSameDataAgain) {
    KNODDEL_NEEDS(fs::exists(generator()), "the asset generator at " << generator());
    testing_support::TempDir dir;
    ASSERT_EQ(run("--data '" + dir.path().string() + "'"), 0);
    int files = 0;
    for (const char* sub : {"bilder", "media"})
        for (const auto& item : fs::directory_iterator(dir.path() / sub)) {
            ++files;
            const fs::path built = testing_support::builtData() / sub / item.path().filename();
            EXPECT_EQ(readBytes(item.path()), readBytes(built)) << item.path().filename();
        }
    EXPECT_EQ(readBytes(dir.path() / "icon.bmp"), readBytes(testing_support::builtData() / "icon.bmp"));
    EXPECT_EQ(files, 38 + 12);  // pictures and sounds
}

TEST(Generator, RefusesABadCommandLine) {
    KNODDEL_NEEDS(fs::exists(generator()), "the asset generator at " << generator());
    EXPECT_NE(run(""), 0);
    EXPECT_NE(run("--paint somewhere"), 0);
}

}  // namespace
}  // namespace asset_tests
