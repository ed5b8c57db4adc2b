#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

struct ContentReport {
    std::vector<std::string> errors;  // "file: object path: what is wrong"
    std::vector<std::string> notes;   // worth knowing, not wrong
    int scenes = 0;
};

// Loads every scene file of a content folder and verifies what the code needs of it:
// behaviour types and fields, references, button methods, the objects, child counts,
// tags and parts that each behaviour type declares it looks up, art and sound files, and
// across scenes the groups that a stored child index reaches, and the font text is drawn
// with (`fontFile`, when given). Behaviour types must be registered before.
ContentReport checkContent(const std::filesystem::path& contentDir, const std::filesystem::path& fontFile = {});

}  // namespace eng
