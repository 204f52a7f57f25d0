// The Windows build (scripts/build-win32.sh) under wine, against the Linux build: the
// same dumps, every key, for the fourteen solutions and the whole game; the save and
// its failures; and the game in a real window on an 800 x 600 X screen, taking the
// display, steered by real key events, with and without a sound device.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "levels/level_support.h"
#include "platform/bitmap.h"
#include "platform/png.h"
#include "support/test_support.h"
#include "window/screen_checks.h"
#include "window/window_support.h"

namespace fs = std::filesystem;
using testing_support::shellQuote;
using testing_support::TempDir;

namespace {

const fs::path WineScript = fs::path(KNODDEL_SOURCE_DIR) / "scripts" / "wine.sh";
const fs::path WindowsGame = fs::path(KNODDEL_SOURCE_DIR) / "build-win32" / "knoddel.exe";
constexpr int WineSeconds = 90;  // every wine process ends by then at the latest

bool haveWindowsBuild() { return fs::exists(WindowsGame) && std::system("command -v wine >/dev/null") == 0; }

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// One headless run of each build on the same script, each in its own copy of the data.
struct PairedRun {
    std::string name;
    std::vector<std::string> arguments;  // without --data and --dump
    std::string script;
    fs::path linuxData, windowsData;
};

std::string gameCommand(const std::string& program, const PairedRun& run, const fs::path& data, const fs::path& dump,
                        const fs::path& scriptFile) {
    std::string command = program + " --headless --data " + shellQuote(data.string()) + " --dump " +
                          shellQuote(dump.string());
    if (!run.script.empty()) command += " --input " + shellQuote(scriptFile.string());
    for (const std::string& argument : run.arguments) command += " " + shellQuote(argument);
    return command;
}

// Runs every pair at once (wine starts slowly, but many games share one start-up) and
// gives the dumps: first the Linux one, then the Windows one, of each run.
std::vector<std::pair<nlohmann::json, nlohmann::json>> runPairs(std::vector<PairedRun>& runs, const TempDir& scratch) {
    std::string all;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        PairedRun& run = runs[i];
        const std::string tag = std::to_string(i);
        const fs::path scriptFile = scratch / (tag + ".keys");
        std::ofstream(scriptFile) << run.script;
        if (run.linuxData.empty()) {
            run.linuxData = scratch / ("linux" + tag);
            run.windowsData = scratch / ("windows" + tag);
            for (const fs::path& data : {run.linuxData, run.windowsData}) {
                fs::create_directories(data);
                testing_support::copyBuiltData(data);
            }
        }
        all += gameCommand(shellQuote(KNODDEL_BINARY), run, run.linuxData, scratch / (tag + "-linux.json"), scriptFile) +
               " >/dev/null 2>&1 &\n";
        all += "KNODDEL_WINE_TIMEOUT=" + std::to_string(WineSeconds) + " " +
               gameCommand(shellQuote(WineScript.string()), run, run.windowsData, scratch / (tag + "-windows.json"),
                           scriptFile) +
               " >" + shellQuote((scratch / (tag + "-wine.txt")).string()) + " 2>&1 &\n";
    }
    all += "wait\n";
    std::ofstream(scratch / "all.sh") << all;
    if (std::system(("sh " + shellQuote((scratch / "all.sh").string())).c_str()) != 0)
        ADD_FAILURE() << "the script of the paired runs did not run";
    std::vector<std::pair<nlohmann::json, nlohmann::json>> dumps;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string tag = std::to_string(i);
        dumps.emplace_back(readJson(scratch / (tag + "-linux.json")), readJson(scratch / (tag + "-windows.json")));
    }
    return dumps;
}

// Every key of the two dumps, with the first that differs named.
void expectSameDumps(const std::string& name, const nlohmann::json& linux, const nlohmann::json& windows) {
    ASSERT_TRUE(linux.is_object()) << name << ": no Linux dump";
    ASSERT_TRUE(windows.is_object()) << name << ": no Windows dump";
    for (const auto& [key, value] : linux.items()) {
        ASSERT_TRUE(windows.contains(key)) << name << ": the Windows dump has no " << key;
        EXPECT_EQ(windows[key], value) << name << ": " << key << " differs";
    }
    EXPECT_EQ(windows.size(), linux.size()) << name;
}

class Wine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveWindowsBuild()) GTEST_SKIP() << "needs build-win32/knoddel.exe (scripts/build-win32.sh) and wine";
    }
    TempDir scratch;
};

