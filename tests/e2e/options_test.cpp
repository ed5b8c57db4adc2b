// The command line as users type it: values after a space or an equals sign, the same
// messages for what it cannot use, and a window that refuses to play unseen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/data_folder.h"
#include "app/options.h"
#include "fixture_support.h"

namespace {

// Each row goes through app::parseOptions and its error must match word for word. Understood rows
// are then checked against values shared by their group, which the first argument picks: -h,
// --seed, or everything else. A new understood row must carry its group's values or get a branch
// of its own.
TEST(Options, ValuesAfterASpaceOrAnEqualsSignAndTheMessagesForTheRest) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: understood
    } cases[] = {
        {{"--seed", "5", "--scene", "2Selection", "--headless"}, ""},
        {{"--seed=5", "--scene=2Selection", "--headless"}, ""},
        {{"--frame-time=0.02", "--content=/somewhere else", "--verbose"}, ""},
        {{"-h"}, ""},
        {{"--seed=five"}, "--seed: not a number: five"},
        {{"--seed="}, "--seed: not a number: "},
        {{"--script"}, "--script needs a value"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--headless", "stray"}, "unknown option stray"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--internet=maybe"}, "--internet must be online or offline: maybe"},
        {{"--frame-time=0"}, "--frame-time must be from 0.0001 to 1 seconds"},
        {{"--size=1280"}, "--size must be WIDTHxHEIGHT in pixels: 1280"},
        {{"--size=wide x720"}, "--size must be WIDTHxHEIGHT in pixels: wide x720"},
        {{"--size=1280x10"}, "--size height must be from 64 to 8192"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        app::ParsedOptions p = app::parseOptions(c.args);
        EXPECT_EQ(p.error, c.error);
        // A refused row ends here, so nothing is asserted about the options a failed parse leaves
        // behind.
        if (!c.error.empty()) continue;
        if (c.args[0] == "-h") {
            EXPECT_TRUE(p.options.help);
        } else if (c.args[0].starts_with("--seed")) {
            EXPECT_EQ(p.options.seed, 5u);
            EXPECT_EQ(p.options.scene, "2Selection");
            EXPECT_TRUE(p.options.headless);
        } else {
            EXPECT_FLOAT_EQ(p.options.frameTime, 0.02f);
            // The space in the folder's name survives because each element of args is one whole
            // argument; no shell splits it here.
            EXPECT_EQ(p.options.content, "/somewhere else");
            EXPECT_TRUE(p.options.verbose);
        }
    }
}

TEST(Options, SizeSetsTheHeadlessScreenshot) {
    auto dir = fixture::tempDir("size");
    for (auto [size, w, h] : {std::tuple{"", 1280, 720}, {"--size 960x720", 960, 720}, {"--size=1584x720", 1584, 720}}) {
        SCOPED_TRACE(size);
        const auto png = dir / "shot.png";
        // The three runs share one file name. Without this a run that wrote no picture would be
        // judged by the one before it.
        std::filesystem::remove(png);
        // The paths are quoted for the shell but size is left bare, so "--size 960x720" splits
        // into two arguments and the empty string adds none.
        std::string cmd = std::string(CARSERVICE_BIN) + " --headless --seconds 0.1 --data-dir '" + (dir / "data").string() +
                          "' --screenshot '" + png.string() + "' " + size + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::string bytes = fixture::readFile(png);
        // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte type of its
        // IHDR chunk, so the width sits at bytes 16 to 19 and the height at 20 to 23.
        ASSERT_GT(bytes.size(), 24u);
        // PNG integers are big-endian. The unsigned casts keep bytes from 0x80 up from turning
        // negative: 720 is stored as 00 00 02 D0, read as 512 + 208.
        auto be32 = [&](size_t at) {
            return int((unsigned char)bytes[at]) << 24 | int((unsigned char)bytes[at + 1]) << 16 |
                   int((unsigned char)bytes[at + 2]) << 8 | int((unsigned char)bytes[at + 3]);
        };
        EXPECT_EQ(be32(16), w);
        EXPECT_EQ(be32(20), h);
    }
}

