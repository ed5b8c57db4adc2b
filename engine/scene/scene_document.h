#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// A scene file read, parsed and with its pieces expanded: what every load of that scene
// starts from. The game loads the same scenes again and again (each car goes down the
// whole chain), so the last document of each file is kept and used again for as long as
// the file and every piece beside it read exactly as they did.
struct SceneDocument {
    // Why the file cannot be used at all ("not valid JSON: ..."); nothing else is set then.
    std::string fault;
    // The file's top level; its "objects", when a list, are the expanded objects.
    nlohmann::json doc;
    // The expansion's own faults, in the order it met them.
    std::vector<std::string> expansionErrors;
};

// The document of `file` (its name in faults is `fileName`), made now or kept from before.
std::shared_ptr<const SceneDocument> sceneDocument(const std::filesystem::path& file, const std::string& fileName);

}  // namespace eng
