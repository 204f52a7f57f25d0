// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The services the game needs of the machine, one small interface each. A backend
// (sdl/ or headless/) implements them and installs itself with install(). Any
// service may be absent (null): the game's own wrappers then do nothing, which is
// how the level tools run the rules with no window, display or sound at all.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/image.h"

namespace platform {

// The keys that reach the game as window messages. Everything else is read as state.
// Esc, F1 and F3 serve the game; the others serve the level editor.
enum class Key { Escape, F1, F3, Tab, Plus, Minus, Character };

struct WindowEvent {
    enum class Type { KeyDown, Close };
    Type type = Type::KeyDown;
    Key key = Key::Escape;
    char character = 0;  // Key::Character: 'A' to 'Z' or '0' to '9'
    bool shift = false;  // a Shift key was held
    bool repeat = false;  // made by the keyboard's auto-repeat of a key still held
};

class Window {
public:
    virtual ~Window() = default;
    virtual bool create(const char* title) = 0;  // the one 800 x 600 window
    virtual void destroy() = 0;
    // Non-blocking: takes the next waiting event. A held key sends its key-down again
    // and again, each of those marked as a repeat.
    virtual bool nextEvent(WindowEvent& event) = 0;
    virtual void hideCursor() = 0;
    // For the game's waits: serves the window's own messages (uncovered, resized,
    // focus) and leaves the keys waiting for nextEvent; true when a close request
    // waits. A window with nothing to serve says no.
    virtual bool serveWindowMessages() { return false; }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t now() = 0;  // milliseconds; wraps after 2^32
    // Sleeps until now() has reached time (wrap-safe), or until a close request waits;
    // meanwhile it serves only the window's own messages (Window::serveWindowMessages).
    virtual void sleepUntil(std::uint32_t time) = 0;
    // Sleeps until time, or until a window event is waiting, whichever comes first.
    virtual void idleUntil(std::uint32_t time) = 0;
    virtual bool hasPerformanceCounter() = 0;
};

// The flip chain: a visible primary page and one back page, both width x height.
class Display {
public:
    virtual ~Display() = default;
    virtual bool open(int width, int height) = 0;
    virtual void close() = 0;
    virtual Image* primary() = 0;  // null while closed
    virtual Image* back() = 0;
    // The pages trade places; the new primary is shown and the call returns at the
    // next refresh boundary. Drawing on the primary page is visible without a flip
    // (a backend shows it at the latest when the game next sleeps or shows a box).
    virtual void flip() = 0;
    // The next time the display shows anything (a flip, or the primary page drawn on),
    // it sends the whole page and window, whatever changed: after something else drew
    // over the window (a message box), when it was uncovered or resized, when it came
    // back to the front. A backend that always sends everything ignores it.
    virtual void presentEverythingNextTime() {}
    std::unique_ptr<Image> createSurface(int width, int height) { return isOpen() ? makeImage(width, height) : nullptr; }
    virtual bool isOpen() const = 0;
};

class TextWriter {
public:
    virtual ~TextWriter() = default;
    // White text in the one fixed font, top-left anchored at (x, y). Transparent:
    // only the letter pixels change; opaque: the text's whole cell band turns black.
    // text is Windows-1252. Does nothing for a null target.
    virtual void draw(Image* target, int x, int y, std::string_view text, bool transparent) = 0;
    // The same white letters, each inside a dark edge, so that they read over any
    // picture; only the letters and their edge change (see text_edge.h).
    virtual void drawOutlined(Image* target, int x, int y, std::string_view text);
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal: returns when the box is closed. Texts are Windows-1252.
    virtual void messageBox(std::string_view text, std::string_view caption) = 0;
    virtual void debugOutput(std::string_view text) = 0;
};

struct KeyState {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool enter = false;  // the main Enter key only
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool open() = 0;
    virtual void close() = 0;
    // A key reads as down while it is held, and also on the first read after it went
    // down if it was let go again before that read: a tap shorter than the time
    // between two reads counts once, and a held key reads as it always did. A tap
    // counts only for a read that comes soon after it (KeyTaps::KeptMs), never for
    // one seconds later. Alt+Enter is the window's, not the game's Enter.
    // False while the keyboard is lost (window not in front); acquire() regains it.
    virtual bool read(KeyState& state) = 0;
    virtual void acquire() = 0;
    // Drops the taps not read yet: a message box or a new screen swallowed them.
    virtual void forgetTaps() = 0;
};

// The backend opens the device once, when it is made, and closes it when it goes:
// whatever the game makes and throws away (a game's sound system among them) can only
// load and play, never take the device from the others.
class Audio {
public:
    virtual ~Audio() = default;
    // Opens a sound file; returns a handle >= 0, or -1 when missing or unreadable.
    virtual int load(const char* gamePath) = 0;
    virtual void playEffect(int sound) = 0;  // once, mixed over everything
    // The one looping background: plays 1 + repeats times, and starts only when the
    // current background has ended (at once when none plays).
    virtual void playMusic(int sound, int repeats) = 0;
    virtual void stopAll() = 0;
};

// Mouse positions are pixels of the 800 x 600 picture, wherever the window shows it.
struct MouseEvent {
    enum class Type { Press, Release, Move };
    Type type = Type::Press;
    bool right = false;  // Press and Release: the right button, else the left one
    int x = 0;
    int y = 0;
};

class Mouse {
public:
    virtual ~Mouse() = default;
    // Non-blocking: takes the next waiting event.
    virtual bool nextEvent(MouseEvent& event) = 0;
    virtual void showCursor() = 0;
};

struct Services {
    Window* window = nullptr;
    Clock* clock = nullptr;
    Display* display = nullptr;
    TextWriter* text = nullptr;
    Dialogs* dialogs = nullptr;
    Keyboard* keyboard = nullptr;
    Audio* audio = nullptr;
    Mouse* mouse = nullptr;
};

// Each thread has its own: the level editor's solver runs the rules on a thread of
// its own with a machine of its own, while the window's thread draws.
Services& services();
void install(const Services& backend);

}  // namespace platform
