// levelcheck FILE...: reads each level file with the game's own loader and says in
// plain words what is wrong with it. Exit status 1 when any file has an error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "level_report.h"
#include "shared/scratch_directory.h"
#include "play/game.h"

namespace fs = std::filesystem;

namespace {

bool readBytes(const fs::path& file, std::string& bytes) {
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream) return false;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, stream)) bytes.append(buffer, n);
    std::fclose(stream);
    return true;
}

// Runs Game::loadLevel on the file and copies what it read.
bool loadWithGame(const fs::path& file, LoadedLevel& loaded) {
    // The loader reads "level\levelN.dat" relative to the working directory, so the
    // file under test goes into a scratch tree as the file of level 1.
    ScratchDirectory scratch("knoddel-levelcheck");
    if (scratch.path().empty()) return false;
    std::error_code error;
    fs::create_directories(scratch.path() / "level", error);
    fs::copy_file(file, scratch.path() / "level" / "level1.dat", fs::copy_options::overwrite_existing, error);
    if (error) return false;

    auto game = std::make_unique<Game>();
    game->level = 1;
    // Values the loader would leave alone if it could not open the file.
    game->timeLeft = NotRead;
    game->stonesLeft = NotRead;
    game->ballX = NotRead;
    game->ballY = NotRead;
    for (auto& column : game->grid)
        for (auto& cell : column) cell = NotRead;

    const fs::path home = fs::current_path(error);
    fs::current_path(scratch.path(), error);
    if (error) return false;
    game->loadLevel();
    fs::current_path(home, error);

    loaded.timeLeft = game->timeLeft;
    loaded.stonesLeft = game->stonesLeft;
    loaded.ballX = game->ballX;
    loaded.ballY = game->ballY;
    loaded.ballColour = game->ballColour;
    for (int column = 0; column < GridSize; ++column)
        for (int row = 0; row < GridSize; ++row) loaded.grid[column][row] = game->grid[column][row];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: levelcheck FILE...\n");
        return 2;
    }
    int errors = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path file = argv[i];
        std::string bytes;
        LoadedLevel loaded;
        if (!readBytes(file, bytes)) {
            std::printf("%s: cannot be read\n\n", file.c_str());
            ++errors;
            continue;
        }
        if (!loadWithGame(file, loaded)) {
            std::printf("%s: cannot be copied for the loader\n\n", file.c_str());
            ++errors;
            continue;
        }
        const LevelReport report = checkLevel(file.filename().string(), bytes, loaded);
        std::fputs(report.text.c_str(), stdout);
        std::fputs("\n", stdout);
        if (report.errors > 0) ++errors;
    }
    if (errors > 0) {
        std::printf("%d of %d file(s) have errors\n", errors, argc - 1);
        return 1;
    }
    std::printf("all %d file(s) are sound\n", argc - 1);
    return 0;
}
