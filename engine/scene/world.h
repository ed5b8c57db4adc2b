#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Only the names: the full JSON header is heavy, and most files that see the world never
// touch a JSON value. Files that do include <nlohmann/json.hpp> themselves.
#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_mutes.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/pointer_router.h"
#include "engine/physics/trigger_world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/scene/build_order.h"
#include "engine/scene/game_object.h"
#include "engine/scene/name_index.h"
#include "engine/scene/object_dump.h"
#include "engine/sequence/sequence_runner.h"
#include "engine/tween/tween.h"

namespace eng {

class AudioBackend;
class SoundBank;
class PrefStore;
class UrlOpener;
class HttpClient;
class Trace;
class LineFile;
class Behaviour;
class AudioSource;

// What the engine reaches outside itself. Every pointer may be null: no trace, no sound,
// no preferences... and the game still runs.
struct Platform {
    Trace* trace = nullptr;
    AudioBackend* audio = nullptr;
    const SoundBank* sounds = nullptr;
    PrefStore* prefs = nullptr;
    UrlOpener* urls = nullptr;
    HttpClient* http = nullptr;
    std::string applicationId;
    std::optional<bool> internetOverride;
    LineFile* logFile = nullptr;  // every log and error line, for a grown-up to read later
    bool echoLog = true;          // debug lines also to standard error
    AudioMutes mutes;     // set through setMutes, which applies them to what plays
};

// Screen and application state the game sets and the window applies.
struct ScreenState {
    std::string orientation = "LandscapeLeft";
    bool fullScreen = true;
    bool cursorVisible = true;
    bool quitRequested = false;
};

// The running game: the objects of the loaded scene and of the survivors, time, tweens,
// sequences, input, triggers, scene loading. One frame at a time, on one thread.
class World {
public:
    explicit World(Platform platform = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame is running (the last one constructed).
    static World& current();

    Platform& platform() { return platform_; }
    ScreenState& screen() { return screen_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Camera& camera() { return camera_; }
    TweenRunner& tweens() { return tweens_; }
    SequenceRunner& sequences() { return sequences_; }
    PointerRouter& input() { return input_; }
    TriggerWorld& physics() { return physics_; }
    nlohmann::json& settings() { return *settings_; }

    using Material = eng::Material;
    Material& material(const std::string& name) { return materials_[name]; }

    // Content.
    void setContentDir(std::filesystem::path dir) { contentDir_ = std::move(dir); }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    void setBuildOrder(BuildOrder order) { chain_ = std::move(order); }
    void setBuildOrder(std::vector<std::string> scenes) { chain_ = {.scenes = std::move(scenes)}; }
    const std::vector<std::string>& buildOrder() const { return chain_.scenes; }
    // The scene after the current one in play order, with this run's settings; empty when
    // the current scene is not on the chain or is its last.
    std::string nextOnChain() const;
    // Loads at once, replacing the current scene; on failure the current scene stays and
    // the errors are reported. Returns success.
    bool loadSceneNow(const std::string& name);
    // Requests a load that takes effect at the end of the frame.
    void requestScene(std::string name);
    void requestScene(int buildIndex);
    bool sceneRequested() const { return pendingScene_.has_value(); }
    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const;

    // Objects.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    const std::vector<GameObject*>& roots() const { return roots_; }
    GameObject* find(std::string_view nameOrPath);     // the stand-in (and an error) when none
    GameObject* tryFind(std::string_view nameOrPath);  // nullptr when none
    GameObject* standIn() { return standIn_.get(); }
    template <class T> T& standInPart();
    // The world's one `T`, made on first use and gone with the world: a small registry the
    // game keeps beside the objects, told by behaviours as they come and go.
    template <class T> T& extension();
    // Calls a registered method on every live behaviour of `target` that has it.
    bool callMethod(GameObject* target, std::string_view method, std::optional<int> arg = {});

    // One frame of `dt` unscaled seconds, with the pointer events since the last frame.
    void frame(float dt);
    void pushPointer(const PointerEvent& e) { pendingPointer_.push_back(e); }
    void pushEscape() { pendingEscape_ = true; }

    DrawList drawList() const;

    // Reporting.
    void log(std::string_view text);
    void error(std::string_view text);
    // Once per distinct text, so a fault hit every frame is told once.
    void errorOnce(const std::string& text);
    void traceEvent(std::string_view type, nlohmann::json fields);
    // The headless dump: the game's state and every object (path, active, place, scale,
    // turn, alpha, behaviours, button...). `traceDump` writes it as a trace event.
    nlohmann::json dump();
    void traceDump();
    std::function<void(nlohmann::json&)> dumpExtras;  // the game adds its state here

    // Engine internals used by objects and behaviours.
    void attached(Component* c);
    void activeChanged(GameObject* root, bool nowActive);
    void componentDestroyed(Component* c);
    void objectDestroyed(GameObject* o);
    void makePersistent(GameObject* o);
    // Every sound started, so the input can tell whether a press already made one.
    void noteSoundStarted() { ++soundsStarted_; }
    std::uint64_t soundsStarted() const { return soundsStarted_; }
    bool isPersistent(const GameObject* o) const { return persistent_.count(o) != 0; }
    // Counts every change to which objects and parts there are and where they stand in
    // the hierarchy (made, re-parented, freed; a part attached or freed), so an index of
    // them (HierarchyIndex) is made again only then.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void hierarchyChanged() { ++hierarchyVersion_; }
    // Counts every change to what is live (an object's own active flag set, a part enabled
    // or disabled, anything destroyed), so that with the hierarchy version it tells when
    // the live colliders may differ from the last time they were listed.
    std::uint64_t livenessVersion() const { return livenessVersion_; }
    void livenessChanged() { ++livenessVersion_; }
    void beginLoading() { loading_ = true; }
    std::vector<GameObject*> endLoading(bool keep);
    void adoptRoot(GameObject* o);
    void dropRoot(GameObject* o);

private:
    friend class Behaviour;  // wakes itself when its scene arrives
    void wake(Behaviour* b);
    void flushStarts();
    void updateBehaviours();
    void cleanup();
    void applySceneRequest();
    void unloadScene(const std::vector<GameObject*>& keep);
    void stepParts();
    void followScene(GameObject& o, const std::string& scene);
    void stamp(nlohmann::json& fields, std::string_view type) const;
    nlohmann::json dumpHeader();
    void writeObjects(std::string& out);

    Platform platform_;
    ScreenState screen_;
    Time time_;
    Random random_;
    Camera camera_;
    TweenRunner tweens_;
    SequenceRunner sequences_;
    PointerRouter input_;
    TriggerWorld physics_;
    std::unique_ptr<nlohmann::json> settings_;
    MaterialTable materials_;

    std::filesystem::path contentDir_;
    BuildOrder chain_;
    std::string sceneName_;
    std::optional<std::string> pendingScene_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::unordered_set<const GameObject*> persistent_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Component*> steppers_;  // components with the Steps hook, in attach order
    std::vector<GameObject*> loadingObjects_;
    bool loading_ = false;
    std::uint64_t soundsStarted_ = 0;
    std::uint64_t hierarchyVersion_ = 1;
    std::uint64_t livenessVersion_ = 1;
    bool dirty_ = false;  // something was destroyed this frame
    std::unique_ptr<GameObject> standIn_;
    NameIndex byName_;
    std::vector<std::unique_ptr<Component>> standInParts_;
    std::unordered_set<std::string> reported_;
    std::map<std::type_index, std::shared_ptr<void>> extensions_;

    std::vector<PointerEvent> pendingPointer_;
    bool pendingEscape_ = false;
    float physicsClock_ = 0;
    std::string dumpText_;  // kept between dumps, so a dump costs no new buffer
    std::string logLine_;   // and between log lines
    // Each object's entry in the last dump and its text, used again while it reads the same.
    struct DumpedEntry {
        ObjectDump fields;
        std::string text;
        std::uint64_t dump = 0;  // the last dump it was in
    };
    std::unordered_map<const GameObject*, DumpedEntry> dumped_;
    std::uint64_t dumps_ = 0;
    static inline World* current_ = nullptr;
    Color background_{0.55f, 0.8f, 0.95f, 1};
};

template <class T> T& World::standInPart() {
    for (auto& c : standInParts_)
        if (auto* t = dynamic_cast<T*>(c.get())) return *t;
    standInParts_.push_back(std::make_unique<T>());
    return static_cast<T&>(*standInParts_.back());
}

template <class T> T& World::extension() {
    std::shared_ptr<void>& e = extensions_[std::type_index(typeid(T))];
    if (!e) e = std::make_shared<T>();
    return *static_cast<T*>(e.get());
}

}  // namespace eng
