#include "engine/backend/sdl/svg_box.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace eng::sdl {
namespace {

struct Attribute {
    std::string_view name, value;
};

// One start tag: its attributes, whether it closes itself, and where it ends.
struct Tag {
    std::vector<Attribute> attributes;
    bool selfClosing = false;
    size_t attributesEnd = 0;  // at the tag's closing '/' or '>'
    size_t end = 0;            // just past its '>'; 0 if "/" is not followed by one
};

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

size_t skipSpace(std::string_view s, size_t i) {
    while (i < s.size() && isSpace(s[i])) ++i;
    return i;
}

// The start tag whose name ends at `i` (just past "<name"); nothing for an unclosed tag or
// quote, or an attribute without a quoted value.
std::optional<Tag> readTag(std::string_view svg, size_t i) {
    Tag tag;
    for (;;) {
        i = skipSpace(svg, i);
        if (i >= svg.size()) return std::nullopt;
        if (svg[i] == '>' || svg[i] == '/') break;
        size_t start = i;
        while (i < svg.size() && !isSpace(svg[i]) && svg[i] != '=' && svg[i] != '>' && svg[i] != '/') ++i;
        std::string_view name = svg.substr(start, i - start);
        i = skipSpace(svg, i);
        if (i >= svg.size() || svg[i] != '=' || name.empty()) return std::nullopt;
        i = skipSpace(svg, i + 1);
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return std::nullopt;
        const char quote = svg[i++];
        size_t close = svg.find(quote, i);
        if (close == std::string_view::npos) return std::nullopt;
        tag.attributes.push_back({name, svg.substr(i, close - i)});
        i = close + 1;
    }
    tag.attributesEnd = i;
    tag.selfClosing = svg[i] == '/';
    if (tag.selfClosing) ++i;
    if (i < svg.size() && svg[i] == '>') tag.end = i + 1;
    return tag;
}

// Where the root element starts: the first "<svg" followed by a space or the tag's end.
std::optional<size_t> rootName(std::string_view svg) {
    for (size_t at = 0;; ++at) {
        at = svg.find("<svg", at);
        if (at == std::string_view::npos || at + 4 >= svg.size()) return std::nullopt;
        if (isSpace(svg[at + 4]) || svg[at + 4] == '>' || svg[at + 4] == '/') return at;
    }
}

// name="value", in whichever quote the value does not hold.
void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
    const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
    out += ' ';
    out += name;
    out += '=';
    out += quote;
    out += value;
    out += quote;
}

// A number with nothing after it but "px"; nothing if it is not one.
std::optional<double> number(std::string_view v) {
    std::string s(v);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    std::string_view rest(end);
    if (end == s.c_str() || !(rest.empty() || rest == "px") || !(d > -1e6 && d < 1e6)) return std::nullopt;
    return d;
}

// A length as the root's width or height gives it ("640", "640px"); 0 if it is not one.
double length(std::string_view v) {
    std::optional<double> d = number(v);
    return d && *d > 0 ? *d : 0;
}

// Past whitespace and comments from `i`; npos at an unclosed comment.
size_t skipSpaceAndComments(std::string_view s, size_t i) {
    for (;;) {
        i = skipSpace(s, i);
        if (s.substr(i, 4) != "<!--") return i;
        size_t close = s.find("-->", i + 4);
        if (close == std::string_view::npos) return std::string_view::npos;
        i = close + 3;
    }
}

std::optional<SolidColour> hexColour(std::string_view v) {
    if ((v.size() != 4 && v.size() != 7) || v[0] != '#') return std::nullopt;
    unsigned digits[6];
    for (size_t i = 1; i < v.size(); ++i) {
        const char c = char(std::tolower(static_cast<unsigned char>(v[i])));
        if (c >= '0' && c <= '9') digits[i - 1] = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f') digits[i - 1] = unsigned(c - 'a' + 10);
        else return std::nullopt;
    }
    auto channel = [&](int i) {
        return v.size() == 4 ? static_cast<unsigned char>(digits[i] * 17)
                             : static_cast<unsigned char>(digits[2 * i] * 16 + digits[2 * i + 1]);
    };
    return SolidColour{channel(0), channel(1), channel(2)};
}

}  // namespace

