/*
 * Checks a name first character by character, then folder by folder, and returns the first
 * complaint worded to follow the name in a message.
 */
#include "engine/platform/content_name.h"

namespace eng {

std::optional<std::string> contentNameError(std::string_view name) {
    constexpr size_t kLongest = 255;
    if (name.empty()) return "is empty";
    if (name.size() > kLongest) return "is longer than " + std::to_string(kLongest) + " characters";
    for (const char ch : name) {
        // Where char is signed, bytes from 0x80 up would be negative and look like control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return "holds a control character";
        if (c == '\\') return "holds a backslash; folders are separated by /";
    }
    if (name.front() == '/') return "is an absolute path; names are inside the content folder";
    size_t from = 0;
    // from may equal the size, so that the empty part after a last slash is seen: "art/" reaches
    // from = 4 and is refused.
    while (from <= name.size()) {
        const size_t slash = name.find('/', from);
        const std::string_view part = name.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        if (part.empty()) return "has an empty folder name";
        if (part == "." || part == "..") return "holds \"" + std::string(part) + "\"; names are inside the content folder";
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    return std::nullopt;
}

}  // namespace eng
