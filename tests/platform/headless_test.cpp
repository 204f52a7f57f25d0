// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include "platform/headless/headless_backend.h"
#include "support/test_support.h"

using platform::HeadlessBackend;
using platform::HeadlessOptions;
using platform::Key;
using platform::WindowEvent;

namespace {

// A backend with a key script written into a scratch directory.
struct Machine {
    // Members are destroyed in reverse order, so the backend is gone before the directory that
    // holds its script is removed.
    testing_support::TempDir dir;
    std::unique_ptr<HeadlessBackend> backend;
    platform::Services services;

    // The clock starts at 1000000 rather than 0, so a mix-up between clock time and time since the
    // start shows. Script times count from the start: an event at 250 happens when the clock reads
    // 1000250.
    explicit Machine(const std::string& script = "", std::uint32_t runMs = 60000, std::uint32_t clockStart = 1000000,
                     int refreshHz = 60, bool createWindow = true) {
        HeadlessOptions options;
        options.runMs = runMs;
        options.clockStart = clockStart;
        options.refreshHz = refreshHz;
        if (!script.empty()) {
            dir.write("keys.txt", script);
            options.inputFile = (dir / "keys.txt").string();
        }
        backend = std::make_unique<HeadlessBackend>(options);
        std::string error;
        EXPECT_TRUE(backend->loadScript(error)) << error;
        services = backend->services();
        if (createWindow) services.window->create("test");
    }

    // Time since the start, which does not jump when the clock wraps: from 0xFFFFFF00, a wait of
    // 0x200 leaves now() at 0x100 and this at 0x200.
    std::uint32_t elapsed() const { return backend->elapsedMs(); }
    std::uint32_t now() const { return services.clock->now(); }

    // Every window event waiting now, as text.
    std::vector<std::string> events() {
        std::vector<std::string> out;
        WindowEvent event;
        // Taking an event removes it, so a second call shows just what has arrived since the
        // first.
        while (services.window->nextEvent(event)) {
            // A key other than Escape and F1 is shown as F3, so tests that use other keys must
            // read the events themselves.
            if (event.type == WindowEvent::Type::Close) out.push_back("Close");
            else out.push_back(std::string(event.key == Key::Escape ? "Escape" : event.key == Key::F1 ? "F1" : "F3") +
                               (event.repeat ? " repeat" : ""));
        }
        return out;
    }
};

using Events = std::vector<std::string>;

}  // namespace

TEST(HeadlessClock, MovesOnlyWhenTheGameWaits) {
    Machine m;
    EXPECT_EQ(m.now(), 1000000u);
    EXPECT_EQ(m.now(), 1000000u) << "reading the clock does not move it";
    m.services.clock->sleepUntil(1000250);
    EXPECT_EQ(m.now(), 1000250u);
    m.services.clock->sleepUntil(1000100);  // already past
    EXPECT_EQ(m.now(), 1000250u);
    m.services.clock->idleUntil(1000300);
    EXPECT_EQ(m.now(), 1000300u);
    EXPECT_EQ(m.elapsed(), 300u);
    EXPECT_TRUE(m.services.clock->hasPerformanceCounter());
}

TEST(HeadlessClock, RunsAcrossTheWrap) {
    Machine m("", 60000, 0xFFFFFF00u);
    // 0xFFFFFF00 + 0x200 is 0x100000100, which leaves 0x100 in 32 bits.
    m.services.clock->sleepUntil(0xFFFFFF00u + 0x200);  // wraps to 0x100
    EXPECT_EQ(m.now(), 0x100u);
    EXPECT_EQ(m.elapsed(), 0x200u);
    // As a plain number this target is larger than now. The difference taken as a signed value is
    // -0x110, which marks it as past; a plain comparison would wait almost the whole range of the
    // clock.
    m.services.clock->idleUntil(0xFFFFFFF0u);  // before now, across the wrap: no wait
    EXPECT_EQ(m.elapsed(), 0x200u);
}