std::optional<std::string> svgInBox(std::string_view svg, int w, int h) {
    std::optional<size_t> at = rootName(svg);
    if (!at) return std::nullopt;
    std::optional<Tag> root = readTag(svg, *at + 4);
    if (!root) return std::nullopt;
    std::string viewBox;
    double width = 0, height = 0;
    std::string kept;
    for (const Attribute& a : root->attributes) {
        if (a.name == "width") width = length(a.value);
        else if (a.name == "height") height = length(a.value);
        else if (a.name == "viewBox") viewBox = a.value;
        else if (a.name != "preserveAspectRatio") appendAttribute(kept, a.name, a.value);
    }
    // Without a viewBox the drawing's own coordinates are its width and height.
    if (viewBox.empty()) {
        if (width <= 0 || height <= 0) return std::nullopt;
        viewBox = "0 0 " + std::to_string(width) + " " + std::to_string(height);
    }
    std::string out;
    out.reserve(svg.size() + 96);
    out += svg.substr(0, *at);
    out += "<svg";
    appendAttribute(out, "width", std::to_string(w));
    appendAttribute(out, "height", std::to_string(h));
    appendAttribute(out, "viewBox", viewBox);
    appendAttribute(out, "preserveAspectRatio", "none");
    out += kept;
    out += svg.substr(root->attributesEnd);
    return out;
}

std::optional<SolidColour> svgSolidFill(std::string_view svg) {
    // Before the root only an XML declaration and comments: a document type could define
    // entities that change what the rest says.
    size_t i = skipSpaceAndComments(svg, 0);
    if (i != std::string_view::npos && svg.substr(i, 5) == "<?xml") {
        size_t close = svg.find("?>", i);
        i = close == std::string_view::npos ? close : skipSpaceAndComments(svg, close + 2);
    }
    std::optional<size_t> at = rootName(svg);
    if (!at || i != *at) return std::nullopt;
    std::optional<Tag> root = readTag(svg, *at + 4);
    if (!root || root->selfClosing || root->end == 0) return std::nullopt;
    // The box: the viewBox, stretched to the raster (as svgInBox leaves it). Any attribute
    // that could paint, move or fade the drawing makes it something else.
    double box[4] = {};
    bool stretched = false, boxed = false;
    for (const Attribute& a : root->attributes) {
        if (a.name == "viewBox") {
            std::string v(a.value);
            for (char& c : v)
                if (c == ',') c = ' ';
            const char* p = v.c_str();
            for (double& d : box) {
                char* end = nullptr;
                d = std::strtod(p, &end);
                if (end == p) return std::nullopt;
                p = end;
            }
            const std::string_view rest(p);
            boxed = skipSpace(rest, 0) == rest.size() && box[2] > 0 && box[3] > 0;
        } else if (a.name == "preserveAspectRatio") {
            stretched = a.value == "none";
        } else if (a.name != "width" && a.name != "height" && a.name != "version" && a.name != "id" &&
                   !a.name.starts_with("xmlns")) {
            return std::nullopt;
        }
    }
    if (!boxed || !stretched) return std::nullopt;

    i = skipSpaceAndComments(svg, root->end);
    if (i == std::string_view::npos || svg.substr(i, 5) != "<rect" || i + 5 >= svg.size() ||
        !(isSpace(svg[i + 5]) || svg[i + 5] == '/'))
        return std::nullopt;
    std::optional<Tag> rect = readTag(svg, i + 5);
    if (!rect || !rect->selfClosing || rect->end == 0) return std::nullopt;
    double x = 0, y = 0, w = 0, h = 0;
    std::optional<SolidColour> fill;
    for (const Attribute& a : rect->attributes) {
        if (a.name == "fill") {
            fill = hexColour(a.value);
            continue;
        }
        if (a.name == "id") continue;
        double* field = a.name == "x" ? &x : a.name == "y" ? &y : a.name == "width" ? &w : a.name == "height" ? &h : nullptr;
        std::optional<double> v = number(a.value);
        if (!field || !v) return std::nullopt;
        *field = v.value_or(0);
    }
    if (!fill || x > box[0] || y > box[1] || x + w < box[0] + box[2] || y + h < box[1] + box[3]) return std::nullopt;
    i = skipSpaceAndComments(svg, rect->end);
    if (i == std::string_view::npos || svg.substr(i, 6) != "</svg>") return std::nullopt;
    if (skipSpaceAndComments(svg, i + 6) != svg.size()) return std::nullopt;
    return fill;
}

}  // namespace eng::sdl
