// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_support.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/test_support.h"

namespace window_support {

namespace {

// Lets a test drive and observe a real program from outside: it starts programs in process groups
// of their own, sends keys and window searches through shell commands, and turns what the X server
// shows into images. Shell commands go through run when only success matters and through outputOf
// when their text does. Both screenshot paths, one for a named window and one for a whole private
// screen, dump to a temporary file that readXwd decodes. A private screen is itself a child
// process, so the same kill and reap rules cover it. The rest measures time and reads or writes
// 16-bit samples, low byte first.
std::uint32_t bigEndian(const std::string& data, std::size_t offset) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[offset + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Appends the lowest bytes of value, least significant first, and drops the higher ones: 258 over
// 4 bytes becomes 02 01 00 00.
void putLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// A DISPLAY that is set but empty counts as none. No connection is tried here.
bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

int run(const std::string& command) { return std::system(command.c_str()); }

// Returns right after the fork, without waiting for the program to start. An exec that fails shows
// up later as exit status 127 from waitForExit. The path goes to execv, which does not search
// PATH, so program must be a full or relative path.
GameProcess::GameProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, const std::filesystem::path& errorFile) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        // putenv keeps the pointer instead of copying the text. That holds here because the
        // child's copy of environment lives until execv replaces the process.
        for (const std::string& variable : environment) {
            if (variable.find('=') == std::string::npos) ::unsetenv(variable.c_str());
            else ::putenv(const_cast<char*>(variable.c_str()));
        }
        if (FILE* errors = std::freopen(errorFile.c_str(), "w", stderr)) (void)errors;
        // execv wants a null-terminated array of pointers. They point into argv, which must not
        // change from here on.
        std::vector<char*> pointers;
        for (std::string& argument : argv) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
}

// The negative pid addresses the whole group the child leads. The waitpid that follows reaps the
// child, so no zombie stays behind.
GameProcess::~GameProcess() {
    if (pid_ > 0 && !exited_) {
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

// Polls every 20 ms, at least once even for 0 ms. Death by a signal is told apart from a normal
// exit by adding 128, so SIGKILL (9) gives 137.
int GameProcess::waitForExit(int ms) {
    for (int waited = 0; waited <= ms; waited += 20) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is reaped now and its pid may be given to another process, so the
            // destructor and signal must leave it alone from here on.
            exited_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        pause(20);
    }
    return -1;
}

// A display number no other server holds: its socket and lock are both absent. Two
// tests that pick the same one at once find out when the second server refuses.
OwnScreen::OwnScreen(int width, int height) {
    // GameProcess needs a path, so the shell resolves the name first. Without Xvfb the object
    // stays not ready, and callers must check ready() before using the screen.
    const std::string xvfb = outputOf("command -v Xvfb");
    if (xvfb.empty()) return;
    const std::string program = xvfb.substr(0, xvfb.find('\n'));
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    for (int attempt = 0; attempt < 40 && !ready_; ++attempt) {
        // Numbers run from 70 to 469. Process 1234 starts at 70 + 34 = 104 and then tries 111, 118
        // and so on; 40 steps of 7 stay below 400, so no number comes up twice.
        const int number = 70 + (static_cast<int>(::getpid()) + attempt * 7) % 400;
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            continue;
        display_ = ":" + std::to_string(number);
        server_ = std::make_unique<GameProcess>(program, std::vector<std::string>{display_, "-screen", "0", size, "-nolisten", "tcp"},
                                                std::vector<std::string>{}, "/dev/null");
        // waitForExit(0) itself sleeps 20 ms while the server runs, so a round takes at least 70
        // ms and the whole wait somewhat longer than the 5 s counted.
        for (int waited = 0; waited < 5000 && !ready_; waited += 50) {
            if (server_->waitForExit(0) != -1) break;  // refused: the number was taken after all
            // The socket file alone does not prove that the server answers; xdpyinfo has to
            // connect as well.
            ready_ = std::filesystem::exists(socket) && run("DISPLAY=" + display_ + " xdpyinfo >/dev/null 2>&1") == 0;
            if (!ready_) pause(50);
        }
        // Ends a server that did not come up before the next number is tried.
        if (!ready_) server_.reset();
    }
}

// The assignment stands in front of the text, so in a pipeline the shell applies it to the first
// command only.
int OwnScreen::run(const std::string& command) const { return window_support::run("DISPLAY=" + display_ + " " + command); }

std::string OwnScreen::outputOf(const std::string& command) const {
    return window_support::outputOf("DISPLAY=" + display_ + " " + command);
}

std::unique_ptr<platform::Image> OwnScreen::shot() const {
    // Process id and display number keep parallel tests apart: process 1234 on :104 writes
    // knoddel-screen-1234104.xwd.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("knoddel-screen-" + std::to_string(::getpid()) + display_.substr(1) + ".xwd"))
                                 .string();
    if (run("xwd -silent -root -out " + testing_support::shellQuote(file)) != 0) return nullptr;
    auto image = readXwd(file);
    std::filesystem::remove(file);
    return image;
}

void GameProcess::signal(int number) {
    if (pid_ > 0 && !exited_) ::kill(pid_, number);
}

// The anchors demand the whole title, which xdotool reads as a regular expression. Only the first
// id found is returned, without its newline.
std::string waitForWindow(const std::string& title) {
    for (int i = 0; i < 150; ++i) {
        const std::string id = outputOf("xdotool search --name '^" + title + "$' 2>/dev/null | head -1");
        if (!id.empty()) return id.substr(0, id.find('\n'));
        pause(100);
    }
    return "";
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
void keyDown(const char* key) { run(std::string("xdotool keydown ") + key); }
void keyUp(const char* key) { run(std::string("xdotool keyup ") + key); }

// The key stays down for 120 ms so that a game polling key state sees it; afterMs then gives the
// game time to react.
void tap(const char* key, int afterMs) {
    keyDown(key);
    pause(120);
    keyUp(key);
    pause(afterMs);
}

void hold(const char* key, int ms) {
    keyDown(key);
    pause(ms);
    keyUp(key);
}

// Reads until the pipe closes, so it blocks as long as the command keeps its output open. Trailing
// newlines stay in, the exit status is dropped, and a pipe that cannot be opened gives an empty
// string.
std::string outputOf(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

// xwd writes a big-endian header, a colour table and then the rows of a 24-bit
// true-colour window as 32-bit pixels in the byte order the header names.
std::unique_ptr<platform::Image> screenshotWindow(const std::string& title) {
    testing_support::TempDir scratch;
    const std::string file = (scratch / "window.xwd").string();
    if (run("xwd -silent -name '" + title + "' -out '" + file + "'") != 0) return nullptr;
    return readXwd(file);
}

std::unique_ptr<platform::Image> readXwd(const std::string& file) {
    const std::string data = testing_support::readFile(file);
    // The fields read below end at byte 80, so this check keeps them inside the data.
    if (data.size() < 100) return nullptr;
    const std::uint32_t headerSize = bigEndian(data, 0);
    const std::uint32_t width = bigEndian(data, 16);
    const std::uint32_t height = bigEndian(data, 20);
    const std::uint32_t byteOrder = bigEndian(data, 28);
    const std::uint32_t bitsPerPixel = bigEndian(data, 44);
    const std::uint32_t bytesPerLine = bigEndian(data, 48);
    const std::uint32_t colours = bigEndian(data, 76);
    // The limits also keep the 32-bit products below from overflowing: 8192 pixels of 4 bytes make
    // 32768.
    if (width == 0 || height == 0 || width > 8192 || height > 8192) return nullptr;
    // Windows come as 32-bit pixels, the root window of a 24-bit screen as 24-bit ones.
    if (bitsPerPixel != 32 && bitsPerPixel != 24) return nullptr;
    const std::uint32_t bytesPerPixel = bitsPerPixel / 8;
    // Each colour table entry takes 12 bytes: a header of 160 bytes and 256 colours put the first
    // row at 160 + 3072 = 3232.
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    // Rows may be padded, so bytesPerLine can exceed the pixel bytes: 3 pixels of 24 bits fill 9
    // bytes of a 12-byte row. A truncated file is refused here, before any pixel is read.
    if (start + static_cast<std::size_t>(bytesPerLine) * height > data.size() || bytesPerLine < width * bytesPerPixel) {
        return nullptr;
    }
    auto image = platform::makeImage(static_cast<int>(width), static_cast<int>(height));
    if (!image) return nullptr;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + x * bytesPerPixel;
            // The bytes 33 22 11 in order 0, or 11 22 33 in the other order, both give 0x112233.
            // The mask below drops the fourth byte of 32-bit pixels.
            std::uint32_t pixel = 0;
            for (std::uint32_t i = 0; i < bytesPerPixel; ++i) {
                const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + i]));
                // Byte order 0: least significant byte first.
                pixel |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (bytesPerPixel - 1 - i));
            }
            image->row(static_cast<int>(y))[x] = pixel & 0xFFFFFF;
        }
    }
    return image;
}

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are summed apart, so no carry is needed: 1.25 s user and 0.80 s
    // system give 1 + 1.05 = 2.05.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The steady clock's starting point is arbitrary, so only differences between two calls mean
