#include "engine/backend/sdl/svg_box.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace eng::sdl {
namespace {

struct Attribute {
    std::string_view name, value;
};

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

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

// A length as the root's width or height gives it ("640", "640px"); 0 if it is not one.
double length(std::string_view v) {
    std::string s(v);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    std::string_view rest(end);
    return (rest.empty() || rest == "px") && d > 0 && d < 1e6 ? d : 0;
}

}  // namespace

std::optional<std::string> svgInBox(std::string_view svg, int w, int h) {
    // The root element: the first "<svg" followed by a space or the tag's end.
    size_t at = 0;
    for (;; ++at) {
        at = svg.find("<svg", at);
        if (at == std::string_view::npos || at + 4 >= svg.size()) return std::nullopt;
        if (isSpace(svg[at + 4]) || svg[at + 4] == '>' || svg[at + 4] == '/') break;
    }
    std::vector<Attribute> attributes;
    size_t i = at + 4;
    for (;;) {
        while (i < svg.size() && isSpace(svg[i])) ++i;
        if (i >= svg.size()) return std::nullopt;
        if (svg[i] == '>' || svg[i] == '/') break;
        size_t nameStart = i;
        while (i < svg.size() && !isSpace(svg[i]) && svg[i] != '=' && svg[i] != '>' && svg[i] != '/') ++i;
        std::string_view name = svg.substr(nameStart, i - nameStart);
        while (i < svg.size() && isSpace(svg[i])) ++i;
        if (i >= svg.size() || svg[i] != '=' || name.empty()) return std::nullopt;
        ++i;
        while (i < svg.size() && isSpace(svg[i])) ++i;
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return std::nullopt;
        const char quote = svg[i++];
        size_t close = svg.find(quote, i);
        if (close == std::string_view::npos) return std::nullopt;
        attributes.push_back({name, svg.substr(i, close - i)});
        i = close + 1;
    }
    std::string viewBox;
    double width = 0, height = 0;
    std::string kept;
    for (const Attribute& a : attributes) {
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
    out += svg.substr(0, at);
    out += "<svg";
    appendAttribute(out, "width", std::to_string(w));
    appendAttribute(out, "height", std::to_string(h));
    appendAttribute(out, "viewBox", viewBox);
    appendAttribute(out, "preserveAspectRatio", "none");
    out += kept;
    out += svg.substr(i);
    return out;
}

}  // namespace eng::sdl
