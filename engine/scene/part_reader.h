#pragma once
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/vec.h"
#include "engine/scene/number_rules.h"

namespace eng {

class GameObject;

// What a scene file's reader offers the reader of one part (and of the object around it):
// faults named by the object's path, references to other objects resolved once the whole
// scene is made.
class SceneReading {
public:
    virtual ~SceneReading() = default;
    virtual void fail(const std::string& path, const std::string& what) = 0;
    // `resolved` is called once every object of the scene exists, with the object `ref`
    // names, or nullptr after reporting that it names none (or more than one).
    virtual void reference(const nlohmann::json& ref, const std::string& path, const std::string& what,
                           std::function<void(GameObject*)> resolved) = 0;
};

// One JSON object of a scene file (a part, an object, the camera) as its reader sees it:
// every value read under its rule, every fault an error naming the object and the key,
// and the value's default kept in its place.
class PartReader {
public:
    PartReader(SceneReading& scene, const nlohmann::json& j, std::string path)
        : scene_(scene), j_(j), path_(std::move(path)) {}

    const nlohmann::json& json() const { return j_; }
    const std::string& path() const { return path_; }
    bool has(const char* key) const { return j_.contains(key); }
    void fail(const std::string& what) { scene_.fail(path_, what); }

    // Reports every key that is not one of `allowed`.
    void keys(std::initializer_list<const char*> allowed);
    void keys(const std::vector<std::string>& allowed);

    template <class T> T get(const char* key, T fallback) {
        if (!j_.contains(key)) return fallback;
        try {
            return j_.at(key).get<T>();
        } catch (const nlohmann::json::exception&) {
            fail(std::string("\"") + key + "\" has the wrong type");
            return fallback;
        }
    }
    double number(const char* key, double fallback, NumberRule rule);
    float real(const char* key, float fallback, NumberRule rule) { return float(number(key, fallback, rule)); }
    int whole(const char* key, int fallback, NumberRule rule) { return int(number(key, fallback, rule)); }
    // `sizes` numbers of `key` under one rule (`shape` says what is expected), or nothing.
    std::optional<std::vector<float>> numbers(const char* key, std::initializer_list<size_t> sizes, NumberRule rule,
                                              const char* shape);
    // [x, y] or [x, y, z]; a plain number for all axes where `uniform` allows it.
    Vec3 vec(const char* key, Vec3 fallback, NumberRule rule, bool uniform = false);
    // "color": [r, g, b] or [r, g, b, a].
    Color color();
    // An art file's name inside the art folder; any other name is reported and drawn as nothing.
    std::string art(std::string name);
    // The object named by `key`, handed to `resolved` once the scene is whole.
    void reference(const char* key, const std::string& what, std::function<void(GameObject*)> resolved) {
        scene_.reference(j_.at(key), path_, what, std::move(resolved));
    }

private:
    SceneReading& scene_;
    const nlohmann::json& j_;
    std::string path_;
};

}  // namespace eng
