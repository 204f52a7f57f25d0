// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzz targets' seed corpora: one folder of small, valid (and a few
// nearly valid) files per target, made by the same writers the bad-input tests use,
// plus the game's own level files.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "badinput/sample_files.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends and high bytes as given, and truncation lets a second run replace
// the first run's files. A stream that failed to open fails the write too, so the one test covers
// both and ends the whole program with status 1.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        std::exit(1);
    }
}

// Each table row becomes one file. BMP rows are padded to four bytes, and several widths here need
// it: 7 pixels at 24 bits are 21 bytes, stored as 24, and 9 pixels at 1 bit take 2 bytes, stored
// as 4.
void writeBitmaps(const fs::path& dir) {
    using samples::BitmapCoding;
    struct Variant {
        const char* name;
        int width, height, bitCount;
        BitmapCoding coding;
        bool topDown;
        // Bytes in the BMP info header: 12 for the old core header, 40 for the common one, 124 for
        // version 5.
        std::uint32_t infoSize;
        bool absoluteRuns;
    };
    const Variant variants[] = {
        {"mono.bmp", 9, 4, 1, BitmapCoding::Rgb, false, 40, false},
        {"nibbles.bmp", 5, 3, 4, BitmapCoding::Rgb, false, 40, false},
        {"palette.bmp", 7, 5, 8, BitmapCoding::Rgb, false, 40, false},
        {"palette_topdown.bmp", 7, 5, 8, BitmapCoding::Rgb, true, 40, false},
        {"core.bmp", 6, 4, 8, BitmapCoding::Rgb, false, 12, false},
        {"rgb555.bmp", 5, 3, 16, BitmapCoding::Rgb, false, 40, false},
        {"rgb565.bmp", 5, 3, 16, BitmapCoding::Bitfields, false, 40, false},
        {"rgb24.bmp", 7, 5, 24, BitmapCoding::Rgb, false, 40, false},
        {"rgb24_topdown.bmp", 7, 5, 24, BitmapCoding::Rgb, true, 40, false},
        {"rgb32.bmp", 4, 4, 32, BitmapCoding::Rgb, false, 40, false},
        {"rgb32_v5.bmp", 4, 4, 32, BitmapCoding::Bitfields, false, 124, false},
        {"rle8.bmp", 12, 5, 8, BitmapCoding::Rle8, false, 40, false},
        {"rle8_absolute.bmp", 12, 5, 8, BitmapCoding::Rle8, false, 40, true},
        {"rle4.bmp", 12, 5, 4, BitmapCoding::Rle4, false, 40, false},
        {"rle4_absolute.bmp", 13, 5, 4, BitmapCoding::Rle4, false, 40, true},
    };
    for (const Variant& v : variants) {
        samples::BitmapSample sample = samples::makeBitmapSample(v.width, v.height, v.bitCount, v.coding);
        // makeBitmapSample takes only size, depth and coding, so the rest is set here, before
        // bitmapFile turns the sample into bytes.
        sample.topDown = v.topDown;
        sample.infoSize = v.infoSize;
        sample.absoluteRuns = v.absoluteRuns;
        writeFile(dir / v.name, samples::bitmapFile(sample));
    }
}

// Works like writeBitmaps, one file per table row. mono8.wav has 41 one-byte frames, an odd data
// length, for which RIFF asks a pad byte; empty.wav has no frames at all.
void writeWaves(const fs::path& dir) {
    struct Variant {
        const char* name;
        int channels, rate, bits, frames;
        bool extensible, extraChunks;
    };
    const Variant variants[] = {
        {"mono16.wav", 1, 22050, 16, 40, false, false},
        {"stereo16.wav", 2, 44100, 16, 30, false, false},
        {"mono8.wav", 1, 11025, 8, 41, false, false},
        {"stereo8_chunks.wav", 2, 8000, 8, 9, false, true},
        {"extensible.wav", 2, 48000, 16, 12, true, false},
        {"empty.wav", 1, 22050, 16, 0, false, false},
    };
    for (const Variant& v : variants) {
        samples::WaveSample sample = samples::makeWaveSample(v.channels, v.rate, v.bits, v.frames);
        sample.extensible = v.extensible;
        sample.extraChunks = v.extraChunks;
        writeFile(dir / v.name, samples::waveFile(sample));
    }
}

