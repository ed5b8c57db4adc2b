#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vec.h"

namespace eng {

class World;
class GameObject;

struct CameraDesc {
    float halfHeight = 3.2f;
    float aspect = 16.0f / 9.0f;
    float showHalfWidth = 0;
    Vec3 position;
    Color background{0.55f, 0.8f, 0.95f, 1};
};

struct SceneLoadResult {
    std::vector<std::string> errors;  // "file: object path: what is wrong"
    std::optional<CameraDesc> camera;
    std::vector<GameObject*> objects;  // every object made, in file order
    std::map<const GameObject*, std::string> pieces;  // the piece each object came from, if any
};

// Builds the objects of a scene file into `world` (which must be loading, see
// World::beginLoading), after expanding the pieces it uses (from the folder "pieces" next to
// the scene's folder). No hook of any behaviour runs here. The format is described in
// docs/scene-format.md.
SceneLoadResult loadSceneFile(World& world, const std::filesystem::path& file);

}  // namespace eng
