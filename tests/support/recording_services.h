// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Services for in-process tests that write down every call: the text writer and the
// audio. The audio gives out handles from 100 on, unlike the slot numbers, and maps
// each call back through the file behind its handle to the game's effect or music
// number, so a test sees the game's own numbers only if the game kept its handles
// apart from them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace testing_support {

struct TextCall {
    const platform::Image* target;
    int x;
    int y;
    std::string text;
    bool transparent;
    bool outlined = false;  // white letters inside a dark edge
};

class RecordingText : public platform::TextWriter {
public:
    void draw(platform::Image* target, int x, int y, std::string_view text, bool transparent) override {
        calls.push_back({target, x, y, std::string(text), transparent});
    }
    void drawOutlined(platform::Image* target, int x, int y, std::string_view text) override {
        calls.push_back({target, x, y, std::string(text), true, true});
    }
    std::vector<TextCall> calls;
};

struct SoundCall {
    std::string call;  // "effect", "music" or "stopAll"
    int id;            // effect or music number; 0 for stopAll, -1 for a handle of no number
    int handle = -1;   // as the game passed it
    int repeats = 0;   // music only
};

class RecordingAudio : public platform::Audio {
public:
    static constexpr int FirstHandle = 100;

    int load(const char* gamePath) override;
    void playEffect(int sound) override;
    void playMusic(int sound, int repeats) override;
    void stopAll() override { calls.push_back({"stopAll", 0}); }
    int effectCount(int effect) const;
    // The file a handle was given for, or "" when it was never given out.
    std::string fileOf(int handle) const;

    std::vector<SoundCall> calls;
    std::vector<std::string> loads;    // every file loaded, in order
    std::vector<std::string> failing;  // files whose load fails
    std::vector<std::string>* setUpLog = nullptr;  // notes "sound" at every load when set
};

}  // namespace testing_support