// The game's levels are copied first, so a hand-made file of the same name replaces the copy. If
// gameLevels is not a directory, the copying is skipped without a message and the hand-made levels
// are still written.
void writeLevels(const fs::path& dir, const fs::path& gameLevels) {
    if (fs::is_directory(gameLevels)) {
        for (const auto& entry : fs::directory_iterator(gameLevels)) {
            // The extension must match exactly, so ".DAT" is passed over. Without
            // overwrite_existing, copy_file would throw on a second run into the same folder.
            if (entry.path().extension() == ".dat") fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
    }
    // A small level of every stone kind, and its ball in each corner of the field.
    const std::vector<std::string> rows = {
        "==================", "=0000000000000000=", "=0123456789:;<>00=", "=0000000000000000=",
        "=0000500060007000=", "=0000000000000000=", "=0>00000000000>00=",
    };
    writeFile(dir / "kinds.dat", samples::levelFile(90, 4, 20, 60, 0, rows));
    writeFile(dir / "corner.dat", samples::levelFile(90, 1, 6, 6, 3, rows));
    writeFile(dir / "outside.dat", samples::levelFile(90, 1, 120, 120, 1, rows));
    // Short rows ended early, the way the reader allows.
    writeFile(dir / "short_rows.dat", std::string("Z\x02\x10\x30\x01") + "=~=~\n1 2~" + std::string(40, '~'));
    writeFile(dir / "crlf.dat", std::string("Z\x01\x10\x30\x00") + "= = = = = = = = = = = = = = = = = =\r\n");
}

void writeHighscores(const fs::path& dir) {
    writeFile(dir / "empty_table.dat", samples::highscoreFile({}));
    // The \xC4 escape ends at the S, which is no hex digit, so that name holds one byte above 127
    // between C and SAR.
    writeFile(dir / "full_table.dat", samples::highscoreFile({{"ANNA                       ", 5120},
                                                               {"BERT                       ", 2300},
                                                               {"C\xC4SAR", 990},
                                                               {"D", 10},
                                                               {"", 0}}));
    // A score below zero, and a name of 31 characters, more than the 27 places the name entry
    // writes.
    writeFile(dir / "negative.dat", samples::highscoreFile({{"MINUS", -5}, {"LONG NAME WITHOUT END 123456789", 7}}));
    std::string unterminated = samples::highscoreFile({{"X", 1}});
    // Leaves no zero among the first 32 bytes. The index is not checked, so highscoreFile must
    // return at least that many. fuzz_highscore.cpp traps if a name read back has no terminator.
    for (int i = 0; i < 32; ++i) unterminated[i] = 'Q';
    writeFile(dir / "unterminated.dat", unterminated);
    writeFile(dir / "short.dat", samples::highscoreFile({{"KURZ", 40}}).substr(0, 50));
}

}  // namespace

// The folders are made before the writers run, since an ofstream creates no directories. Existing
// folders are accepted, so the same output can be filled again.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_corpus OUTPUT_DIR LEVEL_DIR\n";
        return 2;
    }
    const fs::path out = argv[1];
    for (const char* target : {"bitmap", "wave", "level", "highscore"}) fs::create_directories(out / "seeds" / target);
    // The corpora the runs grow; libFuzzer wants them to exist.
    for (const char* target : {"bitmap", "wave", "level", "level_play", "highscore"}) {
        fs::create_directories(out / "grown" / target);
    }
    fs::create_directories(out / "artifacts");
    writeBitmaps(out / "seeds" / "bitmap");
    writeWaves(out / "seeds" / "wave");
    writeLevels(out / "seeds" / "level", argv[2]);
    writeHighscores(out / "seeds" / "highscore");
    return 0;
}
