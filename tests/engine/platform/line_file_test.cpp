// A buffered line file keeps the order of its lines and loses none of them however the
// process ends: each way is a real end of a child process, whose file is read afterwards.
#include <fenv.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>

#include "engine/platform/line_file.h"
#include "engine/platform/trace.h"

namespace {

namespace fs = std::filesystem;

fs::path tempFile(const std::string& name) {
    return fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".txt");
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LineFile, BufferedLinesComeOutInOrderAtFlushWhenFullAndAtClose) {
    const fs::path file = tempFile("line_file_buffered");
    const std::string big(300 * 1024, 'x');  // more than a buffer holds
    {
        eng::LineFile out;
        ASSERT_TRUE(out.open(file, eng::LineFile::Mode::Truncate, eng::LineFile::Writes::Buffered));
        out.writeLine("first");
        EXPECT_EQ(contents(file), "");
        eng::LineFile::flushAll();
        EXPECT_EQ(contents(file), "first\n");
        out.writeLine("second");
        out.writeLine(big);
        EXPECT_EQ(contents(file), "first\nsecond\n" + big + "\n");
        out.writeLine("third");
        EXPECT_EQ(out.error(), "");
    }
    EXPECT_EQ(contents(file), "first\nsecond\n" + big + "\nthird\n");
    fs::remove(file);
}

struct Ending {
    const char* name;
    void (*end)();
};

// Each crash is a real one: the fault, trap or division happens in the child's code. None
// is undefined behaviour, which the sanitizers would stop before it happened.
const Ending kEndings[] = {
    {"exit", [] { std::exit(7); }},
    {"abort", [] { std::abort(); }},
    {"terminate", [] { std::terminate(); }},
    {"segfault",
     [] {
         void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         *static_cast<volatile char*>(page) = 1;
     }},
    {"floating-point trap",
     [] {
         feenableexcept(FE_DIVBYZERO);
         volatile double one = 1, zero = 0;
         volatile double quotient = one / zero;
         (void)quotient;
     }},
    {"illegal instruction", [] { __builtin_trap(); }},
    {"bus error sent", [] { std::raise(SIGBUS); }},
};

void traceThenEnd(const fs::path& file, const Ending& ending) {
    eng::Trace trace;
    if (!trace.open(file, eng::LineFile::Writes::Buffered)) std::_Exit(0);
    for (int n = 1; n <= 3; ++n) trace.write({{"event", "step"}, {"n", n}});
    ending.end();
}

TEST(LineFileDeathTest, EveryWayAProcessEndsLeavesItsLastLineInTheFile) {
    const std::string lines = "{\"event\":\"step\",\"n\":1}\n{\"event\":\"step\",\"n\":2}\n{\"event\":\"step\",\"n\":3}\n";
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        const fs::path file = tempFile("line_file_crash");
        // Anything but a clean exit: under the sanitizers a fault ends in their report.
        EXPECT_EXIT(traceThenEnd(file, ending), [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; },
                    "");
        EXPECT_EQ(contents(file), lines);
        fs::remove(file);
    }
}

}  // namespace
