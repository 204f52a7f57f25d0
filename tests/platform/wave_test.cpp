// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/wave.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as RIFF files store their numbers. The casts drop everything above 16
// bits.
void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Takes exactly four characters of id, so a shorter one must be filled up with blanks, as in "fmt
// ". The size field leaves out the pad byte: a body of 5 bytes is announced as 5 but takes up 8 +
// 5 + 1 = 14 bytes.
void chunk(Bytes& out, const char* id, const Bytes& body) {
    out.insert(out.end(), id, id + 4);
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}
// Builds the 16-byte body of a PCM format chunk. The byte rate and the frame size are derived from
// the other values, so they agree with them: 2 channels at 22050 Hz and 16 bits give 88200 bytes a
// second and 4 bytes a frame.
Bytes format(int tag, int channels, int rate, int bits) {
    Bytes body;
    put16(body, tag);
    put16(body, channels);
    put32(body, rate);
    put32(body, rate * channels * bits / 8);
    put16(body, channels * bits / 8);
    put16(body, bits);
    return body;
}
// The outer size counts the four letters of WAVE and the chunks, but not the 8 bytes in front of
// them.
Bytes riff(const Bytes& chunks) {
    Bytes out = {'R', 'I', 'F', 'F'};
    put32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}
bool parse(const Bytes& file, platform::WaveData& out) { return platform::parseWave(file.data(), file.size(), out); }

}  // namespace

TEST(Wave, SixteenBitStereoAfterAnUnknownChunk) {
    Bytes chunks;
    chunk(chunks, "LIST", {'I', 'N', 'F', 'O', 'x'});  // odd length: padded
    chunk(chunks, "fmt ", format(1, 2, 22050, 16));
    Bytes samples;
    // The cast keeps the two's complement bits: -1000 becomes 0xFC18 and is stored as 18 FC.
    for (int v : {1000, -1000, 32767, -32768}) put16(samples, static_cast<std::uint16_t>(v));
    chunk(chunks, "data", samples);
    platform::WaveData wave;
    ASSERT_TRUE(parse(riff(chunks), wave));
    EXPECT_EQ(wave.channels, 2);
    EXPECT_EQ(wave.sampleRate, 22050);
    EXPECT_EQ(wave.bitsPerSample, 16);
    EXPECT_EQ(wave.samples, (std::vector<std::int16_t>{1000, -1000, 32767, -32768}));
}

TEST(Wave, EightBitMonoIsWidenedAroundTheMiddle) {
    Bytes chunks;
    chunk(chunks, "fmt ", format(1, 1, 8000, 8));
    // Eight-bit samples are unsigned with silence at 128, so each becomes (value - 128) * 256. The
    // five bytes are followed by a pad byte, which must not turn into a sixth sample.
    chunk(chunks, "data", {128, 255, 0, 129, 127});
    platform::WaveData wave;
    ASSERT_TRUE(parse(riff(chunks), wave));
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.samples, (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, 256, -256}));
}

TEST(Wave, DataBeforeFormatAndAMissingLastPad) {
    Bytes chunks;
    // The samples come before the format that explains them, so the parser cannot convert them as
    // it meets them.
    chunk(chunks, "data", {1, 0, 2, 0});
    chunk(chunks, "fmt ", format(1, 1, 44100, 16));
    Bytes file = riff(chunks);
    Bytes odd;
    chunk(odd, "junk", {7});
    odd.pop_back();  // the pad byte of the last chunk is missing
    // The chunk is added after riff() worked out the outer size, so that size does not cover it;
    // the file must be accepted all the same.
    file.insert(file.end(), odd.begin(), odd.end());
    platform::WaveData wave;
    ASSERT_TRUE(parse(file, wave));
    EXPECT_EQ(wave.samples, (std::vector<std::int16_t>{1, 2}));
}

