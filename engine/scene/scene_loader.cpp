#include "engine/scene/scene_loader.h"

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/content_name.h"
#include "engine/platform/file_read.h"
#include "engine/platform/json_depth.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/number_rules.h"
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
        FileText read = readRegularFile(file, {.maxBytes = kMaxSceneFileBytes});
        if (!read.ok()) {
            const bool missing = read.status == FileText::Status::Missing;
            fail("", "cannot open the scene file" + (missing ? "" : " (it " + read.error + ")"));
            return std::move(result_);
        }
        json doc;
        try {
            doc = json::parse(read.text);
        } catch (const json::exception& e) {
            fail("", std::string("not valid JSON: ") + e.what());
            return std::move(result_);
        }
        if (!doc.is_object()) {
            fail("", "the top level must be an object");
            return std::move(result_);
        }
        if (jsonDeeperThan(doc, kMaxContentDepth)) {
            fail("", "nested more than " + std::to_string(kMaxContentDepth) + " levels deep");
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

    // A number under its rule (see number_rules.h); the fallback, and an error naming the
    // field, when it is missing the rule.
    double number(const json& j, const char* key, double fallback, NumberRule rule, const std::string& path) {
        if (!j.contains(key)) return fallback;
        CheckedNumber n = checkNumber(j.at(key), rule);
        if (!n.error.empty()) {
            fail(path, std::string("\"") + key + "\" " + n.error);
            return fallback;
        }
        return n.value;
    }
    float real(const json& j, const char* key, float fallback, NumberRule rule, const std::string& path) {
        return float(number(j, key, fallback, rule, path));
    }
    int whole(const json& j, const char* key, int fallback, NumberRule rule, const std::string& path) {
        return int(number(j, key, fallback, rule, path));
    }

    // `size` numbers under one rule, or nothing (and an error naming the field).
    std::optional<std::vector<float>> numbers(const json& v, std::initializer_list<size_t> sizes, NumberRule rule,
                                              const char* key, const char* shape, const std::string& path) {
        if (!v.is_array() || std::find(sizes.begin(), sizes.end(), v.size()) == sizes.end()) {
            fail(path, std::string("\"") + key + "\" must be " + shape);
            return std::nullopt;
        }
        std::vector<float> out;
        for (auto& x : v) {
            CheckedNumber n = checkNumber(x, rule);
            if (!n.error.empty()) {
                fail(path, std::string("\"") + key + "\": every number " + n.error);
                return std::nullopt;
            }
            out.push_back(float(n.value));
        }
        return out;
    }

    // [x, y] or [x, y, z]; a plain number for all axes where `uniform` allows it.
    Vec3 vec(const json& j, const char* key, Vec3 fallback, NumberRule rule, const std::string& path,
             bool uniform = false) {
        if (!j.contains(key)) return fallback;
        const json& v = j.at(key);
        if (uniform && v.is_number()) {
            float f = real(j, key, fallback.x, rule, path);
            return {f, f, f};
        }
        auto n = numbers(v, {2, 3}, rule, key, "[x, y] or [x, y, z]", path);
        if (!n) return fallback;
        return {(*n)[0], (*n)[1], n->size() == 3 ? (*n)[2] : fallback.z};
    }

    Color color(const json& j, const std::string& path) {
        if (!j.contains("color")) return {};
        auto n = numbers(j.at("color"), {3, 4}, rules::Fraction, "color", "[r, g, b] or [r, g, b, a]", path);
        if (!n) return {};
        return {(*n)[0], (*n)[1], (*n)[2], n->size() == 4 ? (*n)[3] : 1.f};
    }

    void readCamera(const json& c) {
        if (!c.is_object()) return fail("camera", "must be an object");
        checkKeys(c, "camera", {"halfHeight", "aspect", "position", "background"});
        CameraDesc d;
        d.halfHeight = real(c, "halfHeight", d.halfHeight, rules::CameraHalfHeight, "camera");
        d.aspect = real(c, "aspect", d.aspect, rules::CameraAspect, "camera");
        d.position = vec(c, "position", {}, rules::Coordinate, "camera");
        if (c.contains("background")) {
            json tmp = {{"color", c["background"]}};
            d.background = color(tmp, "camera");
        }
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
        o->setLocalPosition(vec(j, "position", {}, rules::Coordinate, path));
        if (j.contains("rotation") && j["rotation"].is_number())
            o->setLocalEulerAngles({0, 0, real(j, "rotation", 0, rules::Angle, path)});
        else o->setLocalEulerAngles(vec(j, "rotation", {}, rules::Angle, path));
        o->setLocalScale(vec(j, "scale", {1, 1, 1}, rules::Scale, path, true));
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
        checkKeys(s, path, {"art", "size", "color", "order", "clip", "flipX", "enabled", "material", "beyondView"});
        auto* r = o->add<SpriteRenderer>();
        r->art = artName(get<std::string>(s, "art", "", path), path);
        Vec3 size = vec(s, "size", {1, 1, 0}, rules::Coordinate, path);
        r->size = {size.x, size.y};
        r->color = color(s, path);
        r->sortingOrder = whole(s, "order", 0, rules::SortingOrder, path);
        r->flipX = get<bool>(s, "flipX", false, path);
        r->material = get<std::string>(s, "material", "", path);
        r->beyondView = get<bool>(s, "beyondView", false, path);
        r->setEnabled(get<bool>(s, "enabled", true, path));
        if (s.contains("clip"))
            if (auto c = numbers(s["clip"], {4}, rules::Fraction, "clip", "[x, y, w, h]", path))
                r->clip = {(*c)[0], (*c)[1], (*c)[2], (*c)[3]};
    }

    // Art is named inside the art folder; any other name is reported and drawn as nothing.
    std::string artName(std::string name, const std::string& path) {
        if (name.empty()) return name;
        if (auto bad = contentNameError(name)) {
            fail(path, "art \"" + name + "\" " + *bad);
            return {};
        }
        return name;
    }

    void text(GameObject* o, const json& t, const std::string& path) {
        checkKeys(t, path, {"text", "height", "color", "order"});
        auto* l = o->add<TextLabel>();
        l->text = get<std::string>(t, "text", "", path);
        l->height = real(t, "height", 0.4f, rules::TextHeight, path);
        l->color = color(t, path);
        l->sortingOrder = whole(t, "order", 0, rules::SortingOrder, path);
    }

    void animation(GameObject* o, const json& a, const std::string& path) {
        checkKeys(a, path, {"frames", "fps", "loop", "clip", "play"});
        auto* an = o->add<SpriteAnimation>();
        an->frames = get<std::vector<std::string>>(a, "frames", {}, path);
        for (auto& f : an->frames) f = artName(f, path);
        an->fps = real(a, "fps", 10, rules::AnimationRate, path);
        an->loop = get<bool>(a, "loop", false, path);
        an->clipName = get<std::string>(a, "clip", "default", path);
        if (an->frames.empty()) fail(path, "an animation needs \"frames\"");
        else if (get<bool>(a, "play", false, path)) an->play();
    }

    void collider(GameObject* o, const json& c, const std::string& path) {
        checkKeys(c, path, {"size", "center", "trigger", "enabled"});
        auto* b = o->add<BoxCollider>();
        b->size = vec(c, "size", {1, 1, 1}, rules::Coordinate, path);
        if (b->size.z == 0) b->size.z = 1;
        b->center = vec(c, "center", {}, rules::Coordinate, path);
        b->isTrigger = get<bool>(c, "trigger", false, path);
        b->setEnabled(get<bool>(c, "enabled", true, path));
    }

    void button(GameObject* o, const json& b, const std::string& path) {
        checkKeys(b, path, {"target", "method", "arg", "enabled"});
        auto* btn = o->add<Button>();
        btn->method = get<std::string>(b, "method", "", path);
        if (btn->method.empty()) fail(path, "a button needs a \"method\"");
        if (b.contains("arg")) btn->arg = whole(b, "arg", 0, rules::ButtonArg, path);
        btn->setEnabled(get<bool>(b, "enabled", true, path));
        if (b.contains("target")) {
            json target = b["target"];
            refs_.push_back([this, btn, target, path] { btn->target = resolveOrFail(target, path, "button target"); });
        } else {
            btn->target = o;
        }
    }

    void audio(GameObject* o, const json& a, const std::string& path) {
        checkKeys(a, path, {"sound", "loop", "volume", "playAtStart", "pieces"});
        auto* s = o->add<AudioSource>();
        s->sound = get<std::string>(a, "sound", "", path);
        s->loop = get<bool>(a, "loop", false, path);
        s->volume = real(a, "volume", 1, rules::Fraction, path);
        s->playAtStart = get<bool>(a, "playAtStart", false, path);
        if (s->sound.empty()) fail(path, "an audio source needs a \"sound\"");
        if (auto pieces = a.find("pieces"); pieces != a.end()) {
            if (!pieces->is_object()) fail(path, "\"pieces\" must be an object of scene names and sounds");
            else
                for (auto it = pieces->begin(); it != pieces->end(); ++it) {
                    if (it->is_string() && !it->get<std::string>().empty()) s->pieces[it.key()] = it->get<std::string>();
                    else fail(path, "the piece for \"" + it.key() + "\" must be a sound's name");
                }
        }
    }

    void particles(GameObject* o, const json& p, const std::string& path) {
        checkKeys(p, path, {"preset", "count", "speed", "lifetime", "size", "order"});
        auto* ps = o->add<ParticleSystem>();
        ps->preset = get<std::string>(p, "preset", "stars", path);
        if (!ParticleSystem::knownPreset(ps->preset))
            fail(path, "unknown particle preset \"" + ps->preset + "\" (stars, confetti, water, sparks, foam)");
        ps->count = whole(p, "count", 24, rules::ParticleCount, path);
        ps->speed = real(p, "speed", 3, rules::ParticleSpeed, path);
        ps->lifetime = real(p, "lifetime", 1.2f, rules::ParticleLifetime, path);
        ps->size = real(p, "size", 0.25f, rules::ParticleSize, path);
        ps->sortingOrder = whole(p, "order", 60, rules::SortingOrder, path);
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
        auto ranged = [&](NumberRule rule) -> std::optional<double> {
            if (!v.is_number() || (rule.integer && !v.is_number_integer())) {
                wrong();
                return std::nullopt;
            }
            CheckedNumber n = checkNumber(v, rule);
            if (n.error.empty()) return n.value;
            fail(path, type + ": field \"" + f.name + "\" " + n.error);
            return std::nullopt;
        };
        switch (f.kind) {
            case FieldKind::Float: if (auto n = ranged(rules::FieldFloat)) f.set(b, float(*n)); break;
            case FieldKind::Int: if (auto n = ranged(rules::FieldInt)) f.set(b, int(*n)); break;
            case FieldKind::Bool: if (v.is_boolean()) f.set(b, v.get<bool>()); else wrong(); break;
            case FieldKind::String: if (v.is_string()) f.set(b, v.get<std::string>()); else wrong(); break;
            case FieldKind::Vec2: {
                if (!v.is_array() || v.size() != 2) {
                    fail(path, type + ": field \"" + f.name + "\" must be [x, y]");
                    break;
                }
                CheckedNumber x = checkNumber(v[0], rules::FieldFloat), y = checkNumber(v[1], rules::FieldFloat);
                if (const std::string& e = x.error.empty() ? y.error : x.error; !e.empty())
                    fail(path, type + ": field \"" + f.name + "\": every number " + e);
                else
                    f.set(b, Vec2{float(x.value), float(y.value)});
                break;
            }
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
