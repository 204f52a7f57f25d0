/*
 * The services share one simulated clock: sleeping, idling, flipping a page and reading a message
 * box move its time forward instead of waiting, so a test of seconds of play takes no real
 * seconds. Window events are scripted against that time and come out once it is reached. Calls are
 * kept in counters, lists and a start-up log for tests to check, while flags make chosen services
 * fail. The last struct owns the parts, points them at each other, installs them for the game and
 * clears the globals when it ends.
 */
#pragma once
// Small stand-ins for the machine's services, for unit tests of the game's own code.
// A FakeMachine installs itself on construction and leaves no service, display
// global or posted quit behind when it goes.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "platform/services.h"
#include "shell/clock.h"
#include "shell/window.h"

namespace fake {

// The order in which the start-up reached the services, one word each.
inline std::vector<std::string>& startLog() {
    static std::vector<std::string> log;
    return log;
}

struct Clock : platform::Clock {
    std::uint32_t time = 1000000;
    bool performanceCounter = true;
    std::vector<std::uint32_t> sleeps;  // every sleepUntil target
    int idles = 0;
    // The earliest time a scripted window event becomes due; idling stops there.
    std::uint32_t (*nextEventTime)(void* owner, std::uint32_t now) = nullptr;
    void* owner = nullptr;

    // A loop that spins without sleeping would read the clock without end; past this
    // many readings the clock creeps on by itself, so such a test fails instead of hanging.
    std::uint64_t reads = 0;
    static constexpr std::uint64_t SpinLimit = 1000000;

    std::uint32_t now() override {
        if (++reads > SpinLimit) time += 1;
        return time;
    }
    // The target is recorded even when it has already passed; time never moves back.
    void sleepUntil(std::uint32_t until) override {
        sleeps.push_back(until);
        if (!reached(time, until)) time = until;
    }
    void idleUntil(std::uint32_t until) override {
        ++idles;
        if (reached(time, until)) return;
        if (nextEventTime) {
            // With time 1000 and until 1012, an event at 1005 stops the clock at 1005 and one at
            // 1020 lets it run to 1012. An event already due leaves the time as it is, so a caller
            // that never fetches it makes no progress by idling.
            const std::uint32_t event = nextEventTime(owner, time);
            if (!reached(event, until)) {
                if (!reached(time, event)) time = event;
                return;
            }
        }
        time = until;
    }
    bool hasPerformanceCounter() override {
        startLog().push_back("counter");
        return performanceCounter;
    }
};

struct Window : platform::Window {
    struct Scripted {
        std::uint32_t time;
        platform::WindowEvent event;
    };
    Clock* clock = nullptr;
    std::deque<Scripted> script;  // in time order
    bool creatable = true;
    std::string title;
    int creates = 0;
    int destroys = 0;
    bool cursorHidden = false;

    // Events are appended without sorting, so calls must be made in time order; an early event
    // behind a later one waits for it.
    void at(std::uint32_t time, platform::Key key) { script.push_back({time, {platform::WindowEvent::Type::KeyDown, key}}); }
    void closeAt(std::uint32_t time) { script.push_back({time, {platform::WindowEvent::Type::Close, platform::Key::Escape}}); }

    bool create(const char* text) override {
        ++creates;
        startLog().push_back("window");
        title = text;
        return creatable;
    }
    void destroy() override { ++destroys; }
    bool nextEvent(platform::WindowEvent& event) override {
        // The empty check comes first, so a window without a script works with no clock set.
        if (script.empty() || !reached(clock->time, script.front().time)) return false;
        event = script.front().event;
        script.pop_front();
        return true;
    }
    void hideCursor() override {
        startLog().push_back("cursor");
        cursorHidden = true;
    }

    // Static, to fit the clock's plain function pointer; the owner passed along must be a Window.
    static std::uint32_t nextTime(void* owner, std::uint32_t now) {
        auto* window = static_cast<Window*>(owner);
        // With no event left, the answer lies about 12 days ahead, less than half the 32-bit
        // range, so a signed time difference still counts it as future.
        return window->script.empty() ? now + 0x40000000u : window->script.front().time;
    }
};

struct Display : platform::Display {
    Clock* clock = nullptr;
    bool openable = true;
    bool givePrimary = true;
    bool giveBack = true;
    std::uint32_t flipCost = 0;  // milliseconds a flip takes
    std::unique_ptr<platform::Image> pages[2];
    std::vector<std::uint32_t> flipTimes;
    bool opened = false;
    int closes = 0;

