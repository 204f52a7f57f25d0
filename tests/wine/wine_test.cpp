// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build (scripts/build-win32.sh) under wine, against the Linux build: the
// same dumps, every key, for the fourteen solutions and the whole game; the save and
// its failures.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "levels/level_support.h"
#include "support/test_support.h"
#include "wine/wine_support.h"

namespace fs = std::filesystem;
using testing_support::shellQuote;
using testing_support::TempDir;
using wine_support::Wine;
using wine_support::WineScript;
using wine_support::WineSeconds;

namespace {

// Parses without exceptions: a missing, empty or broken dump gives a discarded value that is no
// object, so expectSameDumps can report it under the run's name instead of the test ending in a
// throw.
nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// One headless run of each build on the same script, each in its own copy of the data.
struct PairedRun {
    std::string name;
    std::vector<std::string> arguments;  // without --data and --dump
    // Written to a file for both builds; when it is empty, --input is left out.
    std::string script;
    // An empty linuxData asks runPairs to make and fill both trees. A caller that prepares its own
    // must set both paths, as only linuxData is tested.
    fs::path linuxData, windowsData;
};

// Paths and arguments are quoted here, but program goes in as it is, so the caller quotes it and
// may put words in front of it.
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
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before a game can read it.
        std::ofstream(scriptFile) << run.script;
        if (run.linuxData.empty()) {
            run.linuxData = scratch / ("linux" + tag);
            run.windowsData = scratch / ("windows" + tag);
            for (const fs::path& data : {run.linuxData, run.windowsData}) {
                fs::create_directories(data);
                testing_support::copyBuiltData(data);
            }
        }
        // The trailing & sends each game to the background. The Linux output is dropped, while
        // wine's goes to a file of its own for each run.
        all += gameCommand(shellQuote(KNODDEL_BINARY), run, run.linuxData, scratch / (tag + "-linux.json"), scriptFile) +
               " >/dev/null 2>&1 &\n";
        // The assignment before the command holds for this one process only; wine_support.h
        // promises the same bound for the window tests.
        all += "KNODDEL_WINE_TIMEOUT=" + std::to_string(WineSeconds) + " " +
               gameCommand(shellQuote(WineScript.string()), run, run.windowsData, scratch / (tag + "-windows.json"),
                           scriptFile) +
               " >" + shellQuote((scratch / (tag + "-wine.txt")).string()) + " 2>&1 &\n";
    }
    // Without operands, wait gives 0 whatever the games returned. A game that failed is therefore
    // noticed by its missing or differing dump, and the check below catches only a shell that
    // could not do its work.
    all += "wait\n";
    std::ofstream(scratch / "all.sh") << all;
    if (std::system(("sh " + shellQuote((scratch / "all.sh").string())).c_str()) != 0)
        ADD_FAILURE() << "the script of the paired runs did not run";
    std::vector<std::pair<nlohmann::json, nlohmann::json>> dumps;
    // Same order as the runs, so dumps[i] belongs to runs[i]; both tests rely on that.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string tag = std::to_string(i);
        dumps.emplace_back(readJson(scratch / (tag + "-linux.json")), readJson(scratch / (tag + "-windows.json")));
    }
    return dumps;
}

// Every key of the two dumps, with the first that differs named.
void expectSameDumps(const std::string& name, const nlohmann::json& linux, const nlohmann::json& windows) {
    // A failed ASSERT leaves only this function, so the caller goes on to compare the remaining
    // runs.
    ASSERT_TRUE(linux.is_object()) << name << ": no Linux dump";
    ASSERT_TRUE(windows.is_object()) << name << ": no Windows dump";
    for (const auto& [key, value] : linux.items()) {
        // Has to come before the lookup: operator[] on a const object must not be given a key that
        // is absent.
        ASSERT_TRUE(windows.contains(key)) << name << ": the Windows dump has no " << key;
        EXPECT_EQ(windows[key], value) << name << ": " << key << " differs";
    }
    // Each Linux key was found above, so equal sizes also rule out an extra key on the Windows
    // side.
    EXPECT_EQ(windows.size(), linux.size()) << name;
}

TEST_F(Wine, SolutionsAndTheWholeGameGiveTheLinuxDumps) {
    std::vector<PairedRun> runs;
    for (int level = 1; level <= levels::LevelCount; ++level) {
        levels::Solution solution;
        ASSERT_TRUE(levels::readSolution(level, solution)) << level;
        // The game runs three seconds past lastMs: with lastMs 20000, --run-ms is 23000. The two
        // empty paths leave the data trees to runPairs.
        runs.push_back({"level " + std::to_string(level),
                        {"--start-level", std::to_string(level), "--run-ms", std::to_string(solution.lastMs + 3000)},
                        levels::readFile(levels::solutionFile(level)),
                        {},
                        {}});
    }
    // The probing runs of chainSolutions share this tree, apart from the fresh ones that runPairs
    // makes for the comparison.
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
    // Two games stuck at the same early level would also give equal dumps. The whole game was
    // pushed last, so back() is its pair, and the Linux half is enough after the comparison.
    EXPECT_EQ(dumps.back().first["level"], levels::LevelCount);
}

