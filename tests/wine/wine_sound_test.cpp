// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows game's sound under wine, heard at the device: wine plays through ALSA,
// whose file plugin (set up here with ALSA_CONFIG_PATH) writes the stream into a named
// pipe that this test reads at the pace of a sound card. The game's DirectSound output
// then meets a device that takes its samples in real time, as a card would, and the
// stream shows what a player hears: the logos' music without gaps, the menu's music
// once the menu shows, a stone's clear over the game's music, silence after the quit.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "levels/level_support.h"
#include "window/screen_checks.h"
#include "window/sound_checks.h"
#include "wine/wine_support.h"
#include "support/needed_tools.h"

namespace fs = std::filesystem;
using namespace wine_support;
using namespace window_support;

namespace {

constexpr std::size_t Tenth = 4410;  // samples of the stream once brought to 44.1 kHz
constexpr const char* AlsaConfiguration = "/usr/share/alsa/alsa.conf";

// Stands in for the sound card: reads the pipe at the byte rate the stream's WAVE
// header names and keeps everything in a file.
class PacedDevice {
public:
    PacedDevice(const fs::path& pipe, const fs::path& file) : pipe_(pipe), file_(file) {
        ready_ = ::mkfifo(pipe.c_str(), 0600) == 0;
        if (ready_) thread_ = std::thread([this] { run(); });
    }
    ~PacedDevice() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    PacedDevice(const PacedDevice&) = delete;
    PacedDevice& operator=(const PacedDevice&) = delete;

