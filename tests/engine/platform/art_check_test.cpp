/*
 * Feeds eng::artError hand-built SVG, PNG and other bytes and compares its verdict with a table.
 * The helpers build each input in memory, so size, element and number counts can be set exactly at
 * a limit or just over it. No picture is decoded here, which is why the PNG inputs can be bare
 * headers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/art_check.h"

namespace {

std::string svg(const std::string& root, const std::string& body = "<rect width=\"1\" height=\"1\"/>") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + root + ">" + body + "</svg>";
}

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Builds only the signature and the leading header fields, without checksum or pixel data, so a
// picture of any claimed size costs a few bytes.
std::string png(unsigned w, unsigned h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The explicit length keeps the zero bytes; without it the string would end at the first one.
    b += std::string("\0\0\0\x0dIHDR", 8);
    // Width and height go out as four bytes each, highest first: 4096 becomes 00 00 10 00.
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += char((v >> shift) & 0xff);
    return b + std::string("\x08\x06\0\0\0", 5);
}

// Art is judged from its bytes before a decoder sees it: what the decoder could not size,
// or would spend seconds or gigabytes on, never reaches it.
TEST(ArtCheck, OnlySizedPicturesWithinTheLimitsGoToTheDecoder) {
    // Counts include the svg() wrapper. Its view box holds four numbers and its namespace two, so
    // 19990 + 6 is exactly 20000 and 19995 + 6 is one over. Its tags add two to the 1999 elements,
    // and its 64 bytes turn 524288 spaces into 524352.
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        const char* error;  // empty when the art may be decoded
    } cases[] = {
        {"a sized SVG", "a.svg", svg("width=\"560\" height=\"260\" viewBox=\"0 0 560 260\""), ""},
        {"a view box alone", "a.SVG", svg("viewBox='0 0 10 10'"), ""},
        {"width and height alone", "a.svg", svg("width=\"10px\" height=\"4\""), ""},
        {"no size", "a.svg", svg(""), "an SVG without a size (a positive width and height, or a viewBox)"},
        {"a zero view box", "a.svg", svg("viewBox=\"0 0 0 10\""), "an SVG without a size"},
        {"a width in percent", "a.svg", svg("width=\"100%\" height=\"100%\""), "an SVG without a size"},
        {"text", "a.svg", "hello", "not an SVG image (no <svg> element)"},
        {"a JPEG named .svg", "a.svg", std::string("\xff\xd8\xff\xe0\0\x10JFIF", 10), "not an SVG image"},
        {"an <svgx> element", "a.svg", "<svgx width=\"1\" height=\"1\"></svgx>", "not an SVG image"},
        {"20000 numbers", "a.svg", svg("viewBox=\"0 0 9 9\"", "<path d=\"M" + repeated("1 ", 19990) + "\"/>"), ""},
        {"20001 numbers", "a.svg", svg("viewBox=\"0 0 9 9\"", "<path d=\"M" + repeated("1.5 ", 19995) + "\"/>"),
         "an SVG of 20001 numbers; at most 20000"},
        {"2001 elements", "a.svg", svg("viewBox=\"0 0 9 9\"", repeated("<g/>", 1999)), "an SVG of 2001 elements; at most 2000"},
        {"over 512 KB", "a.svg", svg("viewBox=\"0 0 9 9\"", std::string(512 << 10, ' ')), "an SVG of 524352 bytes; at most 524288"},
        {"a PNG", "a.png", png(4096, 4096), ""},
        {"a PNG claiming 30000 squared", "a.png", png(30000, 30000), "a picture of 30000x30000 pixels; at most 4096x4096"},
        {"a PNG of no size", "a.png", png(0, 16), "a picture whose header gives no size"},
        {"an SVG named .png", "a.png", svg("viewBox=\"0 0 9 9\""), "not an SVG, PNG or JPEG image"},
        {"a GIF", "a.gif", "GIF89a\x01\0\x01\0", "not an SVG, PNG or JPEG image"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> error = eng::artError(c.name, c.bytes);
        // A row's error need only be the start of the real message, so later rows can shorten a
        // text that an earlier row gives in full.
        if (!*c.error) EXPECT_FALSE(error) << c.what << ": " << error.value_or("");
        else EXPECT_TRUE(error && error->starts_with(c.error)) << c.what << ": " << error.value_or("(none)");
    }
}

}  // namespace
