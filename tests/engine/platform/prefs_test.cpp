/*
 * Drives eng::PrefStore against real files and checks three things together: the values it
 * returns, the bytes left on disk and the lines it logs. The fixture makes a fresh folder for each
 * test, and open() builds a store on path_ whose log callback appends to log_. Restarts are played
 * by opening a second store on the same path. Since stores opened by one test share log_, tests
 * clear it before the step whose log lines they count.
 */
#include "engine/platform/prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each test gets its own folder with the preferences file in it, and the log lines.
class PrefsTest : public testing::Test {
protected:
    // The process id and test name keep runs going on at the same time apart; the folder is
    // emptied first because an earlier process with the same id may have left files there.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("prefs_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.txt").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // path_ is read at the moment of the call, so a test can point it elsewhere before opening.
    // The callback holds this, so the store must not outlive the fixture.
    eng::PrefStore open() {
        return eng::PrefStore(path_, [this](std::string line) { log_.push_back(std::move(line)); });
    }
    // Binary mode keeps the bytes exactly as given, which the damaged-file test relies on when it
    // compares whole files.
    void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string readFile() const {
        std::stringstream s;
        s << std::ifstream(path_, std::ios::binary).rdbuf();
        return s.str();
    }

    fs::path dir_;
    std::string path_;
    std::vector<std::string> log_;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        auto prefs = open();
        EXPECT_EQ(prefs.getInt("volume"), 0);  // no file yet: zeros, told once
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find(path_), std::string::npos);
        // Dropping the missing-file line here lets the empty-log check at the end cover the later
        // saves and the second open.
        log_.clear();
        EXPECT_TRUE(prefs.setInt("volume", 7));
        // The lowest 32-bit int is written as a subtraction because 2147483648 does not fit an
        // int, so negating it directly would not give an int constant.
        EXPECT_TRUE(prefs.setInt("cars.unlocked", -2147483647 - 1));
        EXPECT_TRUE(prefs.setInt("volume", 9));
    }
    auto prefs = open();
    EXPECT_EQ(prefs.getInt("volume"), 9);
    EXPECT_EQ(prefs.getInt("cars.unlocked"), -2147483647 - 1);
    EXPECT_EQ(prefs.getInt("never.set"), 0);
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST_F(PrefsTest, DamagedFileKeepsGoodLinesAndLogsOnce) {
    // The s suffix keeps the NUL inside the text; a plain literal would end there and drop the
    // lines after it. Only volume=5 and music=1 count as good: 99999999999 is beyond a 32-bit int,
    // "2 " has a trailing space, and "cut=" has no value.
    writeFile(path_, "volume=5\n"
                                 "garbage line\n"
                                 "speed=fast\n"
                                 "big=99999999999\n"
                                 "a=b=3\n"
                                 "=4\n"
                                 "ctl\x01key=6\n"
                                 "\x89PNG\x00\xff\xfe=1\n"
                                 "music=1\n"
                                 "trailing=2 \n"
                                 "cut="s);
    auto prefs = open();
    EXPECT_EQ(prefs.getInt("volume"), 5);
    EXPECT_EQ(prefs.getInt("music"), 1);
    for (const char* lost : {"speed", "big", "a", "a=b", "trailing", "cut"}) EXPECT_EQ(prefs.getInt(lost), 0) << lost;
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(path_), std::string::npos);
    EXPECT_NE(log_[0].find("damaged"), std::string::npos);

    // The next save writes a clean file with the lines that were understood; the damaged
    // file is kept aside whole first.
    const std::string damaged = readFile();
    EXPECT_NE(log_[0].find("kept as " + path_ + ".damaged"), std::string::npos) << log_[0];
    EXPECT_TRUE(prefs.setInt("volume", 6));
    // Saved keys come out sorted, so music precedes volume although the damaged file had them the
    // other way round.
    EXPECT_EQ(readFile(), "music=1\nvolume=6\n");
    std::stringstream kept;
    kept << std::ifstream(path_ + ".damaged", std::ios::binary).rdbuf();
    EXPECT_EQ(kept.str(), damaged);
}

TEST_F(PrefsTest, KeysThatWouldBreakTheFileAreRefused) {
    auto prefs = open();
    // With the s suffix "nul\0" is four bytes long, NUL included; without it the key would be
    // plain "nul".
    for (const std::string& key : {"a=b"s, "line\nbreak"s, "tab\tkey"s, ""s, "nul\0"s}) {
        log_.clear();
        EXPECT_FALSE(prefs.setInt(key, 1));
        EXPECT_EQ(prefs.getInt(key), 0);
        // One line covers both calls above: a refused set followed by a get of the same key logs
        // once in total.
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_EQ(log_[0].find('\n'), std::string::npos) << log_[0];
    }
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(PrefsTest, CrashBeforeRenameLeavesOldValues) {
    open().setInt("volume", 3);
    log_.clear();  // the first open found no file
    // What a crash after writing the temp file, before the rename, leaves behind.
    writeFile(path_ + ".tmp.Ab12Cd", "volume=8\nhalf");
    auto prefs = open();
    EXPECT_EQ(prefs.getInt("volume"), 3);
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(prefs.setInt("music", 1));
    EXPECT_EQ(readFile(), "music=1\nvolume=3\n");
    // A successful save must leave prefs.txt alone in the folder, so the stale temp file is gone
    // as well as any the save itself made.
    for (auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename(), "prefs.txt");
}

TEST_F(PrefsTest, UnwritableFolderKeepsValueForThisRunAndLogs) {
    // A regular file where the folder should be: no one, not even root, can write under it.
    writeFile((dir_ / "blocked").string(), "");
    path_ = (dir_ / "blocked" / "prefs.txt").string();
    auto prefs = open();
    log_.clear();  // no file to read there either
    EXPECT_FALSE(prefs.setInt("volume", 4));
    // The failed save still leaves the new value in memory, so the caller reads 4 until the store
    // goes away.
    EXPECT_EQ(prefs.getInt("volume"), 4);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("could not save"), std::string::npos);
}

}  // namespace
