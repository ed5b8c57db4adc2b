#pragma once
#include <string>

namespace eng {

class GameObject;

// What a component checks its references against in `--check-content`: the content
// folder's art and sounds. Faults are the checked object's, named with its scene, path and
// the piece it came from.
class CheckContext {
public:
    virtual ~CheckContext() = default;
    virtual void fail(const GameObject& o, const std::string& what) = 0;
    // Reports art that is missing or no file (nothing for an empty name).
    virtual void checkArt(const GameObject& o, const std::string& file) = 0;
    virtual bool soundExists(const std::string& name) const = 0;
};

}  // namespace eng