TEST(HeadlessDisplay, FlipsLandOnRefreshBoundaries) {
    const struct {
        int hz;
        // Flip n lands at n * 1000 / hz, rounded to the nearest millisecond and counted from the
        // start. At 60 Hz that gives 16.7, 33.3 and 50, so 17, 33 and 50; adding a rounded 17 each
        // time would drift to 51 by the third flip.
        std::vector<std::uint32_t> boundaries;  // elapsed ms after each of the first flips
    } cases[] = {
        {60, {17, 33, 50, 67, 83, 100, 117}},
        {50, {20, 40, 60, 80}},
        {75, {13, 27, 40, 53, 67, 80}},
        {144, {7, 14, 21, 28, 35, 42, 49}},
        {1, {1000, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        Machine m("", 60000, 1000000, c.hz);
        ASSERT_TRUE(m.services.display->open(8, 6));
        for (std::uint32_t expected : c.boundaries) {
            m.services.display->flip();
            EXPECT_EQ(m.elapsed(), expected);
        }
        EXPECT_EQ(m.backend->flips(), c.boundaries.size());
    }
}

TEST(HeadlessDisplay, AFlipWaitsForTheNextBoundaryNotThisOne) {
    Machine m;
    ASSERT_TRUE(m.services.display->open(8, 6));
    m.services.clock->sleepUntil(1000033);  // exactly on a boundary
    // At 33 the second boundary has just been reached, so the flip takes the third, at 50. From 51
    // the next one is 67.
    m.services.display->flip();
    EXPECT_EQ(m.elapsed(), 50u);
    m.services.clock->sleepUntil(1000051);
    m.services.display->flip();
    EXPECT_EQ(m.elapsed(), 67u);
}

TEST(HeadlessDisplay, PagesTradePlacesAndTheLastPictureStays) {
    Machine m;
    platform::Display* display = m.services.display;
    EXPECT_EQ(display->primary(), nullptr);
    ASSERT_TRUE(display->open(4, 3));
    platform::Image* primary = display->primary();
    platform::Image* back = display->back();
    ASSERT_NE(primary, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(primary->width(), 4);
    // Different colours on the two pages show that a flip exchanges them: afterwards the back page
    // holds the old red picture, not a copy of the blue one. The pages are asked for again because
    // the earlier pointers were taken before the exchange.
    platform::fill(back, 0x0000FF);
    platform::fill(primary, 0xFF0000);
    display->flip();
    EXPECT_EQ(display->primary()->pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(display->back()->pixel(0, 0), 0xFF0000u);
    auto surface = display->createSurface(10, 10);
    EXPECT_NE(surface, nullptr);
    display->close();
    EXPECT_EQ(display->primary(), nullptr);
    EXPECT_EQ(display->createSurface(10, 10), nullptr);
    // After close() the display has no pages left, yet the backend still gives out the last
    // picture shown, so it can be looked at once the run is over.
    ASSERT_NE(m.backend->visiblePage(), nullptr);
    EXPECT_EQ(m.backend->visiblePage()->pixel(3, 2), 0x0000FFu);
}

TEST(HeadlessKeys, ScriptedStateAppearsWhenTheClockGetsThere) {
    Machine m("100 down Left\n150 press Return\n300 up Left\n");
    platform::KeyState keys;
    ASSERT_TRUE(m.services.keyboard->read(keys));
    EXPECT_FALSE(keys.left);
    // One millisecond before the event nothing has changed, and at exactly 100 the key is down. An
    // event counts from its own millisecond on.
    m.services.clock->sleepUntil(1000099);
    m.services.keyboard->read(keys);
    EXPECT_FALSE(keys.left);
    m.services.clock->sleepUntil(1000100);
    m.services.keyboard->read(keys);
    EXPECT_TRUE(keys.left);
    m.services.clock->sleepUntil(1000179);
    m.services.keyboard->read(keys);
    EXPECT_TRUE(keys.enter);
    m.services.clock->sleepUntil(1000180);
    m.services.keyboard->read(keys);
    EXPECT_FALSE(keys.enter) << "a press lasts 30 ms";
    EXPECT_TRUE(keys.left);
    m.services.clock->sleepUntil(1000300);
    m.services.keyboard->read(keys);
    EXPECT_FALSE(keys.left);
    EXPECT_TRUE(m.events().empty()) << "state keys send no window messages";
}

// Reads 100 ms apart, as the name entry makes them: a tap between two reads shows on
// the first read after it and only there; a held key shows on every read.
TEST(HeadlessKeys, ATapBetweenTwoReadsCountsOnce) {
    // Up is tapped twice between the reads at 100 and 200 but shows once. Right is first seen at
    // 300 while held, so its release at 480 is no new tap, and the read at 500 finds nothing.
    Machine m("120 down Left\n140 up Left\n150 down Up\n160 up Up\n170 down Up\n180 up Up\n"
              "250 down Right\n480 up Right\n");
    const struct {
        std::uint32_t at;
        const char* expected;  // left, up, right
    } reads[] = {{100, "---"}, {200, "LU-"}, {300, "--R"}, {400, "--R"}, {500, "---"}};
    for (const auto& read : reads) {
        m.services.clock->sleepUntil(1000000 + read.at);
        platform::KeyState keys;
        ASSERT_TRUE(m.services.keyboard->read(keys));
        // The braces list three characters, so the string is the state of left, up and right in
        // that order.
        const std::string seen = {keys.left ? 'L' : '-', keys.up ? 'U' : '-', keys.right ? 'R' : '-'};
        EXPECT_EQ(seen, read.expected) << "read at " << read.at;
    }
}

// A tap left unread for seconds (the logos do not read the keyboard) is gone by the
// next read; one the game forgot (a box or a new screen took it) is gone at once.
TEST(HeadlessKeys, ATapCountsNeitherSecondsLaterNorAfterItWasForgotten) {
    Machine m("100 press Return\n3000 press Left\n3100 down Up\n3130 up Up\n");
    platform::KeyState keys;
    m.services.clock->sleepUntil(1000000 + 2900);
    ASSERT_TRUE(m.services.keyboard->read(keys));
    EXPECT_FALSE(keys.enter) << "a tap 2.8 s before the read";
    m.services.clock->sleepUntil(1000000 + 3050);
    // Left went up at 3030, so at 3050 the remembered tap is all that is left of it, and this call
    // drops it. Up is tapped at 3100 and is remembered afresh.
    m.services.keyboard->forgetTaps();
    m.services.clock->sleepUntil(1000000 + 3200);
    ASSERT_TRUE(m.services.keyboard->read(keys));
    EXPECT_FALSE(keys.left) << "forgotten before the read";
    EXPECT_TRUE(keys.up) << "tapped after the game forgot the others";
}

TEST(HeadlessKeys, KeysAtTimeZeroAndSetKeys) {
    Machine m("0 down Right\n");
    platform::KeyState keys;
    // The clock has not moved, so an event at time 0 must already count on the first read.
    m.services.keyboard->read(keys);
    EXPECT_TRUE(keys.right);
    platform::KeyState set;
    set.up = true;
    // The given state replaces the old one as a whole: Right, still held by the script, is up
    // afterwards because it is not set here.
    m.backend->setKeys(set);
    m.services.keyboard->read(keys);
    EXPECT_TRUE(keys.up);
    EXPECT_FALSE(keys.right);
}

TEST(HeadlessKeys, HeldWindowKeysRepeat) {
    // Down at 100: messages at 100, 600, 633, 666, ... while held; up at 700.
    Machine m("100 down Escape\n700 up Escape\n1000 press F1\n");
    const struct {
        std::uint32_t until;
        Events expected;
    } steps[] = {
        {99, {}},  {100, {"Escape"}}, {599, {}}, {600, {"Escape repeat"}}, {632, {}}, {633, {"Escape repeat"}},
        {666, {"Escape repeat"}}, {699, {"Escape repeat"}}, {1000, {"F1"}}, {2000, {}},
    };
    // Each step takes the waiting messages out of the queue. Repeats merge into a message that is
    // still waiting, so fewer stops would show fewer of them. The repeat after 699 would be due at
    // 732, past the release at 700.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.until);
        m.services.clock->sleepUntil(1000000 + step.until);
        EXPECT_EQ(m.events(), step.expected);
    }
}

TEST(HeadlessKeys, RepeatsDoNotPileUpWhileTheGameWaits) {
    Machine m("0 down F3\n");
    m.services.clock->sleepUntil(1000000 + 5000);  // the game-over wait
    EXPECT_EQ(m.events(), (Events{"F3"})) << "the repeats merge into the waiting key-down";
    // Repeats come at 500 and then each 33 ms, which puts them at 4988, 5021 and 5054. Just the
    // one at 5021 falls between the two looks.
    m.services.clock->sleepUntil(1000000 + 5000 + 33);
    EXPECT_EQ(m.events(), (Events{"F3 repeat"})) << "and go on afterwards";
}

TEST(HeadlessKeys, ReleaseAtTheRepeatMomentStopsIt) {
    // The release falls on 500, the very moment the first repeat is due, and it has to be handled
    // first.
    Machine m("0 down Escape\n500 up Escape\n");
    m.services.clock->sleepUntil(1000000 + 2000);
    EXPECT_EQ(m.events(), (Events{"Escape"}));
}

TEST(HeadlessClock, IdleWakesForTheNextScriptedEvent) {
    // A press is a key-down and a release 30 ms later, so this script has events at 250, 400 and
    // 430, and idling stops at each of them.
    Machine m("250 down Up\n400 press Escape\n");
    m.services.clock->idleUntil(1000000 + 1000);
    EXPECT_EQ(m.elapsed(), 250u) << "a state key wakes the idle too";
    m.services.clock->idleUntil(1000000 + 1000);
    EXPECT_EQ(m.elapsed(), 400u);
    m.services.clock->idleUntil(1000000 + 1000);
    EXPECT_EQ(m.elapsed(), 400u) << "a waiting message: no idling";
    // Taking the message out is what lets the next call move on; until then idleUntil returns
    // without moving the clock.
    EXPECT_EQ(m.events(), (Events{"Escape"}));
    m.services.clock->idleUntil(1000000 + 1000);
    EXPECT_EQ(m.elapsed(), 430u) << "the release";
    m.services.clock->idleUntil(1000000 + 1000);
    EXPECT_EQ(m.elapsed(), 1000u);
}

TEST(HeadlessKeys, EditorKeysCarryTheirCharacterAndShift) {
    // Shift is down from 200 to 300, so Plus at 210 has it and Minus at 310 does not. The events
    // are read at 1000, long after Shift went up, so each must carry the state from the moment it
    // was made.
    Machine m("100 press K\n200 down Shift\n210 press Plus\n300 up Shift\n310 press Minus\n");
    m.services.clock->sleepUntil(1000000 + 1000);
    const struct {
        Key key;
        char character;
        bool shift;
    } expected[] = {{Key::Character, 'K', false}, {Key::Plus, 0, true}, {Key::Minus, 0, false}};
    for (const auto& want : expected) {
        WindowEvent event;
        ASSERT_TRUE(m.services.window->nextEvent(event));
        EXPECT_EQ(event.key, want.key);
        EXPECT_EQ(event.character, want.character);
        EXPECT_EQ(event.shift, want.shift);
    }
    EXPECT_TRUE(m.events().empty()) << "the editor's keys do not repeat in a script, and Shift sends nothing";
}

TEST(HeadlessMouse, EventsComeInTimeOrderAndWakeTheIdle) {
    Machine m("100 click 40 50\n300 drag 1 2 3 4\n");
    platform::MouseEvent event;
    EXPECT_FALSE(m.services.mouse->nextEvent(event));
    m.services.clock->idleUntil(1000000 + 1000);
    EXPECT_EQ(m.elapsed(), 100u);
    m.services.clock->idleUntil(1000000 + 1000);
    EXPECT_EQ(m.elapsed(), 100u) << "a waiting mouse event: no idling";
    ASSERT_TRUE(m.services.mouse->nextEvent(event));
    EXPECT_EQ(event.type, platform::MouseEvent::Type::Press);
    EXPECT_EQ(event.x, 40);
    EXPECT_EQ(event.y, 50);
    m.services.clock->sleepUntil(1000000 + 1000);
    std::vector<platform::MouseEvent::Type> types;
    while (m.services.mouse->nextEvent(event)) types.push_back(event.type);
    using Type = platform::MouseEvent::Type;
    // The press of the click was taken above, so its release comes first here. The drag then gives
    // a press, a move and a release.
    EXPECT_EQ(types, (std::vector<Type>{Type::Release, Type::Press, Type::Move, Type::Release}));
    m.services.window->destroy();
    Machine late("100 click 40 50\n");
    // The window goes before the click at 100 is due, so the click has no window to arrive at and
    // is dropped, not kept for later.
    late.services.window->destroy();
    late.services.clock->sleepUntil(1000000 + 1000);
    EXPECT_FALSE(late.services.mouse->nextEvent(event)) << "a destroyed window gets no clicks";
}

TEST(HeadlessWindow, ClosesAfterTheRunTime) {
    Machine m("", 500);
    // The target is far beyond the run time of 500, so the close is what ends this wait.
    m.services.clock->idleUntil(1000000 + 10000);
    EXPECT_EQ(m.elapsed(), 500u) << "idling stops at the close";
    EXPECT_EQ(m.events(), (Events{"Close"}));
    EXPECT_TRUE(m.events().empty()) << "the close comes once";
}

TEST(HeadlessWindow, SleepingOverTheCloseStillReachesItsTarget) {
    Machine m("450 press F1\n", 500);
    // Unlike idling, a sleep is not cut short by events or by the close. What came due on the way
    // waits in the queue in time order: F1 from 450, then the close from 500.
    m.services.clock->sleepUntil(1000000 + 5000);
    EXPECT_EQ(m.elapsed(), 5000u);
    EXPECT_EQ(m.events(), (Events{"F1", "Close"}));
}

TEST(HeadlessWindow, KeysWaitForTheWindowAndEndWithIt) {
    // The last argument leaves the window out, so the test decides when it appears. Escape goes
    // down at 0 and up at 30, both before that.
    Machine m("0 press Escape\n200 press F1\n", 60000, 1000000, 60, false);
    m.services.clock->idleUntil(1000000 + 100);
    EXPECT_EQ(m.elapsed(), 30u) << "without a window nothing is waiting, so idling goes on";
    EXPECT_TRUE(m.events().empty());
    m.services.window->create("test");
    EXPECT_EQ(m.events(), (Events{"Escape"})) << "the key-down made before the window is kept";
    m.services.window->destroy();
    // Each idle stops at the next thing due: F1 down at 200, F1 up at 230, then the target. A
    // waiting message would have held the clock at 200.
    for (std::uint32_t wake : {200u, 230u, 300u}) {
        m.services.clock->idleUntil(1000000 + 300);
        EXPECT_EQ(m.elapsed(), wake) << "F1's key-down does not keep the idle from moving on";
    }
    EXPECT_TRUE(m.events().empty()) << "a destroyed window gets nothing";
}

TEST(HeadlessDialogs, BoxesAreRecordedAndCloseAtOnce) {
    Machine m;
    m.services.dialogs->messageBox("Pause", "Error");
    m.services.dialogs->messageBox("Fehler beim Laden des Bildes", "Fehler");
    ASSERT_EQ(m.backend->messages().size(), 2u);
    EXPECT_EQ(m.backend->messages()[0].text, "Pause");
    EXPECT_EQ(m.backend->messages()[1].caption, "Fehler");
    EXPECT_EQ(m.elapsed(), 0u);
}

TEST(HeadlessAudio, ReadsEverySoundAndRefusesBrokenOrMissingOnes) {
    Machine m;
    // A tiny valid sound, a broken one and a missing one.
    std::string wave = "RIFF";
    // The lengths are given because these literals contain zero bytes, and a string made from a
    // bare literal ends at the first one.
    const std::string body = std::string("WAVEfmt ") + std::string("\x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0", 20) +
                             std::string("data\x04\0\0\0\x01\0\x02\0", 12);
    const std::uint32_t size = static_cast<std::uint32_t>(body.size());
    // The size is stored low byte first. The body has 8 + 20 + 12 = 40 bytes, so one byte holds it
    // and the other three are zero.
    wave += std::string{static_cast<char>(size), 0, 0, 0} + body;
    m.dir.write("media/good.sfx", wave);
    // The opening letters are right, but no format and no sound data follow, so the loader has to
    // look past them.
    m.dir.write("media/bad.sfx", "RIFF....WAVE");
    platform::Audio* audio = m.services.audio;
    const int first = audio->load((m.dir / "media" / "good.sfx").c_str());
    const int second = audio->load((m.dir / "media" / "good.sfx").c_str());
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    // Loading the same file twice gives two handles; the second load does not hand back the first
    // one.
    EXPECT_NE(first, second);
    EXPECT_EQ(audio->load((m.dir / "media" / "bad.sfx").c_str()), -1);
    EXPECT_EQ(audio->load((m.dir / "media" / "missing.sfx").c_str()), -1);
    EXPECT_EQ(audio->load(nullptr), -1);
    // Plays are silent and take no time, whatever the handle.
    audio->playEffect(first);
    audio->playMusic(second, 200);
    audio->playEffect(-1);
    audio->stopAll();
    EXPECT_EQ(m.elapsed(), 0u);
}

TEST(HeadlessBackend, ScriptErrorsAreOneLine) {
    testing_support::TempDir dir;
    // The first line is valid and the second has an unknown action, so one wrong line makes the
    // whole script fail to load. The missing file below must fail in the same way, with a message
    // and no line break in it.
    dir.write("keys.txt", "100 down Left\n200 jump Right\n");
    for (const std::string& file : {(dir / "keys.txt").string(), (dir / "missing.txt").string()}) {
        HeadlessOptions options;
        options.inputFile = file;
        HeadlessBackend backend(options);
        std::string error;
        EXPECT_FALSE(backend.loadScript(error)) << file;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}