TEST_F(Wine, SolutionsAndTheWholeGameGiveTheLinuxDumps) {
    std::vector<PairedRun> runs;
    for (int level = 1; level <= levels::LevelCount; ++level) {
        levels::Solution solution;
        ASSERT_TRUE(levels::readSolution(level, solution)) << level;
        runs.push_back({"level " + std::to_string(level),
                        {"--start-level", std::to_string(level), "--run-ms", std::to_string(solution.lastMs + 3000)},
                        levels::readFile(levels::solutionFile(level)),
                        {},
                        {}});
    }
    TempDir probeData;
    testing_support::copyBuiltData(probeData.path());
    levels::ChainedGame whole;
    std::string problem;
    ASSERT_TRUE(levels::chainSolutions(
        [&](const std::string& script, std::uint64_t runMs) {
            return testing_support::runHeadless({"--run-ms", std::to_string(runMs)}, script, probeData.path()).dump;
        },
        whole, problem))
        << problem;
    // Through the ending story into the name entry.
    runs.push_back({"the whole game", {"--run-ms", std::to_string(whole.lastWinMs + 60000)}, whole.script, {}, {}});

    const auto dumps = runPairs(runs, scratch);
    for (std::size_t i = 0; i < runs.size(); ++i) expectSameDumps(runs[i].name, dumps[i].first, dumps[i].second);
    EXPECT_EQ(dumps.back().first["level"], levels::LevelCount);
}

// Level 1 won, Esc to the name entry, Return saves the name.
std::string savingScript() {
    levels::Solution solution;
    levels::readSolution(1, solution);
    std::string script = levels::readFile(levels::solutionFile(1));
    const std::uint32_t after = solution.lastMs + 1500;
    script += std::to_string(after) + " press Escape\n";
    script += std::to_string(after + 3000) + " down Return\n" + std::to_string(after + 3150) + " up Return\n";
    return script;
}

TEST_F(Wine, TheSaveAndItsFailuresAreThoseOfLinux) {
    const std::string script = savingScript();
    levels::Solution solution;
    ASSERT_TRUE(levels::readSolution(1, solution));
    const std::vector<std::string> arguments = {"--start-level", "1", "--run-ms", std::to_string(solution.lastMs + 7000)};
    std::vector<PairedRun> runs = {{"a fresh save", arguments, script, {}, {}},
                                   {"his.dat a folder", arguments, script, {}, {}},
                                   {"an old his.dat replaced", arguments, script, {}, {}},
                                   {"a read-only his.dat", arguments, script, {}, {}}};
    const std::string oldTable(180, '\0');
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].linuxData = scratch / ("linux" + std::to_string(i));
        runs[i].windowsData = scratch / ("windows" + std::to_string(i));
        for (const fs::path& data : {runs[i].linuxData, runs[i].windowsData}) {
            fs::create_directories(data);
            testing_support::copyBuiltData(data);
            if (i == 1) fs::create_directory(data / "his.dat");
            if (i >= 2) std::ofstream(data / "his.dat", std::ios::binary) << oldTable;
            if (i == 3) fs::permissions(data / "his.dat", fs::perms::owner_read | fs::perms::group_read);
        }
    }
    const auto dumps = runPairs(runs, scratch);
    // The super-user may write a write-protected file on Linux; Windows refuses a
    // read-only file to everyone, as it refuses it to the player.
    const bool superUser = ::geteuid() == 0;
    if (superUser) {
        EXPECT_FALSE(dumps[3].second["messages"].empty()) << "the read-only his.dat is refused with a message";
        EXPECT_EQ(levels::readFile(runs[3].windowsData / "his.dat"), oldTable) << "the read-only his.dat stays";
        runs.pop_back();
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        expectSameDumps(runs[i].name, dumps[i].first, dumps[i].second);
        const fs::path linuxTable = runs[i].linuxData / "his.dat";
        const fs::path windowsTable = runs[i].windowsData / "his.dat";
        EXPECT_EQ(fs::is_directory(windowsTable), fs::is_directory(linuxTable)) << runs[i].name;
        if (!fs::is_directory(linuxTable)) {
            EXPECT_EQ(levels::readFile(windowsTable), levels::readFile(linuxTable)) << runs[i].name;
            EXPECT_EQ(fs::file_size(windowsTable), 180u) << runs[i].name;
        }
        EXPECT_FALSE(fs::exists(runs[i].windowsData / "his.dat.tmp")) << runs[i].name << ": the temporary file is left";
    }
    EXPECT_TRUE(dumps[0].first["messages"].empty());
    EXPECT_FALSE(dumps[1].first["messages"].empty()) << "a folder in the way is reported";
}

