#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/platform/file_write.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whatever lies at the name, opening it for output answers at once: the game's own file is
// written, anything that would redirect or stall the write is refused and left as it was.
TEST(OutputFile, OpensOnlyWhatCannotRedirectOrStallTheWrite) {
    const fs::path dir = fs::temp_directory_path() / ("carservice-file-write-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path at = dir / "out.jsonl", elsewhere = dir / "elsewhere";
    int reader = -1;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        eng::WriteMode mode;
        const char* refusal;  // empty when the file opens
        const char* after;    // what the file holds after writing "new"
    } cases[] = {
        {"no file yet", [] {}, eng::WriteMode::Truncate, "", "new"},
        {"a file, truncated", [&] { std::ofstream(at) << "old"; }, eng::WriteMode::Truncate, "", "new"},
        {"a file, appended to", [&] { std::ofstream(at) << "old"; }, eng::WriteMode::Append, "", "oldnew"},
        {"a symlink", [&] { std::ofstream(elsewhere) << "keep"; fs::create_symlink(elsewhere, at); },
         eng::WriteMode::Append, "is a symbolic link; not followed", ""},
        {"a dangling symlink", [&] { fs::create_symlink(elsewhere, at); }, eng::WriteMode::Truncate,
         "is a symbolic link; not followed", ""},
        {"a FIFO nobody reads", [&] { ::mkfifo(at.c_str(), 0644); }, eng::WriteMode::Append, "is not a regular file", ""},
        {"a FIFO with a reader", [&] { ::mkfifo(at.c_str(), 0644); reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK); },
         eng::WriteMode::Truncate, "is not a regular file", ""},
        {"a folder", [&] { fs::create_directory(at); }, eng::WriteMode::Truncate, "is a folder, not a file", ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(at);
        fs::remove_all(elsewhere);
        c.arrange();
        eng::OutputFile out = eng::openOutputFile(at, c.mode);
        if (reader >= 0) ::close(reader);
        reader = -1;
        EXPECT_EQ(out.error, c.refusal) << c.what;
        if (out) {
            EXPECT_EQ(::write(out.fd, "new", 3), 3) << c.what;
            ::close(out.fd);
            EXPECT_EQ(contents(at), c.after) << c.what;
        }
        if (fs::exists(elsewhere)) EXPECT_EQ(contents(elsewhere), "keep") << c.what;
        else EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere))) << c.what;
    }
    // A device named on purpose takes the output: /dev/null swallows it, /dev/full fails the write.
    for (const char* device : {"/dev/null", "/dev/full"}) {
        eng::OutputFile out = eng::openOutputFile(device, eng::WriteMode::Truncate);
        EXPECT_TRUE(out) << device << ": " << out.error;
        if (out) ::close(out.fd);
    }
    fs::remove_all(dir);
}

}  // namespace
