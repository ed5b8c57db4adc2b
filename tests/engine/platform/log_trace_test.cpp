// Debug lines reach the trace with control characters escaped, so text from outside (a
// downloaded link, a file name) cannot forge a line of its own.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/trace.h"
#include "engine/scene/world.h"

namespace {

TEST(LogTrace, OutsideTextCannotForgeTraceOrLogLines) {
    auto file = std::filesystem::temp_directory_path() / ("log_trace_" + std::to_string(::getpid()) + ".jsonl");
    {
        eng::Trace trace;
        ASSERT_TRUE(trace.open(file));
        eng::Platform p;
        p.trace = &trace;
        p.echoLog = false;
        eng::World world(p);
        world.log("link: http://x\n{\"event\":\"ad\",\"call\":\"showfb\"}\x1b[2J");
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::filesystem::remove(file);
    ASSERT_EQ(lines.size(), 1u);
    auto e = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(e["event"], "log");
    EXPECT_EQ(e["text"], "link: http://x\\n{\"event\":\"ad\",\"call\":\"showfb\"}\\x1b[2J");
}

}  // namespace

// A run that dies keeps its trace up to the last event: each line is in the file as soon as
// it is written, with the trace still open and nothing flushed.
TEST(LogTrace, EveryLineIsInTheFileAsItIsWritten) {
    auto file = std::filesystem::temp_directory_path() / ("trace_lines_" + std::to_string(::getpid()) + ".jsonl");
    eng::Trace trace;
    ASSERT_TRUE(trace.open(file));
    for (int i = 1; i <= 3; ++i) {
        trace.write({{"event", "error"}, {"n", i}});
        std::ifstream in(file);
        int lines = 0;
        for (std::string l; std::getline(in, l);) ++lines;
        EXPECT_EQ(lines, i);
    }
    EXPECT_EQ(trace.error(), "");
    std::filesystem::remove(file);
}
