#pragma once
// Services for in-process tests that write down every call: the text writer and the
// audio. Every sound loads, and a handle is its slot, so each call maps back to the
// game's effect or music number.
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
};

class RecordingText : public platform::TextWriter {
public:
    void draw(platform::Image* target, int x, int y, std::string_view text, bool transparent) override {
        calls.push_back({target, x, y, std::string(text), transparent});
    }
    std::vector<TextCall> calls;
};

struct SoundCall {
    std::string call;  // "effect", "music" or "stopAll"
    int id;            // effect or music number; 0 for stopAll
};

class RecordingAudio : public platform::Audio {
public:
    bool open() override { return true; }
    void close() override {}
    int load(const char*) override { return loaded++; }
    void playEffect(int sound) override;
    void playMusic(int sound, int repeats) override;
    void stopAll() override { calls.push_back({"stopAll", 0}); }
    int effectCount(int effect) const;
    std::vector<SoundCall> calls;

private:
    int loaded = 0;
};

}  // namespace testing_support