// knoddel.exe under wine as a child process of its own group, ended with it.
class WindowsGameProcess {
public:
    WindowsGameProcess(const fs::path& data, const std::string& environment, const fs::path& output) {
        const std::string command = environment + " KNODDEL_WINE_TIMEOUT=" + std::to_string(WineSeconds) + " " +
                                    shellQuote(WineScript.string()) + " --data " + shellQuote(data.string()) + " >" +
                                    shellQuote(output.string()) + " 2>&1";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~WindowsGameProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    WindowsGameProcess(const WindowsGameProcess&) = delete;
    WindowsGameProcess& operator=(const WindowsGameProcess&) = delete;

    int waitForExit(int ms) {
        for (int waited = 0; waited <= ms; waited += 50) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            pause(50);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

void tap(const char* key, int afterMs = 600) {
    window_support::run(std::string("xdotool keydown ") + key);
    pause(150);
    window_support::run(std::string("xdotool keyup ") + key);
    pause(afterMs);
}

void hold(const char* key, int ms) {
    window_support::run(std::string("xdotool keydown ") + key);
    pause(ms);
    window_support::run(std::string("xdotool keyup ") + key);
}

std::unique_ptr<platform::Image> screen() {
    const std::string file = (fs::temp_directory_path() / ("knoddel-wine-" + std::to_string(::getpid()) + ".xwd")).string();
    if (window_support::run("xwd -silent -root -out " + shellQuote(file)) != 0) return nullptr;
    auto image = window_support::readXwd(file);
    fs::remove(file);
    return image;
}

// A screenshot kept for the one who reads a failure.
std::string kept(const platform::Image& shot, const std::string& name) {
    const fs::path file = fs::temp_directory_path() / ("knoddel-wine-" + name + ".png");
    platform::writePng(file.c_str(), shot);
    platform::writeBitmap((file.string() + ".bmp").c_str(), shot);
    return " (the screen: " + file.string() + ")";
}

// The share of a picture's own pixels (all but the colour key) that the screen shows
// at (x, y).
double pictureShown(const platform::Image& shot, const platform::Image& picture, int x, int y) {
    long same = 0, total = 0;
    for (int row = 0; row < picture.height(); ++row) {
        for (int column = 0; column < picture.width(); ++column) {
            if (picture.pixel(column, row) == 0xFF00FF) continue;
            ++total;
            same += shot.pixel(x + column, y + row) == picture.pixel(column, row);
        }
    }
    return total ? static_cast<double>(same) / total : 0.0;
}

// The screen once it shows what is asked for, or as it is after some seconds: wine
// starts its own services beside the game, so the first screens may come late.
std::unique_ptr<platform::Image> screenWhen(const std::function<bool(const platform::Image&)>& shows, int ms = 8000) {
    std::unique_ptr<platform::Image> shot;
    for (int waited = 0; waited <= ms; waited += 250) {
        shot = screen();
        if (shot && shot->width() == 800 && shot->height() == 600 && shows(*shot)) return shot;
        pause(250);
    }
    return shot && shot->width() == 800 && shot->height() == 600 ? std::move(shot) : nullptr;
}

// The ball's column, looked for a few times: a screenshot under wine may catch the
// same picture twice.
int ballColumnSoon() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int column = window_support::ballColumn("Knoddel");
        if (column >= 0) return column;
        pause(200);
    }
    return -1;
}

class WineWindow : public Wine {
protected:
    void SetUp() override {
        Wine::SetUp();
        if (IsSkipped()) return;
        if (!window_support::haveDisplay()) GTEST_SKIP() << "needs an X display";
        const std::string size = window_support::outputOf("xwininfo -root | grep -E 'Width|Height' | tr -dc '0-9 '");
        if (size.find("800") == std::string::npos || size.find("600") == std::string::npos)
            GTEST_SKIP() << "needs an X screen of 800 x 600, the display mode the game takes";
        testing_support::copyBuiltData(data.path());
        data.write("level/level1.dat", window_support::openFieldLevel());
    }

    // The game's window, with the keyboard's focus: no window manager hands it over.
    bool waitForWindow() {
        for (int i = 0; i < 300; ++i) {
            const std::string id = window_support::outputOf("xdotool search --name '^Knoddel$' 2>/dev/null | head -1");
            if (!id.empty()) {
                window_support::run("xdotool windowfocus --sync " + id.substr(0, id.find('\n')) + " 2>/dev/null");
                return true;
            }
            pause(100);
        }
        return false;
    }

    // The first logo, in full, within a few seconds of the window.
    bool logoShown() {
        const auto logo = window_support::picture(data.path(), "Pardologo.bmp", 388, 330);
        if (!logo) return false;
        auto shot = screenWhen([&](const platform::Image& s) { return pictureShown(s, *logo, 220, 120) > 0.95; });
        return shot && pictureShown(*shot, *logo, 220, 120) > 0.95;
    }