    bool open(int width, int height) override {
        startLog().push_back("display");
        if (!openable) return false;
        pages[0] = platform::makeImage(width, height);
        pages[1] = platform::makeImage(width, height);
        opened = true;
        return true;
    }
    void close() override {
        ++closes;
        // The pages stay allocated until the next open replaces them, but primary and back return
        // null from here on.
        opened = false;
    }
    platform::Image* primary() override { return givePrimary && opened ? pages[0].get() : nullptr; }
    platform::Image* back() override { return giveBack && opened ? pages[1].get() : nullptr; }
    void flip() override {
        // The pixels change places, not the images, so pointers the game took from primary and
        // back keep their roles. The display must have been opened before.
        pages[0]->swapPixels(*pages[1]);
        if (clock) {
            clock->time += flipCost;
            // Noted after the cost is added: this is the time the flip returns, not when it began.
            flipTimes.push_back(clock->time);
        }
    }
    bool isOpen() const override { return opened; }
};

struct Text : platform::TextWriter {
    struct Call {
        platform::Image* target;
        int x;
        int y;
        std::string text;
        bool transparent;
    };
    std::vector<Call> calls;
    void draw(platform::Image* target, int x, int y, std::string_view text, bool transparent) override {
        calls.push_back({target, x, y, std::string(text), transparent});
    }
};

struct Dialogs : platform::Dialogs {
    struct Box {
        std::string text;
        std::string caption;
    };
    std::vector<Box> boxes;
    std::string debug;
    // Runs while a box is open, as the user's reading time.
    std::uint32_t readingTime = 0;
    Clock* clock = nullptr;
    void messageBox(std::string_view text, std::string_view caption) override {
        boxes.push_back({std::string(text), std::string(caption)});
        // Events that fall due during the reading time stay in the window's script and are
        // delivered after the box has returned.
        if (clock) clock->time += readingTime;
    }
    void debugOutput(std::string_view text) override { debug += text; }
};

struct Keyboard : platform::Keyboard {
    bool openable = true;
    bool lost = false;
    platform::KeyState keys;
    int opens = 0;
    int closes = 0;
    int acquires = 0;
    int reads = 0;
    bool open() override {
        ++opens;
        startLog().push_back("keyboard");
        return openable;
    }
    void close() override { ++closes; }
    bool read(platform::KeyState& state) override {
        ++reads;
        // A failed read leaves the caller's state untouched, and reads go on failing until acquire
        // is called.
        if (lost) return false;
        state = keys;
        return true;
    }
    void acquire() override {
        ++acquires;
        lost = false;
    }
};

struct Audio : platform::Audio {
    struct Call {
        std::string call;
        int sound;
        int repeats;
    };
    std::vector<std::string> loads;
    std::vector<std::string> failing;  // paths whose load fails
    std::vector<Call> calls;
    int opens = 0;
    int closes = 0;
    bool open() override {
        ++opens;
        return true;
    }
    void close() override { ++closes; }
    int load(const char* path) override {
        startLog().push_back("sound");
        for (const std::string& bad : failing)
            if (bad == path) return -1;
        loads.push_back(path);
        // The first successful load gives 100, the next 101. A failed one uses up no handle,
        // though it still adds its word to the start-up log.
        return 100 + static_cast<int>(loads.size()) - 1;  // handles unlike slot numbers
    }
    void playEffect(int sound) override { calls.push_back({"effect", sound, 0}); }
    void playMusic(int sound, int repeats) override { calls.push_back({"music", sound, repeats}); }
    void stopAll() override { calls.push_back({"stopAll", -1, 0}); }
};

// Every service present, wired to one clock.
struct Machine {
    Clock clock;
    Window window;
    Display display;
    Text text;
    Dialogs dialogs;
    Keyboard keyboard;
    Audio audio;

    Machine() {
        startLog().clear();
        window.clock = &clock;
        display.clock = &clock;
        dialogs.clock = &clock;
        clock.nextEventTime = &Window::nextTime;
        clock.owner = &window;
        install();
    }
    ~Machine() {
        // The services go first, then the globals that may still point into this object.
        platform::install({});
        mainWindow = nullptr;
        directDraw = nullptr;
        primarySurface = nullptr;
        backBuffer = nullptr;
        clearQuitMessage();
    }
    // The parts hold pointers to each other, and a copy's would still point into the original.
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void install() {
        platform::install({&window, &clock, &display, &text, &dialogs, &keyboard, &audio});
    }
    // Opens the display and sets the display globals, as the start-up does.
    void openDisplay() {
        // Installed again, so that this machine is the one in use even if other services were
        // installed since it was built.
        install();
        mainWindow = &window;
        initDisplay();
    }
};

}  // namespace fake
