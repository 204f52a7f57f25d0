// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/options.h"

#include <charconv>
#include <limits>

// Holds the help text and turns the argument list into a LaunchOptions. parseOptions walks the
// arguments once with a Parser, whose cursor moves past an option and also past a value taken from
// the following argument. A helper that meets a bad value fills the caller's error text and
// returns false, and the loop passes that false straight on. Rules between options are checked
// after the loop, so their order on the command line does not matter. The ranges and defaults in
// the text are written by hand and must be kept in step with the limits in parseOptions and the
// defaults in LaunchOptions.
const char* const usageText =
    "Usage: knoddel [--window[=SCALE]] [--integer-scale] [--refresh HZ] [--start-level N] [--seed N]\n"
    "               [--data DIR] [--edit FILE]\n"
    "       knoddel --headless [--data DIR] [--input FILE] [--run-ms N] [--seed N] [--clock-start MS]\n"
    "                          [--refresh HZ] [--start-level N] [--dump FILE] [--screenshot FILE]\n"
    "\n"
    "  --window[=SCALE]   play in a window, SCALE times 800 x 600 (1 to 8); default: full screen\n"
    "  --integer-scale    enlarge the picture by whole factors only (sharper, wider bars)\n"
    "  --refresh HZ       pace the display at HZ pictures a second (1 to 1000, default 60)\n"
    "  --start-level N    a new game starts at level N (1 to 14)\n"
    "  --seed N           seed the random generator with N instead of the clock\n"
    "  --data DIR         the data directory (bilder/, level/, media/); his.dat is kept there\n"
    "                     when it is writable, else in $XDG_DATA_HOME/knoddel/\n"
    "                     (~/.local/share/knoddel/)\n"
    "  --edit FILE        the level editor on FILE (a new level when it does not exist)\n"
    "  --headless         run without window or sound, on a virtual clock\n"
    "  --input FILE       headless key script: lines 'TIME down|up|press KEY'\n"
    "  --run-ms N         headless: end after N virtual milliseconds (default 60000)\n"
    "  --clock-start MS   headless: the clock's first reading (default 1000000)\n"
    "  --dump FILE        headless: write the game's state as JSON at the end\n"
    "  --screenshot FILE  headless: save the last picture as PNG (or BMP for *.bmp)\n"
    "  --help             show this text\n"
    "  --version          show the game's version\n"
    "\n"
    "Keys: cursor keys steer, Enter takes, Esc leaves, F1 pauses, F3 gives up a life,\n"
    "Alt+Enter or F11 switches between full screen and window.\n";

namespace {

// Takes plain decimal digits only: the test of the first character turns away an empty text, a
// sign and a leading space. value may already hold a rejected number when the result is false, so
// it counts only on true.
bool parseNumber(const std::string& text, std::uint64_t minimum, std::uint64_t maximum, std::uint64_t& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    // from_chars stops at the first character that is no digit, so "12x" ends before the x and
    // fails the comparison with the text's end. A number too large for 64 bits shows up in status.
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size() && value >= minimum && value <= maximum;
}

// Reads values for parseOptions. It only refers to the argument list and the error text, so both
// must outlive it; next is the index of the first argument not yet read.
struct Parser {
    const std::vector<std::string>& arguments;
    std::size_t next = 0;
    std::string& error;

    // The result is false in every case, so a caller can report and leave with one return
    // statement.
    bool fail(const std::string& message) {
        error = "knoddel: " + message;
        return false;
    }

    // The value of an option, given as "--name VALUE" or "--name=VALUE".
    bool value(const std::string& name, const std::optional<std::string>& attached, std::string& out) {
        if (attached) {
            out = *attached;
        } else if (next < arguments.size()) {
            // The next argument is taken as it stands, leading dashes included, and stepping past
            // it keeps the main loop from reading it as an option.
            out = arguments[next++];
        } else {
            return fail(name + " needs a value");
        }
        // Catches "--data=" as well as an empty argument after the name; both count as a missing
        // value.
        if (out.empty()) return fail(name + " needs a value");
        return true;
    }

    bool number(const std::string& name, const std::optional<std::string>& attached, std::uint64_t minimum,
                std::uint64_t maximum, std::uint64_t& out) {
        std::string text;
        if (!value(name, attached, text)) return false;
        if (!parseNumber(text, minimum, maximum, out)) {
            // For "--window=9" the line reads: knoddel: --window needs a whole number from 1 to 8,
            // not "9".
            return fail(name + " needs a whole number from " + std::to_string(minimum) + " to " +
                        std::to_string(maximum) + ", not \"" + text + "\"");
        }
        return true;
    }
};

// Upper limit for options kept in 32-bit fields, so the narrowing casts below lose nothing.
constexpr std::uint64_t MaxUnsigned32 = std::numeric_limits<std::uint32_t>::max();

}  // namespace

