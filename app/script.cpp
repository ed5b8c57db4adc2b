/*
 * Reads a text script into commands and plays them on a headless driver. parseScript strips
 * comments and blanks, splits each line into a verb and its rest, and checks the arguments and
 * their ranges, stopping at the first error. runScript relies on those checks: it indexes the
 * numbers and looks up event names without testing them again, so its commands should come from a
 * parse without error. Objects are looked up by name when their command's turn comes, as the scene
 * may have changed by then. Screenshots and dumps go through hooks the caller supplies.
 */
#include "app/script.h"

#include "app/durations.h"

#include <charconv>
#include <sstream>
#include <nlohmann/json.hpp>

namespace app {
namespace {

// Accepts a word that is a number from end to end, so "3s" is refused. "inf" and "nan" do count as
// numbers here; the range check turns them away later.
std::optional<double> number(const std::string& s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// The carriage return is in the set so that files with CRLF line ends read the same.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

// "NAME [N]": names may hold spaces ("6Interiors Repair"), so only a trailing number is
// taken off.
void nameAndOptionalNumber(const std::string& rest, ScriptCommand& c) {
    // "Garage 5" becomes the name "Garage" and the number 5. A name that itself ends in a number
    // needs another one after it: "Bay 2 10" gives "Bay 2" and 10.
    size_t sp = rest.find_last_of(" \t");
    if (sp != std::string::npos) {
        if (auto n = number(rest.substr(sp + 1))) {
            c.name = trim(rest.substr(0, sp));
            c.numbers.push_back(*n);
            return;
        }
    }
    c.name = rest;
}

std::optional<std::string> parseLine(const std::string& verb, const std::string& rest, ScriptCommand& c) {
    auto w = words(rest);
    // The count is checked before anything is stored, and then the numbers go into the command in
    // the order they were written.
    auto numbersOnly = [&](size_t min, size_t max) -> std::optional<std::string> {
        if (w.size() < min || w.size() > max) return verb + ": expected " + std::to_string(min) +
                                                     (max > min ? " to " + std::to_string(max) : "") + " numbers";
        for (auto& x : w) {
            auto n = number(x);
            if (!n) return verb + ": not a number: " + x;
            c.numbers.push_back(*n);
        }
        return std::nullopt;
    };
    if (verb == "wait" || verb == "wiggle") return numbersOnly(1, 1);
    if (verb == "wait-scene" || verb == "move-to") {
        if (rest.empty()) return verb + ": needs a name";
        nameAndOptionalNumber(rest, c);
        return std::nullopt;
    }
    // The whole rest is the name, so "tap Wheel 2" looks for "Wheel 2" and takes no number off.
    if (verb == "tap") {
        if (rest.empty()) return "tap: needs an object name";
        c.name = rest;
        return std::nullopt;
    }
    if (verb == "press") {
        if (rest.empty()) return "press: needs an object name or X Y";
        // Just two words that are both numbers make a point. "press Wheel 2" stays a name, and
        // runScript tells the two forms apart by how many numbers were stored.
        if (w.size() == 2 && number(w[0]) && number(w[1])) return numbersOnly(2, 2);
        c.name = rest;
        return std::nullopt;
    }
    if (verb == "move") return numbersOnly(2, 3);
    if (verb == "release" || verb == "dump") {
        if (!rest.empty()) return verb + ": takes nothing";
        return std::nullopt;
    }
    if (verb == "key") {
        if (rest != "escape") return "key: only \"escape\" is known";
        c.name = rest;
        return std::nullopt;
    }
    if (verb == "app") {
        // Refusing unknown events here is what lets runScript dereference the lookup without a
        // test.
        if (!eng::appEventNamed(rest))
            return "app: expected focus-lost, focus-gained, minimised, restored, background, foreground, portrait or landscape";
        c.name = rest;
        return std::nullopt;
    }
    if (verb == "screenshot") {
        if (rest.empty()) return "screenshot: needs a file";
        c.name = rest;
        return std::nullopt;
    }
    return "unknown command \"" + verb + "\"";
}

// Every number of a command under its rule: the first two of `press` and `move` are a
// point, any other is seconds.
std::optional<std::string> rangeError(const ScriptCommand& c) {
    for (size_t i = 0; i < c.numbers.size(); ++i) {
        // In "move 10 20 3" the 10 and 20 are held to the coordinate range and the 3 to the
        // seconds range.
        const bool point = (c.verb == "press" || c.verb == "move") && i < 2;
        // The two-argument rangeError is found through its NumberRange argument, since this
        // function's own name hides it from ordinary lookup in the unnamed namespace.
        if (auto e = rangeError(c.numbers[i], point ? kScriptCoordinate : kCommandSeconds))
            return c.verb + ": " + (point ? "coordinate " : "seconds ") + *e;
    }
    return std::nullopt;
}

}  // namespace

ParsedScript parseScript(const std::string& text) {
    ParsedScript out;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not a command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so an error names the line as an
        // editor shows it.
        ++lineNo;
        // A hash cuts the line wherever it stands, so object names and file names in a script
        // cannot contain one.
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::string line = trim(raw);
        if (line.empty()) continue;
        size_t sp = line.find_first_of(" \t");
        ScriptCommand c;
        c.line = lineNo;
        c.verb = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : trim(line.substr(sp + 1));
        // The ranges are looked at once the line has parsed; either failure ends up in the same e.
        if (auto e = parseLine(c.verb, rest, c); e || (e = rangeError(c))) {
            out.error = ScriptError{lineNo, *e};
            return out;
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

std::optional<ScriptError> runScript(const std::vector<ScriptCommand>& commands, eng::HeadlessDriver& d,
                                     const ScriptHooks& hooks) {
    for (const ScriptCommand& c : commands) {
        // A quit ends the run wherever the script is: what follows has nothing to act on.
        if (d.quit()) return std::nullopt;
        auto fail = [&](std::string m) { return ScriptError{c.line, std::move(m)}; };
        // The object's centre; a finger cannot touch what is outside the view.
        auto located = [&](eng::Vec3& at, bool mustShow) -> std::optional<std::string> {
            // The lookup gives active objects only, and a failed one leaves the point unset, so
            // callers return before using it.
            eng::GameObject* o = d.object(c.name);
            if (!o) return "no active object \"" + c.name + "\"";
            at = eng::HeadlessDriver::centre(o);
            if (mustShow && !d.inView(at)) return c.verb + ": \"" + c.name + "\" is outside the view";
            return std::nullopt;
        };
        eng::Vec3 at;
        const std::string& v = c.verb;
        if (v == "wait") {
            // parseLine made sure of exactly one number for this verb, so the index is valid.
            d.wait(c.numbers[0]);
        } else if (v == "wait-scene") {
            double timeout = c.numbers.empty() ? 30 : c.numbers[0];
            // A quit during the wait is not a failure: the next turn of the loop, or its end,
            // finishes the script without an error. The message drops fractions, so a timeout of
            // 2.5 reads as 2 s.
            if (!d.waitScene(c.name, timeout) && !d.quit())
                return fail("scene \"" + c.name + "\" not loaded after " + std::to_string(int(timeout)) + " s");
        } else if (v == "tap") {
            if (auto m = located(at, true)) return fail(*m);
            d.press(at);
            d.release();
        } else if (v == "press") {
            if (c.numbers.size() == 2) {
                d.press({float(c.numbers[0]), float(c.numbers[1]), 0});
            } else {
                if (auto m = located(at, true)) return fail(*m);
                d.press(at);
            }
        } else if (v == "move") {
            // Without a third number the duration passed is 0.
            d.move({float(c.numbers[0]), float(c.numbers[1]), 0}, c.numbers.size() > 2 ? c.numbers[2] : 0);
        } else if (v == "move-to") {
            // Unlike tap and press, a move may aim at an object outside the view.
            if (auto m = located(at, false)) return fail(*m);
            d.move(at, c.numbers.empty() ? 0 : c.numbers[0]);
        } else if (v == "wiggle") {
            d.wiggle(c.numbers[0]);
        } else if (v == "release") {
            d.release();
        } else if (v == "key") {
            d.escape();
        } else if (v == "app") {
            d.appEvent(*eng::appEventNamed(c.name));
        } else if (v == "screenshot") {
            // A hook that was not supplied is skipped and counts as success.
            if (hooks.screenshot && !hooks.screenshot(c.name)) return fail("cannot write screenshot " + c.name);
        } else if (v == "dump") {
            if (hooks.dump) hooks.dump();
        }
    }
    return std::nullopt;
}

}  // namespace app