// Level 1 won, Esc to the name entry, Return saves the name.
std::string savingScript() {
    levels::Solution solution;
    levels::readSolution(1, solution);
    std::string script = levels::readFile(levels::solutionFile(1));
    // With lastMs 20000, Escape comes at 21500, Return goes down at 24500 and up at 24650. The
    // test runs until 27000, which leaves 2350 ms for the save.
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
    // The order matters: the set-up below picks each case by its index, and the read-only one must
    // stay last.
    std::vector<PairedRun> runs = {{"a fresh save", arguments, script, {}, {}},
                                   {"his.dat a folder", arguments, script, {}, {}},
                                   {"an old his.dat replaced", arguments, script, {}, {}},
                                   {"a damaged his.dat kept aside", arguments, script, {}, {}},
                                   {"a read-only his.dat", arguments, script, {}, {}}};
    const std::size_t damaged = 3, readOnly = 4;
    // Streamed as a std::string, all 180 zero bytes reach the file; a C string would end at the
    // first.
    const std::string oldTable(180, '\0');
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Setting the paths here keeps runPairs from making its own trees, so the games meet the
        // prepared ones.
        runs[i].linuxData = scratch / ("linux" + std::to_string(i));
        runs[i].windowsData = scratch / ("windows" + std::to_string(i));
        for (const fs::path& data : {runs[i].linuxData, runs[i].windowsData}) {
            fs::create_directories(data);
            testing_support::copyBuiltData(data);
            if (i == 1) fs::create_directory(data / "his.dat");
            // Cases 2, 3 and 4 start with a table. The damaged one gets one byte more, 181 instead
            // of 180.
            if (i >= 2) std::ofstream(data / "his.dat", std::ios::binary) << oldTable << (i == damaged ? "X" : "");
            // A save that was killed left its temporary file: the next save clears it.
            if (i == 2) std::ofstream(data / "his.dat.tmp-k1lled") << "left behind";
            // Comes after the write, since the stream could not open a file already without write
            // permission. The given permissions replace the old ones, so no write bit remains.
            if (i == readOnly) fs::permissions(data / "his.dat", fs::perms::owner_read | fs::perms::group_read);
        }
    }
    const auto dumps = runPairs(runs, scratch);
    // The super-user may write a write-protected file on Linux; Windows refuses a
    // read-only file to everyone, as it refuses it to the player.
    const bool superUser = ::geteuid() == 0;
    // For the super-user the two builds may rightly differ here, so the Windows half is checked
    // alone and the run leaves the paired comparison. Only runs shrinks; dumps keeps its five
    // entries and the other indices stay valid.
    if (superUser) {
        EXPECT_FALSE(dumps[readOnly].second["messages"].empty()) << "the read-only his.dat is refused with a message";
        EXPECT_EQ(levels::readFile(runs[readOnly].windowsData / "his.dat"), oldTable) << "the read-only his.dat stays";
        runs.pop_back();
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        expectSameDumps(runs[i].name, dumps[i].first, dumps[i].second);
        const fs::path linuxTable = runs[i].linuxData / "his.dat";
        const fs::path windowsTable = runs[i].windowsData / "his.dat";
        EXPECT_EQ(fs::is_directory(windowsTable), fs::is_directory(linuxTable)) << runs[i].name;
        // The folder case ends here: it has no bytes to compare, only the fact that it is still a
        // folder.
        if (!fs::is_directory(linuxTable)) {
            EXPECT_EQ(levels::readFile(windowsTable), levels::readFile(linuxTable)) << runs[i].name;
            EXPECT_EQ(fs::file_size(windowsTable), 180u) << runs[i].name;
        }
        // rfind from position 0 matches only at the start of the name. This also proves that the
        // leftover planted in case 2 is gone.
        for (const auto& item : fs::directory_iterator(runs[i].windowsData))
            EXPECT_EQ(item.path().filename().string().rfind("his.dat.tmp", 0), std::string::npos)
                << runs[i].name << ": a temporary file is left: " << item.path();
    }
    // Looking at one half is enough here and in the last two checks, as the loop has already held
    // both dumps equal.
    EXPECT_EQ(dumps[damaged].second["messages"].size(), 1u) << "the damaged table is reported once";
    // The file kept aside must hold the damaged bytes unchanged, the extra X included, in both
    // trees.
    for (const fs::path& data : {runs[damaged].linuxData, runs[damaged].windowsData})
        EXPECT_EQ(levels::readFile(data / "his.dat.damaged"), oldTable + "X") << data;
    EXPECT_TRUE(dumps[0].first["messages"].empty());
    EXPECT_FALSE(dumps[1].first["messages"].empty()) << "a folder in the way is reported";
}

}  // namespace