// The first bad argument ends the parse. On false the caller's options are untouched; on true
// error is left as it was, not cleared.
bool parseOptions(const std::vector<std::string>& arguments, LaunchOptions& options, std::string& error,
                  bool* unknown) {
    LaunchOptions parsed;
    Parser parser{arguments, 0, error};
    // Cleared before the loop, so a known option with a bad value leaves it false; only
    // failUnknown sets it.
    if (unknown) *unknown = false;
    auto failUnknown = [&](const std::string& message) {
        if (unknown) *unknown = true;
        return parser.fail(message);
    };
    bool headlessOnly = false;
    // Remembers the last headless-only option for the error line: "--input a --dump b" without
    // --headless complains about --dump.
    std::string headlessOption;
    while (parser.next < arguments.size()) {
        const std::string& argument = arguments[parser.next++];
        // rfind from position 0 tests the prefix alone. Bare words and single-dash forms such as
        // "-h" end here, and count as unknown.
        if (argument.rfind("--", 0) != 0) return failUnknown("unexpected argument \"" + argument + "\"");
        std::string name = argument;
        std::optional<std::string> attached;
        // Splits at the first equals sign, so "--dump=a=b.json" gives the name --dump and the
        // value a=b.json.
        if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            attached = argument.substr(equals + 1);
        }
        std::uint64_t number = 0;
        auto flag = [&]() {
            if (attached) return parser.fail(name + " takes no value");
            return true;
        };
        // Only notes the option here, because --headless may still follow later on the line.
        auto markHeadless = [&]() {
            headlessOnly = true;
            headlessOption = name;
        };

        if (name == "--help") {
            if (!flag()) return false;
            parsed.help = true;
        } else if (name == "--version") {
            if (!flag()) return false;
            parsed.version = true;
        } else if (name == "--integer-scale") {
            if (!flag()) return false;
            parsed.integerScale = true;
        } else if (name == "--headless") {
            if (!flag()) return false;
            parsed.headless = true;
        } else if (name == "--window") {
            parsed.windowed = true;
            parsed.scale = 1;
            // A scale must be attached with "=". In "--window 2" the 2 stays in the list and is
            // refused as an unexpected argument on the next turn.
            if (attached) {
                if (!parser.number(name, attached, 1, 8, number)) return false;
                parsed.scale = static_cast<int>(number);
            }
        } else if (name == "--refresh") {
            if (!parser.number(name, attached, 1, 1000, number)) return false;
            parsed.refreshHz = static_cast<int>(number);
        } else if (name == "--start-level") {
            if (!parser.number(name, attached, 1, 14, number)) return false;
            parsed.startLevel = static_cast<int>(number);
        } else if (name == "--seed") {
            // Zero is a valid seed; the optional field keeps it apart from no seed given.
            if (!parser.number(name, attached, 0, MaxUnsigned32, number)) return false;
            parsed.seed = static_cast<unsigned>(number);
        } else if (name == "--data") {
            if (!parser.value(name, attached, parsed.dataDir)) return false;
        } else if (name == "--edit") {
            if (!parser.value(name, attached, parsed.editFile)) return false;
        } else if (name == "--input") {
            if (!parser.value(name, attached, parsed.inputFile)) return false;
            markHeadless();
        } else if (name == "--run-ms") {
            if (!parser.number(name, attached, 0, MaxUnsigned32, number)) return false;
            parsed.runMs = static_cast<std::uint32_t>(number);
            markHeadless();
        } else if (name == "--clock-start") {
            if (!parser.number(name, attached, 0, MaxUnsigned32, number)) return false;
            parsed.clockStart = static_cast<std::uint32_t>(number);
            markHeadless();
        } else if (name == "--dump") {
            if (!parser.value(name, attached, parsed.dumpFile)) return false;
            markHeadless();
        } else if (name == "--screenshot") {
            if (!parser.value(name, attached, parsed.screenshotFile)) return false;
            markHeadless();
        } else {
            return failUnknown("unknown option " + name);
        }
    }
    // Asking for help or the version skips these checks, so "--help --dump x" is accepted, though
    // each argument must still parse by itself.
    if (!parsed.help && !parsed.version) {
        if (parsed.headless && parsed.windowed) return parser.fail("--window and --headless exclude each other");
        if (headlessOnly && !parsed.headless) return parser.fail(headlessOption + " needs --headless");
    }
    options = parsed;
    return true;
}