    std::unique_ptr<platform::Image> menuShown(const platform::Image& menuPicture) {
        return screenWhen([&](const platform::Image& s) { return window_support::shareLike(s, menuPicture, Buttons) > 0.98; });
    }

    const std::vector<window_support::Area> Buttons = {{195, 200, 190, 182}};

    fs::path output() const { return scratch / "wine.txt"; }
    TempDir data;
};

TEST_F(WineWindow, TakesTheDisplayShowsLogosAndMenuPlaysSteeredAndQuits) {
    const auto menuPicture = window_support::picture(data.path(), "spielauswahl.bmp", 800, 600);
    ASSERT_TRUE(menuPicture);
    WindowsGameProcess game(data.path(), "", output());
    ASSERT_TRUE(waitForWindow()) << levels::readFile(output());
    EXPECT_TRUE(logoShown()) << "the first logo is not on the screen";

    tap("Escape", 300);
    auto shot = menuShown(*menuPicture);
    ASSERT_TRUE(shot);
    EXPECT_GT(window_support::shareLike(*shot, *menuPicture, Buttons), 0.98) << "no menu after Esc" << kept(*shot, "menu");
    // The menu flips on while it waits: every page shows it in the same place.
    for (int i = 0; i < 6; ++i) {
        pause(90);
        shot = screen();
        ASSERT_TRUE(shot);
        EXPECT_GT(window_support::shareLike(*shot, *menuPicture, Buttons), 0.98) << "the menu moved" << kept(*shot, "menu-moved");
    }

    tap("Return", 300);
    shot = screenWhen([&](const platform::Image& s) { return window_support::shareLike(s, *menuPicture) < 0.3; });
    ASSERT_TRUE(shot);
    EXPECT_LT(window_support::shareLike(*shot, *menuPicture), 0.3) << "no game after Return" << kept(*shot, "play");
    EXPECT_GT(window_support::shareNotBlack(*shot), 0.5);
    pause(2500);  // the level comes in

    hold("Left", 3000);
    const int leftColumn = ballColumnSoon();
    hold("Right", 3000);
    const int rightColumn = ballColumnSoon();
    ASSERT_GE(leftColumn, 0) << "no ball seen";
    ASSERT_GE(rightColumn, 0) << "no ball seen";
    EXPECT_LT(leftColumn, 150);
    EXPECT_GT(rightColumn, leftColumn + 250);

    tap("Escape", 2000);  // the name entry for the 10 points
    tap("Return", 300);   // saves the name; the menu comes back
    shot = menuShown(*menuPicture);
    ASSERT_TRUE(shot);
    EXPECT_GT(window_support::shareLike(*shot, *menuPicture, Buttons), 0.98) << "no menu after the name entry";
    EXPECT_EQ(fs::file_size(data / "his.dat"), 180u);
    tap("Escape", 0);
    EXPECT_EQ(game.waitForExit(20000), 0) << levels::readFile(output());
    EXPECT_EQ(levels::readFile(output()).find("Fehler"), std::string::npos) << levels::readFile(output());
}

TEST_F(WineWindow, WithoutASoundDeviceTheGamePlaysSilent) {
    const auto menuPicture = window_support::picture(data.path(), "spielauswahl.bmp", 800, 600);
    ASSERT_TRUE(menuPicture);
    WindowsGameProcess game(data.path(), "KNODDEL_WINE_AUDIO=none", output());
    ASSERT_TRUE(waitForWindow()) << levels::readFile(output());
    EXPECT_TRUE(logoShown());
    tap("Escape", 300);
    auto shot = menuShown(*menuPicture);
    ASSERT_TRUE(shot);
    EXPECT_GT(window_support::shareLike(*shot, *menuPicture, Buttons), 0.98) << kept(*shot, "silent-menu");
    tap("Return", 300);
    shot = screenWhen([&](const platform::Image& s) { return window_support::shareLike(s, *menuPicture) < 0.3; });
    ASSERT_TRUE(shot);
    EXPECT_LT(window_support::shareLike(*shot, *menuPicture), 0.3);
    pause(2500);
    tap("Escape", 1500);
    tap("Escape", 1500);
    tap("Escape", 0);
    EXPECT_EQ(game.waitForExit(20000), 0) << levels::readFile(output());
    const std::string text = levels::readFile(output());
    EXPECT_NE(text.find("no sound device"), std::string::npos) << text;
    EXPECT_EQ(text.find("Fehler"), std::string::npos) << text;
}

}  // namespace