// Runs the game binary with `env` before it; its exit code and what it printed.
std::pair<int, std::string> run(const std::string& env, const std::string& args) {
    std::string out;
    // Standard error is folded into the pipe, so error messages and the dynamic loader's reports
    // end up in the returned text too.
    FILE* p = ::popen((env + " " CARSERVICE_BIN " " + args + " 2>&1").c_str(), "r");
    if (!p) return {-1, ""};
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int status = ::pclose(p);
    // pclose gives a wait status, not an exit code. A game ended by a signal comes back as -1,
    // which no normal exit can give.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Options, NoDisplayNoWindowAndTheHelpNamesTheDataFolder) {
    auto dir = fixture::tempDir("options");
    // All three variables are removed, so the desktop session of the machine running the tests
    // cannot supply a display.
    auto [code, out] = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                           "--data-dir '" + (dir / "data").string() + "'");
    EXPECT_EQ(code, 1);
    // Compared whole: the message must be the only thing printed on either stream.
    EXPECT_EQ(out, "no display: set DISPLAY or WAYLAND_DISPLAY, or use --headless\n");

    auto [helpCode, help] = run("env XDG_DATA_HOME='" + dir.string() + "'", "--help");
    EXPECT_EQ(helpCode, 0);
    EXPECT_NE(help.find((dir / "plombwixo" / "carservice").string()), std::string::npos) << help;
    EXPECT_FALSE(std::filesystem::exists(dir / "plombwixo")) << "--help made the data folder";
}

// libcurl and the libraries it brings are opened by the first request, so a start with no
// house-ad service configured never loads them; with one configured the menu's fetcher
// does (the address is a closed port: only the loading is looked at).
TEST(Options, TheHttpLibraryLoadsOnlyWhenAHouseAdServiceIsConfigured) {
    auto dir = fixture::tempDir("lazy-http");
    std::ofstream(dir / "promo.json") << R"({"crossPromotionBase": "http://127.0.0.1:9"})";
    for (bool configured : {false, true}) {
        SCOPED_TRACE(configured ? "service configured" : "no service");
        const std::string config = configured ? " --config '" + (dir / "promo.json").string() + "'" : "";
        // LD_DEBUG=files makes the loader report the shared objects it handles, so a library's
        // file name in the output is the evidence that it was opened.
        auto [code, out] = run("env LD_DEBUG=files", "--headless --seconds 0.5 --internet online --data-dir '" +
                                                         (dir / "data").string() + "'" + config);
        EXPECT_EQ(code, 0) << out;
        EXPECT_EQ(out.find("libcurl.so") != std::string::npos, configured);
    }
}

// libebur128 is opened by the sound check's first measurement: a game's start never loads it.
TEST(Options, TheLoudnessLibraryLoadsOnlyForTheSoundCheck) {
    auto dir = fixture::tempDir("lazy-loudness");
    auto [playCode, play] = run("env LD_DEBUG=files", "--headless --seconds 0.5 --data-dir '" + (dir / "data").string() + "'");
    EXPECT_EQ(playCode, 0) << play;
    EXPECT_EQ(play.find("libebur128.so"), std::string::npos);
    // The same search under the same LD_DEBUG must succeed here, which shows that its absence from
    // the run above means something.
    auto [checkCode, check] = run("env LD_DEBUG=files", "--check-sounds");
    EXPECT_EQ(checkCode, 0) << check;
    EXPECT_NE(check.find("libebur128.so"), std::string::npos);
}

TEST(DataFolder, AnEarlierVersionsFolderMovesInOnceAndNeverOverAFolderOfToday) {
    namespace fs = std::filesystem;
    auto dir = fixture::tempDir("datafolder");
    // The pointer from getenv may not outlive the setenv below, so the value is copied; afterwards
    // saved only tells set from unset.
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string keep = saved ? saved : "";
    // This changes the test process itself, because the data folder functions are called directly
    // and not through the game binary.
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    const fs::path today = app::defaultDataDir();
    EXPECT_EQ(today, dir / "plombwixo" / "carservice");

    fs::create_directories(dir / "PlombWixoQuendo" / "CarService");
    std::ofstream(dir / "PlombWixoQuendo" / "CarService" / "prefs.txt") << "rated 1\n";
    // Today's folder does not exist yet, so the earlier one is taken over with its contents, and
    // its parent folder must be gone as well.
    app::adoptEarlierDataDir(today);
    EXPECT_EQ(fixture::readFile(today / "prefs.txt"), "rated 1\n");
    EXPECT_FALSE(fs::exists(dir / "PlombWixoQuendo"));

    // Once today's folder exists, an earlier one is left alone.
    fs::create_directories(dir / "PlombWixoQuendo" / "CarService");
    // The text differs from the first file's, so the check below can tell a kept file from a
    // replaced one.
    std::ofstream(dir / "PlombWixoQuendo" / "CarService" / "prefs.txt") << "rated 0\n";
    app::adoptEarlierDataDir(today);
    EXPECT_EQ(fixture::readFile(today / "prefs.txt"), "rated 1\n");

    // A variable that was unset is unset again rather than left empty. The EXPECT checks above do
    // not return on failure, so later tests get their environment back even then.
    if (saved) setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

}  // namespace