    bool ready() const { return ready_; }
    // How far the device has played, in samples at 44.1 kHz.
    std::size_t played() const {
        const std::size_t bytes = bytes_;
        if (bytes <= 44 || frameBytes_ == 0) return 0;
        return static_cast<std::size_t>(static_cast<double>((bytes - 44) / frameBytes_) * 44100 / rate_);
    }

private:
    void run() {
        const int pipe = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
        if (pipe < 0) return;
        std::ofstream out(file_, std::ios::binary);
        std::string header;
        double byteRate = 0;
        std::chrono::steady_clock::time_point start;
        char buffer[8192];
        while (!stop_) {
            pollfd wait{pipe, POLLIN, 0};
            ::poll(&wait, 1, 20);
            if (!(wait.revents & POLLIN)) {
                if (wait.revents & POLLHUP) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            // A hundredth of a second at a time once the rate is known.
            const std::size_t chunk = byteRate > 0 ? std::min(sizeof buffer, static_cast<std::size_t>(byteRate / 100) / 8 * 8) : 44 - header.size();
            const ssize_t got = ::read(pipe, buffer, chunk);
            if (got <= 0) continue;
            out.write(buffer, got);
            out.flush();
            if (header.size() < 44) {
                header.append(buffer, static_cast<std::size_t>(got));
                if (header.size() == 44) {
                    const auto little = [&](int at, int size) {
                        std::uint32_t value = 0;
                        for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(header[at + i]);
                        return value;
                    };
                    byteRate = little(28, 4);
                    rate_ = little(24, 4);
                    frameBytes_ = little(32, 2);
                    start = std::chrono::steady_clock::now();
                }
                bytes_ += static_cast<std::size_t>(got);
                continue;
            }
            bytes_ += static_cast<std::size_t>(got);
            if (byteRate > 0) {
                std::this_thread::sleep_until(start + std::chrono::duration<double>((bytes_ - 44) / byteRate));
            }
        }
        ::close(pipe);
    }

    fs::path pipe_;
    fs::path file_;
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> bytes_{0};
    std::atomic<std::uint32_t> rate_{0};
    std::atomic<std::uint32_t> frameBytes_{0};
    std::thread thread_;
};

TEST_F(WineWindow, TheSoundReachesTheDeviceWholeAndEndsWithTheQuit) {
    KNODDEL_NEEDS(fs::exists(AlsaConfiguration), "ALSA's configuration " << AlsaConfiguration << " (libasound2-data)");
    const auto menuPicture = picture(data.path(), "spielauswahl.bmp", 800, 600);
    ASSERT_TRUE(menuPicture);
    const Samples logoMusic = soundOf(data.path(), "intro4.sfx");
    const Samples menuMusic = soundOf(data.path(), "intro3.sfx");
    const Samples gameMusic = soundOf(data.path(), "game7.sfx");
    const Samples clear = mixed(soundOf(data.path(), "game3.sfx"), soundOf(data.path(), "game4.sfx"));
    ASSERT_FALSE(logoMusic.empty() || menuMusic.empty() || gameMusic.empty() || clear.empty());

    const fs::path captured = scratch / "device.wav";
    PacedDevice device(scratch / "device", captured);
    ASSERT_TRUE(device.ready());
    const fs::path configuration = scratch / "asound.conf";
    std::ofstream(configuration) << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" << (scratch / "device").string()
                                 << "\"\n  format \"wav\"\n}\n";
    const auto game = startWindowsGame(
        data.path(), {"ALSA_CONFIG_PATH=" + std::string(AlsaConfiguration) + ":" + configuration.string()}, output());
    ASSERT_TRUE(waitForWindow()) << levels::readFile(output());
    EXPECT_TRUE(logoShown());
    pause(1500);

    const std::size_t escapeToMenu = device.played();
    tap("Escape", 0);
    const auto menuShot = menuShown(*menuPicture);
    ASSERT_TRUE(menuShot) << "no menu after Esc";
    pause(700);
    const std::size_t returnToPlay = device.played();
    tap("Return", 3500);  // the level comes in, the ball clears the stone above it
    const std::size_t escapeFromPlay = device.played();
    tap("Escape", 1500);  // the table of the best, without a new entry
    tap("Escape", 1500);  // the menu
    const std::size_t quit = device.played();
    tap("Escape", 0);
    EXPECT_EQ(game->waitForExit(20000), 0) << levels::readFile(output());
    pause(300);
    const Samples samples = resampledCapture(captured.string());
    ASSERT_GT(samples.size(), quit) << "the device got no sound, or too little";

    // The logos' music, whole: every stretch of it where it belongs, until Esc. Where
    // the device plays what was left in the buffer, the rest comes later: each such
    // gap is counted, and the stretches are followed on past it, however long it lasted:
    // nothing of the music may be lost, but it may come late. A busy machine holds
    // the game's output back now and then (4 gaps in 222 stretches seen while other
    // builds ran); a fault in the feeding would break most stretches.
    constexpr std::size_t WrittenAhead = 22050;  // half a second, more than the output's lead
    const std::size_t logos = soundNear(samples, logoMusic, 0, escapeToMenu, 0.99);
    ASSERT_NE(logos, NotFound) << "the logos' music was never played";
    std::size_t stretches = 0, gaps = 0, shift = 0;
    for (std::size_t at = 0; logos + shift + at + 1024 < escapeToMenu && at + 1024 < logoMusic.size(); at += 1024) {
        ++stretches;
        if (likeness(&logoMusic[at], &samples[logos + shift + at], 1024) >= 0.98) continue;
        ++gaps;
        const Samples rest(logoMusic.begin() + static_cast<std::ptrdiff_t>(at), logoMusic.end());
        // What the game wrote before the Esc plays on for the buffer's lead after it.
        const std::size_t found = soundNear(samples, rest, logos + shift + at, escapeToMenu + WrittenAhead, 0.98);
        ASSERT_NE(found, NotFound) << "the logos' music broke off " << at << " samples in";
        shift = found - logos - at;
    }
    EXPECT_GT(stretches, 20u);
    EXPECT_LE(gaps * 10, stretches) << gaps << " gaps in " << stretches << " stretches of the logos' music, " << shift << " samples in all";

    // The menu's music from the menu on.
    const std::size_t menu = soundNear(samples, menuMusic, escapeToMenu, samples.size(), 0.99);
    ASSERT_NE(menu, NotFound) << "the menu's music was never played";
    EXPECT_LT(menu, returnToPlay) << "the menu's music came after the next key";

    // The game's music, and the clear mixed over it.
    const std::size_t music = soundNear(samples, gameMusic, returnToPlay, samples.size(), 0.99);
    ASSERT_NE(music, NotFound) << "the game's music was never played";
    EXPECT_LT(music, escapeFromPlay) << "the game's music came after Esc";
    const Samples over = overTheMusic(samples, gameMusic, music, music, escapeFromPlay - Tenth);
    const std::size_t cleared = soundNear(over, clear, 0, over.size(), 0.95);
    ASSERT_NE(cleared, NotFound) << "the stone's clear not heard over the music";
    EXPECT_GT(cleared, 5 * Tenth) << "the clear came before the level had come in";

    // Silence from the quit on: the game stops its sound at once, but wine takes a few
    // tenths of a second to pass on the key.
    std::size_t sounding = 0;
    for (std::size_t at = quit + 6 * Tenth; at < samples.size(); ++at) sounding += std::abs(samples[at]) > 2;
    EXPECT_EQ(sounding, 0u) << "samples sounding after the quit, of " << samples.size() - quit;
    std::size_t before = 0;
    for (std::size_t at = quit - 2 * Tenth; at < quit - Tenth; ++at) before += std::abs(samples[at]) > 2;
    EXPECT_GT(before, Tenth / 2) << "the menu's music was already silent before the quit";
}

}  // namespace
