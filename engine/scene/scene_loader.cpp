#include "engine/scene/scene_loader.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_pieces.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

using json = nlohmann::json;

class Loader {
public:
    Loader(World& w, const std::filesystem::path& file) : world_(w), fileName_(file.filename().string()) {}

    SceneLoadResult run(const std::filesystem::path& file) {
        std::ifstream in(file);
        if (!in) {
            fail("", "cannot open the scene file");
            return std::move(result_);
        }
        json doc;
        try {
            doc = json::parse(in);
        } catch (const json::exception& e) {
            fail("", std::string("not valid JSON: ") + e.what());
            return std::move(result_);
        }
        if (!doc.is_object()) {
            fail("", "the top level must be an object");
            return std::move(result_);
        }
        checkKeys(doc, "", {"camera", "objects"});
        if (doc.contains("camera")) readCamera(doc["camera"]);
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            fail("", "\"objects\" must be a list");
            return std::move(result_);
        }
        // Pieces are expanded before anything else sees the scene.
        json objects = expandPieces(doc["objects"], file.parent_path().parent_path() / "pieces", fileName_, result_.errors);
        for (auto& o : objects) makeObject(o, nullptr);
        for (auto& r : refs_) r();
        return std::move(result_);
    }

private:
    void fail(const std::string& path, const std::string& what) {
        std::string where = path;
        if (auto it = pieceOf_.find(path); it != pieceOf_.end()) where += " (piece \"" + it->second + "\")";
        result_.errors.push_back(fileName_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    void checkKeys(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || it.key() == a;
            if (!ok) fail(path, "unknown key \"" + it.key() + "\"");
        }
    }

    template <class T> T get(const json& j, const char* key, T fallback, const std::string& path) {
        if (!j.contains(key)) return fallback;
        try {
            return j.at(key).get<T>();
        } catch (const json::exception&) {
            fail(path, std::string("\"") + key + "\" has the wrong type");
            return fallback;
        }
    }

    // [x, y] or [x, y, z]; a plain number for all axes where `uniform` allows it.
    Vec3 vec(const json& j, const char* key, Vec3 fallback, const std::string& path, bool uniform = false) {
        if (!j.contains(key)) return fallback;
        const json& v = j.at(key);
        if (uniform && v.is_number()) {
            float f = v.get<float>();
            return {f, f, f};
        }
        if (v.is_array() && (v.size() == 2 || v.size() == 3) &&
            std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); })) {
            return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : fallback.z};
        }
        fail(path, std::string("\"") + key + "\" must be [x, y] or [x, y, z]");
        return fallback;
    }

    Color color(const json& j, const std::string& path) {
        if (!j.contains("color")) return {};
        const json& v = j.at("color");
        if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
            std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); }))
            return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f};
        fail(path, "\"color\" must be [r, g, b] or [r, g, b, a]");
        return {};
    }

    void readCamera(const json& c) {
        if (!c.is_object()) return fail("camera", "must be an object");
        checkKeys(c, "camera", {"halfHeight", "aspect", "position", "background"});
        CameraDesc d;
        d.halfHeight = get<float>(c, "halfHeight", d.halfHeight, "camera");
        d.aspect = get<float>(c, "aspect", d.aspect, "camera");
        d.position = vec(c, "position", {}, "camera");
        if (c.contains("background")) {
            json tmp = {{"color", c["background"]}};
            d.background = color(tmp, "camera");
        }
        if (d.halfHeight <= 0 || d.aspect <= 0) fail("camera", "halfHeight and aspect must be positive");
        result_.camera = d;
    }

    GameObject* resolve(const std::string& ref) {
        if (ref.find('/') != std::string::npos) {
            GameObject* at = nullptr;
            std::stringstream ss(ref);
            std::string part;
            while (std::getline(ss, part, '/')) {
                GameObject* next = nullptr;
                if (!at) {
                    for (GameObject* o : result_.objects)
                        if (!o->parent() && o->name() == part) { next = o; break; }
                } else {
                    for (GameObject* c : at->children())
                        if (c->name() == part) { next = c; break; }
                }
                if (!next) return nullptr;
                at = next;
            }
            return at;
        }
        GameObject* found = nullptr;
        for (GameObject* o : result_.objects)
            if (o->name() == ref) {
                if (found) return ambiguous_;
                found = o;
            }
        return found;
    }

    GameObject* resolveOrFail(const json& v, const std::string& path, const std::string& what) {
        if (!v.is_string()) {
            fail(path, what + " must be an object name or path");
            return nullptr;
        }
        GameObject* o = resolve(v.get<std::string>());
        if (o == ambiguous_) {
            fail(path, what + " \"" + v.get<std::string>() + "\" names more than one object; use a path");
            return nullptr;
        }
        if (!o) fail(path, what + " \"" + v.get<std::string>() + "\" is no object of this scene");
        return o;
    }

    void makeObject(const json& j, GameObject* parent) {
        std::string parentPath = parent ? parent->path() + "/" : "";
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            fail(parentPath.empty() ? "objects" : parentPath, "an object without a \"name\"");
            return;
        }
        std::string name = j["name"].get<std::string>();
        if (name.empty() || name.find('/') != std::string::npos) fail(parentPath + name, "a name must be non-empty and contain no '/'");
        GameObject* o = world_.createObject(name, parent);
        result_.objects.push_back(o);
        std::string path = o->path();
        if (j.contains(kPieceMark) && j[kPieceMark].is_string()) {
            pieceOf_[path] = j[kPieceMark].get<std::string>();
            result_.pieces[o] = pieceOf_[path];
        }
        checkKeys(j, path, {kPieceMark, "name", "active", "tag", "position", "rotation", "scale", "sprite", "text", "animation",
                            "collider", "button", "audio", "particles", "behaviours", "children"});
        o->setLocalPosition(vec(j, "position", {}, path));
        if (j.contains("rotation") && j["rotation"].is_number()) o->setLocalEulerAngles({0, 0, j["rotation"].get<float>()});
        else o->setLocalEulerAngles(vec(j, "rotation", {}, path));
        o->setLocalScale(vec(j, "scale", {1, 1, 1}, path, true));
        o->setTag(get<std::string>(j, "tag", "", path));
        o->setActive(get<bool>(j, "active", true, path));

        if (part(j, "sprite", path)) sprite(o, j["sprite"], path);
        if (part(j, "text", path)) text(o, j["text"], path);
        if (part(j, "animation", path)) animation(o, j["animation"], path);
        if (part(j, "collider", path)) collider(o, j["collider"], path);
        if (part(j, "button", path)) button(o, j["button"], path);
        if (part(j, "audio", path)) audio(o, j["audio"], path);
        if (part(j, "particles", path)) particles(o, j["particles"], path);
        if (j.contains("behaviours")) behaviours(o, j["behaviours"], path);
        if (j.contains("children")) {
            if (!j["children"].is_array()) fail(path, "\"children\" must be a list");
            else
                for (auto& c : j["children"]) makeObject(c, o);
        }
    }

    // Whether the object has the part `key`; a part that is no JSON object is reported.
    bool part(const json& j, const char* key, const std::string& path) {
        if (!j.contains(key)) return false;
        if (j[key].is_object()) return true;
        fail(path, std::string("\"") + key + "\" must be an object");
        return false;
    }

    void sprite(GameObject* o, const json& s, const std::string& path) {
        checkKeys(s, path, {"art", "size", "color", "order", "clip", "flipX", "enabled", "material"});
        auto* r = o->add<SpriteRenderer>();
        r->art = get<std::string>(s, "art", "", path);
        Vec3 size = vec(s, "size", {1, 1, 0}, path);
        r->size = {size.x, size.y};
        r->color = color(s, path);
        r->sortingOrder = get<int>(s, "order", 0, path);
        r->flipX = get<bool>(s, "flipX", false, path);
        r->material = get<std::string>(s, "material", "", path);
        r->setEnabled(get<bool>(s, "enabled", true, path));
        if (s.contains("clip")) {
            auto c = get<std::vector<float>>(s, "clip", {0, 0, 1, 1}, path);
            if (c.size() == 4) r->clip = {c[0], c[1], c[2], c[3]};
            else fail(path, "\"clip\" must be [x, y, w, h]");
        }
    }

    void text(GameObject* o, const json& t, const std::string& path) {
        checkKeys(t, path, {"text", "height", "color", "order"});
        auto* l = o->add<TextLabel>();
        l->text = get<std::string>(t, "text", "", path);
        l->height = get<float>(t, "height", 0.4f, path);
        l->color = color(t, path);
        l->sortingOrder = get<int>(t, "order", 0, path);
    }

    void animation(GameObject* o, const json& a, const std::string& path) {
        checkKeys(a, path, {"frames", "fps", "loop", "clip"});
        auto* an = o->add<SpriteAnimation>();
        an->frames = get<std::vector<std::string>>(a, "frames", {}, path);
        an->fps = get<float>(a, "fps", 10, path);
        an->loop = get<bool>(a, "loop", false, path);
        an->clipName = get<std::string>(a, "clip", "default", path);
        if (an->frames.empty()) fail(path, "an animation needs \"frames\"");
    }

    void collider(GameObject* o, const json& c, const std::string& path) {
        checkKeys(c, path, {"size", "center", "trigger", "enabled"});
        auto* b = o->add<BoxCollider>();
        b->size = vec(c, "size", {1, 1, 1}, path);
        if (b->size.z == 0) b->size.z = 1;
        b->center = vec(c, "center", {}, path);
        b->isTrigger = get<bool>(c, "trigger", false, path);
        b->setEnabled(get<bool>(c, "enabled", true, path));
    }

    void button(GameObject* o, const json& b, const std::string& path) {
        checkKeys(b, path, {"target", "method", "arg", "enabled"});
        auto* btn = o->add<Button>();
        btn->method = get<std::string>(b, "method", "", path);
        if (btn->method.empty()) fail(path, "a button needs a \"method\"");
        if (b.contains("arg")) btn->arg = get<int>(b, "arg", 0, path);
        btn->setEnabled(get<bool>(b, "enabled", true, path));
        if (b.contains("target")) {
            json target = b["target"];
            refs_.push_back([this, btn, target, path] { btn->target = resolveOrFail(target, path, "button target"); });
        } else {
            btn->target = o;
        }
    }

    void audio(GameObject* o, const json& a, const std::string& path) {
        checkKeys(a, path, {"sound", "loop", "volume", "playAtStart"});
        auto* s = o->add<AudioSource>();
        s->sound = get<std::string>(a, "sound", "", path);
        s->loop = get<bool>(a, "loop", false, path);
        s->volume = get<float>(a, "volume", 1, path);
        s->playAtStart = get<bool>(a, "playAtStart", false, path);
        if (s->sound.empty()) fail(path, "an audio source needs a \"sound\"");
    }

    void particles(GameObject* o, const json& p, const std::string& path) {
        checkKeys(p, path, {"preset", "count", "speed", "lifetime", "size", "order"});
        auto* ps = o->add<ParticleSystem>();
        ps->preset = get<std::string>(p, "preset", "stars", path);
        if (!ParticleSystem::knownPreset(ps->preset))
            fail(path, "unknown particle preset \"" + ps->preset + "\" (stars, confetti, water, sparks, foam)");
        ps->count = std::clamp(get<int>(p, "count", 24, path), 0, 400);
        ps->speed = get<float>(p, "speed", 3, path);
        ps->lifetime = get<float>(p, "lifetime", 1.2f, path);
        ps->size = get<float>(p, "size", 0.25f, path);
        ps->sortingOrder = get<int>(p, "order", 60, path);
    }

    void behaviours(GameObject* o, const json& list, const std::string& path) {
        if (!list.is_array()) return fail(path, "\"behaviours\" must be a list");
        for (auto& b : list) {
            if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
                fail(path, "a behaviour without a \"type\"");
                continue;
            }
            checkKeys(b, path, {"type", "enabled", "fields"});
            std::string type = b["type"].get<std::string>();
            const TypeInfo* info = Registry::global().find(type);
            if (!info) {
                fail(path, "unknown behaviour type \"" + type + "\"");
                continue;
            }
            auto made = Registry::global().make(type);
            Behaviour* beh = made.get();
            o->attach(std::move(made));
            beh->Component::setEnabled(get<bool>(b, "enabled", true, path));
            json fields = b.value("fields", json::object());
            if (!fields.is_object()) {
                fail(path, type + ": \"fields\" must be an object");
                continue;
            }
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                const FieldInfo* f = info->field(it.key());
                if (!f) {
                    fail(path, type + ": unknown field \"" + it.key() + "\"");
                    continue;
                }
                setField(*beh, *f, it.value(), path, type);
            }
            for (const FieldInfo& f : info->fields)
                if (f.required && (f.kind == FieldKind::Ref || f.kind == FieldKind::RefList) && !fields.contains(f.name))
                    fail(path, type + ": field \"" + f.name + "\" is not set");
        }
    }

    void setField(Behaviour& b, const FieldInfo& f, const json& v, const std::string& path, const std::string& type) {
        auto wrong = [&] { fail(path, type + ": field \"" + f.name + "\" has the wrong type"); };
        switch (f.kind) {
            case FieldKind::Float: if (v.is_number()) f.set(b, v.get<float>()); else wrong(); break;
            case FieldKind::Int: if (v.is_number_integer()) f.set(b, v.get<int>()); else wrong(); break;
            case FieldKind::Bool: if (v.is_boolean()) f.set(b, v.get<bool>()); else wrong(); break;
            case FieldKind::String: if (v.is_string()) f.set(b, v.get<std::string>()); else wrong(); break;
            case FieldKind::Ref:
                refs_.push_back([this, &b, &f, v, path, type] {
                    if (GameObject* o = resolveOrFail(v, path, type + "." + f.name)) f.set(b, o);
                });
                break;
            case FieldKind::RefList:
                if (!v.is_array()) { wrong(); break; }
                refs_.push_back([this, &b, &f, v, path, type] {
                    std::vector<GameObject*> list;
                    for (auto& e : v)
                        if (GameObject* o = resolveOrFail(e, path, type + "." + f.name)) list.push_back(o);
                    f.set(b, list);
                });
                break;
        }
    }

    World& world_;
    std::string fileName_;
    SceneLoadResult result_;
    std::vector<std::function<void()>> refs_;
    std::map<std::string, std::string> pieceOf_;  // object path -> the piece it came from
    GameObject* const ambiguous_ = reinterpret_cast<GameObject*>(uintptr_t(1));
};

}  // namespace

SceneLoadResult loadSceneFile(World& world, const std::filesystem::path& file) {
    return Loader(world, file).run(file);
}

}  // namespace eng
