// The game's counters survive the process being killed at any moment of a save: a child
// process keeps saving through the game's own preference path and is killed with SIGKILL at
// random points, a hundred times; each time the file is whole and holds the last value that
// was saved or the one being saved. Symlinks planted in the data folder are never followed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "engine/platform/prefs.h"
#include "engine/scene/world.h"
#include "game/core/state/prefs.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::stringstream s;
    s << std::ifstream(file, std::ios::binary).rdbuf();
    return s.str();
}

// Saves rateUsCheck = 1, 2, 3... for ever, telling the parent each value once it is saved.
[[noreturn]] void saveForever(const std::string& prefsFile, int reportFd, int from) {
    eng::PrefStore store(prefsFile, nullptr);
    eng::Platform platform;
    platform.prefs = &store;
    platform.echoLog = false;
    eng::World world(platform);
    for (int v = from;; ++v) {
        game::Prefs::setInt(world, "rateUsCheck", v);
        game::Prefs::setInt(world, "rated", v % 2);
        if (::write(reportFd, &v, sizeof v) != sizeof v) ::_exit(1);
    }
}

TEST(PrefsKill, FileIsAlwaysTheOldOrTheNewOneAndNoLinkIsFollowed) {
    const fs::path dir = fs::temp_directory_path() / ("prefs_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path prefs = dir / "data" / "prefs.txt";
    // Where a followed link would write: it must stay as it is, or never come to be.
    std::ofstream(dir / "victim.txt") << "not yours\n";
    fs::create_symlink(dir / "victim.txt", dir / "data" / "prefs.txt.tmp");
    fs::create_symlink(dir / "victim.txt", dir / "data" / "prefs.txt.damaged");
    fs::create_symlink(dir / "created_by_link.txt", dir / "data" / "prefs.txt.tmp.AAAAAA");

    std::mt19937 rng(1234);
    int saved = 0;  // the last value the child reported as saved
    for (int round = 0; round < 100; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            saveForever(prefs.string(), pipeFds[1], saved + 1);
        }
        ::close(pipeFds[1]);
        // Let a random number of saves finish, then strike somewhere inside the next one.
        const int saves = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int n = 0; n < saves; ++n) ASSERT_EQ(::read(pipeFds[0], &saved, sizeof saved), ssize_t(sizeof saved));
        volatile int busy = 0;
        for (int spin = std::uniform_int_distribution<int>(0, 200000)(rng); spin > 0; --spin) busy = busy + 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Saves that finished between the last read and the kill.
        for (int v; ::read(pipeFds[0], &v, sizeof v) == ssize_t(sizeof v);) saved = v;
        ::close(pipeFds[0]);

        std::vector<std::string> log;
        eng::PrefStore reread(prefs.string(), [&](const std::string& line) { log.push_back(line); });
        const int value = reread.getInt("rateUsCheck");
        EXPECT_TRUE(log.empty()) << "round " << round << ": " << log.front();
        // The old value, or the new one if the kill came after its rename.
        EXPECT_TRUE(value == saved || value == saved + 1) << "round " << round << ": " << value << " after " << saved;
        // Whole lines only; `rated` may still be the one of the save before.
        const std::string text = readAll(prefs);
        EXPECT_TRUE(std::regex_match(text, std::regex("rateUsCheck=" + std::to_string(value) + "\nrated=[01]\n")))
            << "round " << round << ": " << text;
        saved = value;
    }
    EXPECT_EQ(readAll(dir / "victim.txt"), "not yours\n");
    EXPECT_FALSE(fs::exists(dir / "created_by_link.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "data" / "prefs.txt.damaged"));
    EXPECT_FALSE(fs::is_symlink(prefs));
    fs::remove_all(dir);
}

}  // namespace
