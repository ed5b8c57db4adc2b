/*
 * Puts a file, a folder, a FIFO or nothing at one path, then reads and maps it under the same
 * rules and expects equal bytes and equal error texts from both. Each case rebuilds the path from
 * scratch, inside a folder named after the process id so that parallel runs stay apart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/platform/file_read.h"
#include "engine/platform/mapped_file.h"

namespace {

namespace fs = std::filesystem;

// Reading a file whole and mapping it follow one set of rules: the same bytes, or the
// same refusal, at once, whatever lies at the name.
TEST(FileRead, ReadingAndMappingGiveTheSameBytesOrRefuseAlike) {
    const fs::path dir = fs::temp_directory_path() / ("carservice-file-read-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path at = dir / "file";
    std::string big(10000, 'x');
    // The repeating alphabet makes content depend on position: offset 0 holds 'a' and offset 4096
    // holds 'o', so a block read from the wrong place shows.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char('a' + i % 26);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* error;  // empty when the bytes come back
        std::string bytes;
    } cases[] = {
        {"a file", [&] { std::ofstream(at, std::ios::binary) << big; }, "", big},
        {"an empty file", [&] { std::ofstream{at}; }, "", ""},
        {"at its limit", [&] { std::ofstream(at, std::ios::binary) << big.substr(0, 4096); }, "", big.substr(0, 4096)},
        {"over its limit", [&] { std::ofstream(at, std::ios::binary) << big.substr(0, 4097); },
         "is larger than 4096 bytes", ""},
        {"no file", [] {}, "no such file", ""},
        {"a folder", [&] { fs::create_directory(at); }, "is a folder, not a file", ""},
        {"a FIFO nobody writes", [&] { ::mkfifo(at.c_str(), 0644); }, "is not a regular file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(at);
        c.arrange();
        // The limit is inclusive: 10000 bytes pass under 10000 and 4096 under 4096, while 4097 are
        // refused.
        const eng::ReadRules rules{.maxBytes = std::string_view(c.what) == "a file" ? big.size() : 4096};
        // In the FIFO case a plain blocking open would wait for a writer that never comes and hang
        // the test here.
        eng::FileText read = eng::readRegularFile(at, rules);
        eng::MappedFile mapped = eng::MappedFile::open(at, rules);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(mapped.error(), c.error);
        EXPECT_EQ(read.text, c.bytes);
        EXPECT_EQ(mapped.bytes(), c.bytes);
    }
    fs::remove_all(dir);
}

}  // namespace
