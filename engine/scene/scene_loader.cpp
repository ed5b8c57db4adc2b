/*
 * Turns an expanded scene document into live objects in two passes. The first walks the object
 * tree depth first and makes each object with its parts and behaviours before its children, while
 * references by name are queued as closures. The second runs that queue once the whole tree
 * exists, so a reference may name an object further down the file. Faults are gathered as text in
 * the result and loading goes on past most of them, so one load can report many.
 */
#include "engine/scene/scene_loader.h"

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/file_read.h"
#include "engine/platform/json_depth.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/number_rules.h"
#include "engine/scene/part_reader.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_pieces.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

using json = nlohmann::json;

// The state of a single load. Part readers report faults and queue references through the
// SceneReading side of it. It cannot be run twice, because run moves the result out.
class Loader : public SceneReading {
public:
    Loader(World& w, const std::filesystem::path& file) : world_(w), fileName_(file.filename().string()) {}

    SceneLoadResult run(const std::filesystem::path& file) {
        // Read, parsed and expanded once while the file and its pieces stay the same.
        std::shared_ptr<const SceneDocument> scene = sceneDocument(file, fileName_);
        if (!scene->fault.empty()) {
            fail("", scene->fault);
            // A member is not moved by a plain return, so without std::move the whole result would
            // be copied.
            return std::move(result_);
        }
        const json& doc = scene->doc;
        PartReader(*this, doc, "").keys({"camera", "objects"});
        if (doc.contains("camera")) readCamera(doc["camera"]);
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            fail("", "\"objects\" must be a list");
            return std::move(result_);
        }
        // These faults already begin with the file's name, so they are copied over as they are;
        // fail would put the name in front a second time.
        result_.errors.insert(result_.errors.end(), scene->expansionErrors.begin(), scene->expansionErrors.end());
        const json& objects = doc["objects"];
        for (auto& o : objects) makeObject(o, nullptr);
        // Must come after the loop above: resolve searches result_.objects, and a name looked up
        // earlier could be missing, or seem unique while its double was still to be made.
        for (auto& r : refs_) r();
        return std::move(result_);
    }

    // With file "a.json", path "Car/Door" and piece "car" the fault reads: a.json: Car/Door (piece
    // "car"): what. An empty path leaves just the file's name in front.
    void fail(const std::string& path, const std::string& what) override {
        std::string where = path;
        if (const std::string* piece = pieceAt(path)) where += " (piece \"" + *piece + "\")";
        result_.errors.push_back(fileName_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    // `resolved` is called even when the lookup fails, with null after the fault is reported, so
    // it has to accept null. The arguments are copied because the caller's path string is gone by
    // the time the queue runs.
    void reference(const json& ref, const std::string& path, const std::string& what,
                   std::function<void(GameObject*)> resolved) override {
        refs_.push_back([this, ref, path, what, resolved] { resolved(resolveOrFail(ref, path, what)); });
    }

private:
    // The piece of the last object made so far at `path` that came from one. Only faults
    // ask, so the table is brought up to date then: a scene without faults never fills it.
    const std::string* pieceAt(const std::string& path) {
        // Goes on from where the last fault stopped, so each object is indexed once however many
        // faults there are.
        for (; indexed_ < result_.objects.size(); ++indexed_) {
            GameObject* o = result_.objects[indexed_];
            if (auto p = result_.pieces.find(o); p != result_.pieces.end()) pieceOf_[o->path()] = p->second;
        }
        auto it = pieceOf_.find(path);
        return it == pieceOf_.end() ? nullptr : &it->second;
    }

    void readCamera(const json& c) {
        if (!c.is_object()) return fail("camera", "must be an object");
        PartReader in(*this, c, "camera");
        in.keys({"halfHeight", "aspect", "showHalfWidth", "position", "background"});
        CameraDesc d;
        d.halfHeight = in.real("halfHeight", d.halfHeight, rules::CameraHalfHeight);
        d.aspect = in.real("aspect", d.aspect, rules::CameraAspect);
        d.showHalfWidth = in.real("showHalfWidth", d.showHalfWidth, rules::CameraShowHalfWidth);
        d.position = in.vec("position", {}, rules::Coordinate);
        if (c.contains("background")) {
            // color() takes no key, so the background value is wrapped in an object that has it
            // under "color".
            json tmp = {{"color", c["background"]}};
            d.background = PartReader(*this, tmp, "camera").color();
        }
        result_.camera = d;
    }

    // A path is walked from a top-level object down and takes the first match at each level. A
    // bare name is searched at any depth and must be unique: with two objects named "Wheel",
    // "Wheel" gives ambiguous_ while "Car/Wheel" finds the one under Car. Only objects made by
    // this load are searched, not others in the world.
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
        // This test has to come before any use of `o`: ambiguous_ is no real object and must not
        // leave this function.
        if (o == ambiguous_) {
            fail(path, what + " \"" + v.get<std::string>() + "\" names more than one object; use a path");
            return nullptr;
        }
        if (!o) fail(path, what + " \"" + v.get<std::string>() + "\" is no object of this scene");
        return o;
    }

    // `parentPath`: the parent's path and a '/', empty for a top-level object.
    void makeObject(const json& j, GameObject* parent, const std::string& parentPath = {}) {
        // Without a name there is no path to report faults under, so the object is dropped
        // together with its children.
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            fail(parentPath.empty() ? "objects" : parentPath, "an object without a \"name\"");
            return;
        }
        const std::string& name = j["name"].get_ref<const std::string&>();
        const std::string path = parentPath + name;
        // A bad name is reported but the object is still made, so faults further inside it show up
        // in the same load.
        if (name.empty() || name.find('/') != std::string::npos) fail(path, "a name must be non-empty and contain no '/'");
        GameObject* o = world_.createObject(name, parent);
        result_.objects.push_back(o);
        // Has to be recorded before the next call that can fail: pieceAt looks at each object once
        // and would miss a piece entered later.
        if (auto mark = j.find(kPieceMark); mark != j.end() && mark->is_string()) result_.pieces[o] = mark->get<std::string>();
        PartReader in(*this, j, path);
        in.keys(objectKeys_);
        o->setLocalPosition(in.vec("position", {}, rules::Coordinate));
        // A plain number is the angle about z alone, so 30 stands for {0, 0, 30}.
        if (j.contains("rotation") && j["rotation"].is_number())
            o->setLocalEulerAngles({0, 0, in.real("rotation", 0, rules::Angle)});
        else o->setLocalEulerAngles(in.vec("rotation", {}, rules::Angle));
        o->setLocalScale(in.vec("scale", {1, 1, 1}, rules::Scale, true));
        o->setTag(in.get<std::string>("tag", ""));
        o->setActive(in.get<bool>("active", true));

        // Follows the registry's order, not the order of the keys in the file, so parts are made
        // in the same order on each object.
        for (const PartInfo& p : Registry::global().parts())
            if (part(j, p.key, path)) {
                // Indexing a const json by a key it lacks is undefined, so part() has to confirm
                // the key first.
                PartReader partIn(*this, j[p.key], path);
                p.read(*o, partIn);
            }
        if (j.contains("behaviours")) behaviours(o, j["behaviours"], path);
        if (j.contains("children")) {
            if (!j["children"].is_array()) fail(path, "\"children\" must be a list");
            else
                for (auto& c : j["children"]) makeObject(c, o, path + '/');
        }
    }

    // The keys an object may have: its own, and one for every part kind.
    static std::vector<std::string> objectKeys() {
        // kPieceMark is allowed because the expansion writes it into the objects of a piece.
        std::vector<std::string> keys{kPieceMark, "name", "active", "tag", "position", "rotation", "scale"};
        for (const PartInfo& p : Registry::global().parts()) keys.push_back(p.key);
        keys.insert(keys.end(), {"behaviours", "children"});
        return keys;
    }

    // Whether the object has the part `key`; a part that is no JSON object is reported.
    bool part(const json& j, const std::string& key, const std::string& path) {
        if (!j.contains(key)) return false;
        if (j[key].is_object()) return true;
        fail(path, "\"" + key + "\" must be an object");
        return false;
    }

    // Makes and attaches the behaviours in list order. A faulty entry is reported and skipped
    // without stopping the ones after it.
    void behaviours(GameObject* o, const json& list, const std::string& path) {
        if (!list.is_array()) return fail(path, "\"behaviours\" must be a list");
        for (auto& b : list) {
            if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
                fail(path, "a behaviour without a \"type\"");
                continue;
            }
            PartReader in(*this, b, path);
            in.keys({"type", "enabled", "fields"});
            std::string type = b["type"].get<std::string>();
            const TypeInfo* info = Registry::global().find(type);
            if (!info) {
                fail(path, "unknown behaviour type \"" + type + "\"");
                continue;
            }
            auto made = Registry::global().make(type);
            // Taken before the move below, which hands ownership over and leaves `made` empty.
            Behaviour* beh = made.get();
            o->attach(std::move(made));
            // The qualified name calls Component's own setEnabled directly, past any override,
            // since no behaviour hook may run during loading.
            beh->Component::setEnabled(in.get<bool>("enabled", true));
            // A missing "fields" counts as an empty object, so required references are still
            // reported below. It is static so that `fields` can refer to it without a copy.
            static const json noFields = json::object();
            const auto given = b.find("fields");
            const json& fields = given != b.end() ? *given : noFields;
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
            // TypeBuilder::field marks fields of every kind as required by default, so the kind is
            // tested too; an absent number or text is no fault and the member keeps its initial
            // value. Only presence is checked here, as a reference that names nothing is reported
            // when it is resolved.
            for (const FieldInfo& f : info->fields)
                if (f.required && (f.kind == FieldKind::Ref || f.kind == FieldKind::RefList) && !fields.contains(f.name))
                    fail(path, type + ": field \"" + f.name + "\" is not set");
        }
    }

    // On a fault the setter is not called and the member stays as it was. References are the
    // exception in timing: their setters run from the queue.
    void setField(Behaviour& b, const FieldInfo& f, const json& v, const std::string& path, const std::string& type) {
        auto wrong = [&] { fail(path, type + ": field \"" + f.name + "\" has the wrong type"); };
        // Under an integer rule 3 passes, but 3.0 has the wrong type, because the parser stores it
        // as floating point.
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
        // The casts matter: FieldInfo::set ignores a value unless the variant holds exactly the
        // member's type.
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
                // One fault per field: when both numbers are bad, the one for x is told.
                if (const std::string& e = x.error.empty() ? y.error : x.error; !e.empty())
                    fail(path, type + ": field \"" + f.name + "\": every number " + e);
                else
                    f.set(b, Vec2{float(x.value), float(y.value)});
                break;
            }
            case FieldKind::Ref:
                // `b` and `f` are held by reference, so the behaviour and its type's registry
                // entry must stay in place until the queue has run. Registering the type again
                // during a load would break this.
                refs_.push_back([this, &b, &f, v, path, type] {
                    if (GameObject* o = resolveOrFail(v, path, type + "." + f.name)) f.set(b, o);
                });
                break;
            case FieldKind::RefList:
                if (!v.is_array()) { wrong(); break; }
                refs_.push_back([this, &b, &f, v, path, type] {
                    std::vector<GameObject*> list;
                    // An entry that is not found is reported and left out, which moves later ones
                    // up: of ["A", "gone", "B"] the list gets A and B, with B at index 1.
                    for (auto& e : v)
                        if (GameObject* o = resolveOrFail(e, path, type + "." + f.name)) list.push_back(o);
                    f.set(b, list);
                });
                break;
        }
    }

    World& world_;
    std::string fileName_;
    // Built once per load, since each object is checked against the same keys.
    const std::vector<std::string> objectKeys_ = objectKeys();
    SceneLoadResult result_;
    std::vector<std::function<void()>> refs_;
    std::map<std::string, std::string> pieceOf_;  // object path -> the piece it came from
    size_t indexed_ = 0;                          // objects already in pieceOf_
    // Tells "several objects" apart from null, which means none. It is compared, never
    // dereferenced.
    GameObject* const ambiguous_ = reinterpret_cast<GameObject*>(uintptr_t(1));
};

}  // namespace

SceneLoadResult loadSceneFile(World& world, const std::filesystem::path& file) {
    // The temporary Loader lives until run has returned, which covers the queued closures that
    // hold its `this`.
    return Loader(world, file).run(file);
}

}  // namespace eng
