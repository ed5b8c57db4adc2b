#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// Shared scene pieces: objects written once in content/pieces/<name>.json and used from
// any list of objects with {"piece": "<name>", ...}. docs/scene-format.md has the format.

// The key that marks an expanded object with the piece it came from ("station/car" for a
// car inside the station furniture). Only the expander writes it.
inline constexpr const char* kPieceMark = "$piece";

// Replaces every piece use in `objects` (a scene's object list) by the piece's objects
// with the use's changes applied, at any depth. Faults are "<file>: piece "x": what".
nlohmann::json expandPieces(const nlohmann::json& objects, const std::filesystem::path& piecesDir,
                            const std::string& file, std::vector<std::string>& errors);

// A group whose children must be the same, in the same order, in every scene that has an
// object of its name: later scenes reach its children by stored index.
struct SameChildren {
    std::string piece;
    std::vector<std::string> children;
};

// The groups every piece of `piecesDir` declares under "sameChildren", by object name.
std::map<std::string, SameChildren> sameChildrenGroups(const std::filesystem::path& piecesDir,
                                                       std::vector<std::string>& errors);

}  // namespace eng
