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

// What one scene may expand to, the same for the loader and the checker. The game's own
// scenes stay far below: 16 KB files of about 400 objects, 7 levels deep, pieces used two
// deep, 60 KB of piece text. Past a limit the scene has no objects and one fault says which.
inline constexpr size_t kMaxSceneFileBytes = 1 << 20;  // a scene file (the largest is 16 KB)
inline constexpr size_t kMaxSceneObjects = 20000;       // objects of a scene, pieces expanded
inline constexpr size_t kMaxObjectDepth = 64;           // levels of children, pieces expanded
inline constexpr size_t kMaxSceneColliders = 2000;      // objects with a collider (about 100)
inline constexpr size_t kMaxSceneTriggers = 64;         // of them triggers (at most 9)
inline constexpr size_t kMaxPieceChain = 8;             // a piece using a piece using ...
inline constexpr size_t kMaxPieceBytes = 4 << 20;       // piece text copied into one scene
inline constexpr size_t kMaxFilledText = 4096;          // one text once `with` words are in

// Piece uses already expanded, for the scenes after: every station scene uses the station,
// which uses the car six times over. A use is kept with what it added to the scene's
// limits, and only when it expanded without a fault. Whoever holds one drops it when any
// piece file changes.
struct KeptPieceUses {
    struct Use {
        nlohmann::json objects;
        size_t objectCount = 0, colliders = 0, triggers = 0, bytes = 0;
    };
    std::map<std::string, Use> byUse;  // by the chain of pieces it stands in, its depth and its text
};

// Replaces every piece use in `objects` (a scene's object list) by the piece's objects
// with the use's changes applied, at any depth. Faults are "<file>: piece "x": what".
// `kept`, if given, lends uses expanded before and keeps this scene's.
nlohmann::json expandPieces(const nlohmann::json& objects, const std::filesystem::path& piecesDir,
                            const std::string& file, std::vector<std::string>& errors,
                            KeptPieceUses* kept = nullptr);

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
