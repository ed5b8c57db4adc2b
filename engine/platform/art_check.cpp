/*
 * Judges art by its name and bytes and returns the first complaint as text, or nothing. A name
 * ending in .svg leads to a scan of the text, which tallies numbers and elements and then looks
 * for a usable size on the root tag; other names are judged by the image header alone. The scan is
 * a rough reading, not an XML parse, and no picture is decoded here.
 */
#include "engine/platform/art_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <span>

#include "engine/platform/image_decode.h"

namespace eng {
namespace {

bool isSvgName(std::string_view name) {
    if (name.size() < 4) return false;
    std::string ext(name.substr(name.size() - 4));
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

// The value of `attribute` in the tag text `tag` (`width="560"` gives "560").
std::optional<std::string_view> attributeOf(std::string_view tag, std::string_view attribute) {
    for (size_t at = tag.find(attribute); at != std::string_view::npos; at = tag.find(attribute, at + 1)) {
        // White space must come before the name, so "width" is not found inside "stroke-width";
        // after a false match the search goes on one character later.
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t eq = at + attribute.size();
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
        if (!starts || eq >= tag.size() || tag[eq] != '=') continue;
        size_t open = eq + 1;
        while (open < tag.size() && std::isspace(static_cast<unsigned char>(tag[open]))) ++open;
        // A value without quotes, or with no closing quote, ends the search with nothing; later
        // matches are not tried.
        if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) return std::nullopt;
        const size_t close = tag.find(tag[open], open + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(open + 1, close - open - 1);
    }
    return std::nullopt;
}

// The leading numbers of `text`, as many as asked for; fewer when the text runs out.
size_t numbersIn(std::string_view text, double* out, size_t wanted) {
    // strtod reads up to a terminator, which a view into the file does not have, hence the copy.
    std::string s(text);
    const char* at = s.c_str();
    size_t got = 0;
    while (got < wanted) {
        while (*at == ' ' || *at == ',' || *at == '\t' || *at == '\n' || *at == '\r') ++at;
        char* end = nullptr;
        const double v = std::strtod(at, &end);
        // strtod leaves end at the start when no number is there, so "0 0 24 x" gives 3.
        if (end == at) break;
        out[got++] = v;
        at = end;
    }
    return got;
}

bool positive(std::optional<std::string_view> length) {
    double v = 0;
    // A percentage gives no size of its own, so "100%" fails, while "560px" passes as 560 because
    // text after the number is ignored. The upper bound also turns infinity away.
    return length && !length->ends_with('%') && numbersIn(*length, &v, 1) == 1 && v > 0 && v < 1e7;
}

std::optional<std::string> svgError(std::string_view svg) {
    if (svg.size() > kMaxSvgBytes)
        return "an SVG of " + std::to_string(svg.size()) + " bytes; at most " + std::to_string(kMaxSvgBytes);
    // The decoder's effort grows with every number and every element it reads.
    size_t numbers = 0, elements = 0;
    for (size_t i = 0; i < svg.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(svg[i]);
        // Closing tags count too: "<g></g>" adds 2.
        if (c == '<') ++elements;
        // A number is counted at its first digit; a digit after a digit or a point continues it,
        // so "12.5 -7" counts as 2.
        const bool digit = std::isdigit(c), before = i > 0 && (std::isdigit(static_cast<unsigned char>(svg[i - 1])) || svg[i - 1] == '.');
        if (digit && !before) ++numbers;
    }
    if (numbers > kMaxSvgNumbers)
        return "an SVG of " + std::to_string(numbers) + " numbers; at most " + std::to_string(kMaxSvgNumbers);
    if (elements > kMaxSvgElements)
        return "an SVG of " + std::to_string(elements) + " elements; at most " + std::to_string(kMaxSvgElements);
    // The picture's size comes from its root: width and height, or the view box.
    size_t root = svg.find("<svg");
    while (root != std::string_view::npos && root + 4 < svg.size() &&
           !std::isspace(static_cast<unsigned char>(svg[root + 4])) && svg[root + 4] != '>')
        root = svg.find("<svg", root + 4);
    // With no root, or a root tag that is never closed, end is npos and both get the same message.
    const size_t end = root == std::string_view::npos ? root : svg.find('>', root);
    if (end == std::string_view::npos) return std::string("not an SVG image (no <svg> element)");
    const std::string_view tag = svg.substr(root, end - root);
    double box[4] = {};
    const std::optional<std::string_view> viewBox = attributeOf(tag, "viewBox");
    // A view box of "0 0 24 24" is enough alone. One with fewer than four numbers, or a zero width
    // or height, falls back to the width and height attributes, and then both must be positive.
    const bool boxed = viewBox && numbersIn(*viewBox, box, 4) == 4 && box[2] > 0 && box[3] > 0;
    if (!boxed && !(positive(attributeOf(tag, "width")) && positive(attributeOf(tag, "height"))))
        return std::string("an SVG without a size (a positive width and height, or a viewBox)");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> artError(std::string_view name, std::string_view bytes) {
    // The name alone picks the check: PNG bytes under an .svg name are judged as SVG text.
    if (isSvgName(name)) return svgError(bytes);
    const auto data = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const ImageHeader header = readImageHeader(data);
    if (header.format == ImageFormat::Unknown) return std::string("not an SVG, PNG or JPEG image");
    if (header.width <= 0 || header.height <= 0) return std::string("a picture whose header gives no size");
    if (header.width > kMaxArtSide || header.height > kMaxArtSide)
        return "a picture of " + std::to_string(header.width) + "x" + std::to_string(header.height) +
               " pixels; at most " + std::to_string(kMaxArtSide) + "x" + std::to_string(kMaxArtSide);
    return std::nullopt;
}

}  // namespace eng
