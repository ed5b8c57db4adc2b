/*
 * Runs strings through eng::escapeLogText and compares the results byte for byte with a table of
 * expected outputs.
 */
#include "engine/platform/log_text.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapeLogText, ControlBytesBecomeVisibleAndUtf8PassesThrough) {
    struct Case { std::string in, out; };
    // The NUL row passes its length, 7, because a string built from the bare literal would end at
    // the NUL and lose "end".
    const Case cases[] = {
        {"plain text 123", "plain text 123"},
        {"line\nforged: ok", "line\\nforged: ok"},
        {"a\rb\tc", "a\\rb\\tc"},
        {"back\\slash", "back\\\\slash"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"Grüße, 車, 🚗", "Grüße, 車, 🚗"},
        {"\xff\xfe", "\\xff\\xfe"},              // not UTF-8 at all
        {"cut \xe8\xbb", "cut \\xe8\\xbb"},      // sequence cut short
        {"\xc0\xaf", "\\xc0\\xaf"},              // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},     // UTF-16 surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(eng::escapeLogText(c.in), c.out) << c.out;
}

}  // namespace