// anything.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void writeConstantWave(const std::filesystem::path& file, int channels, int sampleRate, int frames,
                       std::int16_t value) {
    // Two bytes per sample: 100 stereo frames make 400 data bytes, a RIFF size of 436 and a file
    // of 444 bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * channels * 2;
    std::string out = "RIFF";
    putLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittle(out, 16, 4);
    putLittle(out, 1, 2);  // PCM
    putLittle(out, static_cast<std::uint32_t>(channels), 2);
    putLittle(out, static_cast<std::uint32_t>(sampleRate), 4);
    putLittle(out, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    putLittle(out, static_cast<std::uint32_t>(channels * 2), 2);
    putLittle(out, 16, 2);
    out += "data";
    putLittle(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < dataBytes / 2; ++i) putLittle(out, static_cast<std::uint16_t>(value), 2);
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is written out before
    // the function returns.
    std::ofstream(file, std::ios::binary) << out;
}

// An odd last byte is ignored: 5 bytes give 2 samples. The bytes FE FF become 0xFFFE, which is -2.
std::vector<std::int16_t> readSamples(const std::filesystem::path& file) {
    const std::string data = testing_support::readFile(file);
    std::vector<std::int16_t> samples(data.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(data[2 * i]) |
                                               static_cast<unsigned char>(data[2 * i + 1]) << 8);
    }
    return samples;
}

}  // namespace window_support
