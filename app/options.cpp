/*
 * Turns the words of the command line into an Options value or one error message. A table gives
 * each option its name, whether it takes a value, and a handler; parseOptions builds getopt_long's
 * list from that table and uses the returned code to find the handler again. Handlers judge a
 * single value, while the limits on frame time and seconds and the search for a content folder
 * wait until the loop is over. The first error ends the parse. getopt_long's state is shared by
 * the whole process, so a lock is held while it is in use.
 */
#include "app/options.h"

#include <getopt.h>

#include <charconv>
#include <functional>
#include <mutex>

#include "app/data_folder.h"
#include "app/durations.h"
#include "app/install_layout.h"

namespace app {

// The default data folder is worked out at run time, so the text shows the path this user would
// get.
std::string usage() {
    return "usage: carservice [OPTION]...\n"
           "A car-service game for children: wash, repair, paint and dress up a car.\n"
           "Options that take a value accept it as --opt VALUE or --opt=VALUE.\n"
           "\n"
           "  --headless         play without a window, at a fixed frame time\n"
           "  --check-content    check every scene against the game and exit\n"
           "  --check-sounds     synthesise every sound, print its levels, check them and exit\n"
           "  --scene NAME       start in scene NAME instead of the first scene\n"
           "  --script FILE      headless: play the input script FILE\n"
           "  --trace FILE       write every event of the run to FILE (JSON Lines)\n"
           "  --seed N           seed of the one random generator (default 1)\n"
           "  --data-dir DIR     preferences, analytics, settings.json and the log (default: " +
           defaultDataDir().string() +
           ")\n"
           "  --config FILE      settings that override the content's and the data folder's\n"
           "  --content DIR      play another content folder (default: the one installed with the game)\n"
           "  --seconds S        headless without a script: run S seconds; window: with --screenshot, when\n"
           "  --frame-time S     headless frame time in seconds (default 1/60)\n"
           "  --screenshot FILE  save the last frame as PNG\n"
           "  --size WxH         the window's size, and headless the screen's and screenshot's (default 1280x720)\n"
           "  --internet MODE    online or offline: what the internet check answers\n"
           "  --verbose          also write the game's log lines to standard error\n"
           "  --version          print the version and exit\n"
           "  -h, --help         print this help and exit\n";
}

namespace {

// One option: its name, whether it takes a value, and what it does with it. A handler
// returns an error message, empty when the value was understood.
struct OptionRule {
    const char* name;
    bool takesValue;
    // An option without a value gets an empty string here.
    std::function<std::string(Options&, const std::string&)> apply;
};

// The whole text must be the number: "12x", an empty value and one too large for T are refused,
// and so is "-1" for an unsigned field. For floating-point fields "inf" and "nan" do parse, so a
// range check has to follow.
template <typename T>
std::string number(const char* name, const std::string& v, T& out) {
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || ptr != v.data() + v.size()) return std::string("--") + name + ": not a number: " + v;
    return {};
}

// Captures which member to set, so one function serves the plain switches; there is no way to
// switch one off again.
std::function<std::string(Options&, const std::string&)> flag(bool Options::*field) {
    return [field](Options& o, const std::string&) { o.*field = true; return std::string(); };
}

// T(v) makes a string or a path from the value. A repeated option overwrites the earlier value, so
// the last one wins.
template <typename T>
std::function<std::string(Options&, const std::string&)> text(std::optional<T> Options::*field) {
    return [field](Options& o, const std::string& v) { o.*field = T(v); return std::string(); };
}

// Built once, on first use, and constant afterwards. An option's place in this list is also its
// getopt_long code, and the pointers ruleOf hands out point into it.
const std::vector<OptionRule>& optionRules() {
    static const std::vector<OptionRule> all = {
        {"headless", false, flag(&Options::headless)},
        {"check-content", false, flag(&Options::checkContent)},
        {"check-sounds", false, flag(&Options::checkSounds)},
        {"help", false, flag(&Options::help)},
        {"version", false, flag(&Options::version)},
        {"verbose", false, flag(&Options::verbose)},
        {"scene", true, text(&Options::scene)},
        {"script", true, text(&Options::script)},
        {"trace", true, text(&Options::trace)},
        {"data-dir", true, text(&Options::dataDir)},
        {"config", true, text(&Options::config)},
        {"screenshot", true, text(&Options::screenshot)},
        {"content", true, [](Options& o, const std::string& v) { o.content = v; return std::string(); }},
        {"internet", true,
         [](Options& o, const std::string& v) {
             if (v != "online" && v != "offline") return "--internet must be online or offline: " + v;
             o.internet = v == "online";
             return std::string();
         }},
        {"seed", true, [](Options& o, const std::string& v) { return number("seed", v, o.seed); }},
        {"seconds", true, [](Options& o, const std::string& v) { return number("seconds", v, o.seconds); }},
        {"frame-time", true, [](Options& o, const std::string& v) { return number("frame-time", v, o.frameTime); }},
        {"size", true,
         [](Options& o, const std::string& v) {
             // "640x480" splits at the first x into 640 and 480. In "640x480x2" the second part is
             // "480x2", which number() refuses. The field is set after both sides pass, so a bad
             // size leaves it empty.
             const size_t x = v.find('x');
             Options::Size size;
             if (x == std::string::npos || !number("size", v.substr(0, x), size.width).empty() ||
                 !number("size", v.substr(x + 1), size.height).empty())
                 return "--size must be WIDTHxHEIGHT in pixels: " + v;
             if (auto e = rangeError(size.width, kScreenPixels)) return "--size width " + *e;
             if (auto e = rangeError(size.height, kScreenPixels)) return "--size height " + *e;
             o.size = size;
             return std::string();
         }},
    };
    return all;
}

// getopt_long keeps its place in globals; one parse at a time.
std::mutex getoptLock;

// getopt_long answers a long option with its code: kFirst + its place in optionRules().
constexpr int kFirst = 1000;

// Maps a code back to its rule: 1000 is the first entry, 1002 the third. Codes outside the table,
// such as 'h' or 0, give null, which the callers use to tell known options from unknown ones.
const OptionRule* ruleOf(int code) {
    return code >= kFirst && size_t(code - kFirst) < optionRules().size() ? &optionRules()[size_t(code - kFirst)] : nullptr;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions p;
    Options& o = p.options;

    std::vector<option> longOptions;
    // With a null flag pointer getopt_long returns the last member of the entry, here the code
    // that ruleOf understands.
    for (size_t i = 0; i < optionRules().size(); ++i)
        longOptions.push_back({optionRules()[i].name, optionRules()[i].takesValue ? required_argument : no_argument, nullptr, kFirst + int(i)});
    // getopt_long finds the end of the list by this all-zero entry.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long wants writable C strings behind argv[1..], with the program name first.
    std::vector<std::string> storage = {"carservice"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of storage, so storage must not grow or change from
    // here on.
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    bool contentGiven = false;
    std::lock_guard lock(getoptLock);
    optind = 0;  // a fresh parse (GNU), also after an earlier one
    opterr = 0;  // the messages below are ours
    // "+": stop at the first word that is not an option, which is then reported.
    for (;;) {
        int index = -1;
        // The colon after "+" makes a missing value come back as ':' and not as '?', which lets
        // the two get different messages.
        const int c = getopt_long(int(storage.size()), argv.data(), "+:h", longOptions.data(), &index);
        if (c == -1) break;
        const std::string given = argv[optind - 1];
        if (c == 'h') {
            o.help = true;
        } else if (c == ':') {
            // The option as typed, without a value it never got.
            p.error = (ruleOf(optopt) ? std::string("--") + ruleOf(optopt)->name : given) + " needs a value";
        } else if (c == '?') {
            // For "--headless=1" optopt holds the option's code, so the rule is found and the
            // fault is the value. For an unknown long option it is 0 and no rule matches.
            p.error = ruleOf(optopt) ? std::string("--") + ruleOf(optopt)->name + " takes no value"
                                     : "unknown option " + given;
        } else if (const OptionRule* s = ruleOf(c)) {
            p.error = s->apply(o, optarg ? std::string(optarg) : std::string());
            // The comparison goes through string_view because two plain char pointers would be
            // compared by address. An empty --content= also counts as given and stops the search
            // below.
            if (s->name == std::string_view("content")) contentGiven = true;
        }
        if (!p.error.empty()) return p;
    }
    // Words left over here did not belong to an option. storage and argv share the same indexes,
    // so optind picks the right word.
    if (optind < int(storage.size())) {
        p.error = "unknown option " + storage[size_t(optind)];
        return p;
    }
    // Checked once after the loop, so of a repeated option the last value is judged. NaN and
    // infinity, which number() lets through, are refused here.
    if (auto e = rangeError(o.frameTime, kFrameTime)) p.error = "--frame-time " + *e + " seconds";
    else if (auto e = rangeError(o.seconds, kRunSeconds)) p.error = "--seconds " + *e;
    // The search touches the disk, so it is left out when a folder was named.
    if (!contentGiven) o.content = findContentDir();
    return p;
}

}  // namespace app
