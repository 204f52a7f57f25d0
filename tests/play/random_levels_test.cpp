// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged level files of every kind, made at random from a fixed seed: the game reads
// them, sets the level up and plays on without reading or writing outside its grid
// (the sanitizer build watches every access) and with the ball in the play area.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "play_world.h"

using namespace play_test;

namespace {

std::string randomLevelFile(std::mt19937& random) {
    // Mostly level characters and separators, with "~", line ends, Ctrl-Z and any byte.
    static const std::string likely = "0000000123456789:;<=>  ~\n\r";
    const int length = std::uniform_int_distribution<int>(0, 700)(random);
    std::string bytes;
    for (int i = 0; i < length; ++i) {
        const int pick = std::uniform_int_distribution<int>(0, 99)(random);
        if (i < 5 || pick < 8) {
            bytes += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        } else if (pick < 9) {
            bytes += '\x1a';
        } else {
            bytes += likely[std::uniform_int_distribution<std::size_t>(0, likely.size() - 1)(random)];
        }
    }
    return bytes;
}

void playRandomly(PlayWorld& world, std::mt19937& random, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (i % 20 == 0) {
            const int keys = std::uniform_int_distribution<int>(0, 2)(random);
            world.press(keys == 1, keys == 2);
        }
        world.frames(1);
    }
}

TEST(RandomLevels, RulesStayInsideTheGrid) {
    std::mt19937 random(20261220);
    PlayWorld world({false, false});
    for (int file = 0; file < 300; ++file) {
        world.writeLevelFile(1, randomLevelFile(random));
        world.setUpRules(1);
        world.game->setScreenState(ScreenPlay);
        world.game->lives = 3;
        playRandomly(world, random, 600);
        // Whatever the header said, the vertical bounce has brought the ball into the play area.
        ASSERT_GE(world.game->ballY, 36) << "file " << file;
        ASSERT_LE(world.game->ballY, 537) << "file " << file;
    }
}

TEST(RandomLevels, DrawingStaysInsideThePictures) {
    std::mt19937 random(7);
    PlayWorld world;
    world.writeLevelFile(1, levelText(50, 3, 50, 50, 0, framed({"1234", "5678"})));
    world.startGame(1);
    for (int file = 0; file < 40; ++file) {
        world.writeLevelFile(1, randomLevelFile(random));
        world.game->lives = 3;
        world.game->startLevel(0);
        playRandomly(world, random, 300);
        ASSERT_GE(world.game->ballY, 36) << "file " << file;
        ASSERT_LE(world.game->ballY, 537) << "file " << file;
    }
}

}  // namespace