TEST(Wave, RefusesBrokenOrForeignFiles) {
    auto valid = [](const Bytes& formatBody, const Bytes& data) {
        Bytes chunks;
        chunk(chunks, "fmt ", formatBody);
        chunk(chunks, "data", data);
        return riff(chunks);
    };
    // This file must parse, or the refusals below would prove nothing about the one thing each
    // case breaks.
    const Bytes good = valid(format(1, 1, 22050, 16), Bytes(64, 3));
    platform::WaveData check;
    ASSERT_TRUE(parse(good, check));

    struct Case {
        std::string name;
        Bytes file;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated data", Bytes(good.begin(), good.end() - 10)});
    // Twenty bytes end right after the header of the format chunk, with none of its body there.
    cases.push_back({"truncated header", Bytes(good.begin(), good.begin() + 20)});
    cases.push_back({"empty", {}});
    {
        Bytes file = good;
        std::memcpy(file.data() + 8, "AVI ", 4);
        cases.push_back({"RIFF but not WAVE", file});
    }
    {
        Bytes file = good;
        std::memcpy(file.data(), "RIFX", 4);
        cases.push_back({"not RIFF", file});
    }
    // The data of this case and the next four is a whole number of frames, for example 12 bytes
    // for one frame of six 16-bit channels, so only the format fields give a reason to refuse.
    cases.push_back({"compressed format", valid(format(2, 1, 22050, 16), Bytes(8, 0))});
    cases.push_back({"float samples", valid(format(3, 1, 22050, 32), Bytes(8, 0))});
    cases.push_back({"24 bit", valid(format(1, 1, 22050, 24), Bytes(6, 0))});
    cases.push_back({"six channels", valid(format(1, 6, 22050, 16), Bytes(12, 0))});
    cases.push_back({"no sample rate", valid(format(1, 1, 0, 16), Bytes(4, 0))});
    cases.push_back({"short format chunk", valid(Bytes(10, 1), Bytes(4, 0))});
    {
        Bytes chunks;
        chunk(chunks, "fmt ", format(1, 1, 22050, 16));
        cases.push_back({"no data chunk", riff(chunks)});
    }
    {
        Bytes chunks;
        chunk(chunks, "data", Bytes(4, 0));
        cases.push_back({"no format chunk", riff(chunks)});
    }
    for (const Case& c : cases) {
        platform::WaveData wave;
        // No valid file here has 9 channels, so the number reveals any write to the result.
        wave.channels = 9;
        EXPECT_FALSE(parse(c.file, wave)) << c.name;
        EXPECT_EQ(wave.channels, 9) << c.name << ": a refused file must leave the result alone";
    }
    // Every cut through the data chunk's header or body is a cut-off file.
    for (std::size_t size = 0; size < good.size(); ++size) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        platform::WaveData wave;
        EXPECT_FALSE(parse(cut, wave)) << "cut at " << size;
    }
}

TEST(Wave, CorruptedFilesParseSafely) {
    Bytes chunks;
    chunk(chunks, "LIST", {'a', 'b', 'c'});
    chunk(chunks, "fmt ", format(1, 2, 22050, 16));
    chunk(chunks, "data", Bytes(40, 0x11));
    const Bytes seed = riff(chunks);
    // The fixed start value gives the same files on every run, so a failing round can be repeated.
    std::uint32_t random = 99;
    auto next = [&random] {
        random = random * 1103515245u + 12345u;
        // The low bits of such a generator repeat after very few steps, so they are shifted out
        // before the callers take remainders.
        return random >> 8;
    };
    int parsed = 0;
    for (int round = 0; round < 5000; ++round) {
        Bytes file = seed;
        const int flips = 1 + static_cast<int>(next() % 3);
        for (int i = 0; i < flips; ++i) file[next() % file.size()] = static_cast<std::uint8_t>(next());
        // About a quarter of the rounds also cut the file; the remainder makes it shorter than
        // before, possibly empty.
        if (next() % 4 == 0) file.resize(next() % file.size());
        platform::WaveData wave;
        // Refusing a damaged file is a fine outcome; the checks below bind only the files that
        // were accepted.
        if (!parse(file, wave)) continue;
        ++parsed;
        ASSERT_TRUE(wave.channels == 1 || wave.channels == 2);
        ASSERT_TRUE(wave.bitsPerSample == 8 || wave.bitsPerSample == 16);
        ASSERT_GT(wave.sampleRate, 0);
        ASSERT_EQ(wave.samples.size() % wave.channels, 0u);
        // Measured in their width in the file, the samples cannot take more bytes than the file
        // has, however large a damaged size field claims the data to be.
        ASSERT_LE(wave.samples.size() * (wave.bitsPerSample / 8), file.size());
    }
    // Without this, a parser that refused everything would pass the loop unchecked.
    EXPECT_GT(parsed, 0);
}
