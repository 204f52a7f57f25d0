// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/text_encoding.h"
#include "support/test_support.h"

TEST(TextEncoding, WindowsCodePageToUtf8AndUtf16) {
    // Each row holds one text three times: as code page bytes, as UTF-8 and as UTF-16. Some
    // literals are split in two because a hex escape takes in every hex digit that follows;
    // "\xE4che" in one piece would read the c and e as part of the number.
    const struct {
        const char* in;
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"Knoddel", "Knoddel", u"Knoddel"},
        {"M\xFChle Lauka", "M\xC3\xBChle Lauka", u"M\u00FChle Lauka"},
        {"Oberfl\xE4" "che", "Oberfl\xC3\xA4" "che", u"Oberfl\u00E4che"},
        {"Stra\xDF" "e \xC4\xD6\xDC", "Stra\xC3\x9F" "e \xC3\x84\xC3\x96\xC3\x9C", u"Stra\u00DFe \u00C4\u00D6\u00DC"},
        {"\x80", "\xE2\x82\xAC", u"\u20AC"},   // euro sign
        {"\x84\x93", "\xE2\x80\x9E\xE2\x80\x9C", u"\u201E\u201C"},  // German quotes
        {"\x9F", "\xC5\xB8", u"\u0178"},
        {"\x81", "\xC2\x81", u"\u0081"},       // unassigned: the control character of that number
        {"\xFF", "\xC3\xBF", u"\u00FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::windows1252ToUtf8(c.in), c.utf8) << c.in;
        EXPECT_EQ(platform::windows1252ToUtf16(c.in), c.utf16) << c.in;
    }
    // The length is passed explicitly because a zero byte is an ordinary character here; built
    // from the bare literal, the text would end after the a.
    EXPECT_EQ(platform::windows1252ToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(platform::windows1252ToUtf16(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(Files, BackslashIsTheFolderSeparator) {
    EXPECT_EQ(platform::nativePath("level\\level1.dat"), "level/level1.dat");
    EXPECT_EQ(platform::nativePath("bilder/a.bmp"), "bilder/a.bmp");
    testing_support::TempDir dir;
    dir.write("level/level3.dat", "abc");
    // The last separator is added by hand as a backslash, so openFile() and readWholeFile() must
    // each translate the path themselves to find the file.
    const std::string gamePath = (dir.path() / "level").string() + "\\level3.dat";
    std::FILE* file = platform::openFile(gamePath.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    std::string contents;
    ASSERT_TRUE(platform::readWholeFile(gamePath.c_str(), contents));
    EXPECT_EQ(contents, "abc");
}

TEST(Files, ReadWholeFileKeepsToItsLimit) {
    testing_support::TempDir dir;
    dir.write("big", std::string(100, 'x'));
    // Old contents are put in first to show that a refused read empties the string instead of
    // leaving stale text behind.
    std::string contents = "old";
    // The limit is inclusive: 100 bytes are refused at 99 and accepted at 100.
    EXPECT_FALSE(platform::readWholeFile((dir / "big").c_str(), contents, 99));
    EXPECT_TRUE(contents.empty());
    EXPECT_TRUE(platform::readWholeFile((dir / "big").c_str(), contents, 100));
    EXPECT_EQ(contents.size(), 100u);
    EXPECT_FALSE(platform::readWholeFile((dir / "missing").c_str(), contents));
}

TEST(Files, ReplaceFileSwapsInTheNewBytes) {
    testing_support::TempDir dir;
    dir.write("his.dat", "old scores");
    const std::string path = (dir / "his.dat").string();
    // The new contents are longer than the 10 old bytes and share none of them, so a partial write
    // or a mixture of both would not compare equal.
    const std::string fresh(180, '\x07');
    ASSERT_TRUE(platform::replaceFile(path.c_str(), fresh.data(), fresh.size()));
    std::string contents;
    ASSERT_TRUE(platform::readWholeFile(path.c_str(), contents));
    EXPECT_EQ(contents, fresh);
    // Nothing is left beside it.
    int entries = 0;
    // The target must be the directory's only entry; a helper file left over from the replacement
    // would raise the count to 2.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}
