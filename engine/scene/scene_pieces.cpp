#include "engine/scene/scene_pieces.h"

#include <optional>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/platform/content_name.h"
#include "engine/platform/file_read.h"
#include "engine/platform/json_depth.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The keys of a use that are about the use itself; any other key changes the piece's one
// top-level object.
bool useKey(const std::string& k) {
    return k == "piece" || k == "with" || k == "set" || k == "add" || k == "leaveOut";
}

// Writes the use's words into every text of the piece: "car_{car}.svg" with {"car": "red"}
// becomes "car_red.svg". Returns how many bytes the texts grew by, or nullopt when one of
// them grew past kMaxFilledText (words that double at every level would never stop).
std::optional<size_t> fillIn(json& j, const std::map<std::string, std::string>& words) {
    size_t grown = 0;
    if (j.is_string()) {
        std::string& s = j.get_ref<std::string&>();
        if (s.find('{') == std::string::npos) return 0;
        const size_t before = s.size();
        for (auto& [key, value] : words) {
            const std::string word = "{" + key + "}";
            for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + value.size())) {
                if (s.size() - word.size() + value.size() > kMaxFilledText) return std::nullopt;
                s.replace(at, word.size(), value);
            }
        }
        return s.size() > before ? s.size() - before : 0;
    }
    if (j.is_array() || j.is_object())
        for (json& v : j) {
            std::optional<size_t> g = fillIn(v, words);
            if (!g) return std::nullopt;
            grown += *g;
        }
    return grown;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) parts.push_back(part);
    return parts;
}

// The object at `path` (names from a top-level object down), or null. `list` is set to
// the list that holds it, `index` to its place there.
json* findIn(json& objects, const std::string& path, json** list = nullptr, size_t* index = nullptr) {
    json* at = &objects;
    json* found = nullptr;
    for (const std::string& name : splitPath(path)) {
        if (!at || !at->is_array()) return nullptr;
        found = nullptr;
        for (size_t i = 0; i < at->size(); ++i) {
            json& o = (*at)[i];
            if (o.is_object() && o.value("name", json()) == name) {
                found = &o;
                if (list) *list = at;
                if (index) *index = i;
                break;
            }
        }
        if (!found) return nullptr;
        at = found->contains("children") ? &(*found)["children"] : nullptr;
    }
    return found;
}

// Marks every object of `objects`, at any depth, as coming from `piece`; objects of a piece
// used inside it keep their own piece after this one's name.
void mark(json& objects, const std::string& piece) {
    if (!objects.is_array()) return;
    for (json& o : objects) {
        if (!o.is_object()) continue;
        o[kPieceMark] = o.contains(kPieceMark) ? piece + "/" + o[kPieceMark].get<std::string>() : piece;
        if (o.contains("children")) mark(o["children"], piece);
    }
}

class Expander {
public:
    Expander(const fs::path& dir, std::string file, std::vector<std::string>& errors, KeptPieceUses* kept = nullptr)
        : dir_(dir), file_(std::move(file)), errors_(errors), errorsAtStart_(errors.size()), kept_(kept) {}

    // Takes its own copy and moves every object along, so a deep tree is copied once, not
    // once per level. `depth` is the level the list's objects stand at (1 for a scene's).
    json list(json objects, size_t depth = 1) {
        if (over_) return json::array();
        if (!objects.is_array()) return objects;  // the loader reports the wrong type
        json out = json::array();
        for (json& e : objects) {
            if (over_) return json::array();
            if (e.is_object() && e.contains("piece")) {
                for (json& o : use(e, depth)) out.push_back(std::move(o));
                continue;
            }
            if (e.is_object() && !counted(e, depth)) return json::array();
            if (e.is_object() && e.contains("children")) e["children"] = list(std::move(e["children"]), depth + 1);
            out.push_back(std::move(e));
        }
        if (over_) return json::array();
        return out;  // moved: a conditional expression would copy the whole list
    }

    // The piece's objects as written, with the pieces it uses expanded; null if it cannot
    // be read.
    const json* definition(const std::string& name) {
        if (auto it = defs_.find(name); it != defs_.end()) return it->second.is_null() ? nullptr : &it->second;
        json& def = defs_[name];
        fs::path file = dir_ / (name + ".json");
        const bool named = name.find('/') == std::string::npos && !contentNameError(name);
        FileText read = named ? readRegularFile(file, {.maxBytes = kMaxSceneFileBytes}) : FileText{FileText::Status::Missing, {}, {}};
        if (read.status == FileText::Status::Missing) {
            fail(name, "does not exist (no pieces/" + name + ".json)");
            return nullptr;
        }
        if (!read.ok()) {
            fail(name, "pieces/" + name + ".json " + read.error);
            return nullptr;
        }
        sizes_[name] = read.text.size();
        if (!copied(read.text.size())) return nullptr;
        json doc = json::parse(read.text, nullptr, false);
        if (jsonDeeperThan(doc, kMaxContentDepth)) {
            fail(name, "is nested more than " + std::to_string(kMaxContentDepth) + " levels deep");
            return nullptr;
        }
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            fail(name, doc.is_discarded() ? "is not valid JSON" : "must be an object with an \"objects\" list");
            return nullptr;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "sameChildren" && it.key() != "about")
                fail(name, "unknown key \"" + it.key() + "\"");
        def = doc;
        return &def;
    }

private:
    void fail(const std::string& piece, const std::string& what) {
        errors_.push_back(file_ + ": piece \"" + piece + "\": " + what);
    }

    // Ends the expansion at its first limit, with one fault.
    void stop(const std::string& what) {
        if (over_) return;
        over_ = true;
        errors_.push_back(file_ + ": " + what);
    }

    // One more object at `depth`, within the scene's limits. Triggers are checked against
    // each other and every collider on each physics step, so they are held down too.
    bool counted(const json& o, size_t depth) {
        const auto collider = o.find("collider");
        const bool collides = collider != o.end() && collider->is_object();
        const bool trigger = collides && collider->value("trigger", json()) == true;
        colliders_ += collides;
        triggers_ += trigger;
        if (++objects_ > kMaxSceneObjects)
            stop("has more than " + std::to_string(kMaxSceneObjects) + " objects (pieces expanded)");
        else if (depth > kMaxObjectDepth)
            stop("nests objects more than " + std::to_string(kMaxObjectDepth) + " levels deep (pieces expanded)");
        else if (colliders_ > kMaxSceneColliders)
            stop("has more than " + std::to_string(kMaxSceneColliders) + " colliders (pieces expanded)");
        else if (triggers_ > kMaxSceneTriggers)
            stop("has more than " + std::to_string(kMaxSceneTriggers) + " trigger colliders (pieces expanded)");
        return !over_;
    }

    // Piece text about to be copied into the scene, within kMaxPieceBytes.
    bool copied(size_t bytes) {
        bytes_ += bytes;
        if (bytes_ > kMaxPieceBytes)
            stop("its pieces expand to more than " + std::to_string(kMaxPieceBytes >> 20) + " MB of text");
        return !over_;
    }

    std::string chain() const {
        std::string s;
        for (auto& p : using_) s += p + " -> ";
        return s;
    }

    // A use expanded before in the same place stands for itself while the scene's limits
    // hold with what it adds; a use that expands without a fault is kept.
    json use(const json& u, size_t depth) {
        if (!kept_) return expandUse(u, depth);
        std::string key = chain() + '\n' + std::to_string(depth) + '\n';
        try {
            key += u.dump();
        } catch (const json::exception&) {
            return expandUse(u, depth);
        }
        if (auto it = kept_->byUse.find(key); it != kept_->byUse.end()) {
            const KeptPieceUses::Use& k = it->second;
            if (objects_ + k.objectCount <= kMaxSceneObjects && colliders_ + k.colliders <= kMaxSceneColliders &&
                triggers_ + k.triggers <= kMaxSceneTriggers && bytes_ + k.bytes <= kMaxPieceBytes) {
                objects_ += k.objectCount;
                colliders_ += k.colliders;
                triggers_ += k.triggers;
                bytes_ += k.bytes;
                return k.objects;
            }
        }
        const size_t objects = objects_, colliders = colliders_, triggers = triggers_, bytes = bytes_;
        json out = expandUse(u, depth);
        // Kept only while the whole expansion has been without a fault: a piece file's own
        // faults are told when it is first read, and a later scene that used this use as
        // kept would never read it.
        if (!over_ && errors_.size() == errorsAtStart_)
            kept_->byUse[key] = {out, objects_ - objects, colliders_ - colliders, triggers_ - triggers, bytes_ - bytes};
        return out;
    }

    json expandUse(const json& u, size_t depth) {
        if (!u["piece"].is_string()) {
            errors_.push_back(file_ + ": \"piece\" must be the name of a piece");
            return json::array();
        }
        std::string name = u["piece"].get<std::string>();
        if (std::find(using_.begin(), using_.end(), name) != using_.end()) {
            fail(name, "uses itself (" + chain() + name + ")");
            return json::array();
        }
        if (using_.size() >= kMaxPieceChain) {
            stop("piece \"" + name + "\": pieces use pieces more than " + std::to_string(kMaxPieceChain) +
                 " deep (" + chain() + name + ")");
            return json::array();
        }
        const json* def = definition(name);
        if (!def || !copied(sizes_[name])) return json::array();
        json written = (*def)["objects"];
        if (u.contains("with")) {
            std::map<std::string, std::string> words;
            if (u["with"].is_object())
                for (auto it = u["with"].begin(); it != u["with"].end(); ++it)
                    if (it.value().is_string()) words[it.key()] = it.value().get<std::string>();
            if (words.size() != u["with"].size()) fail(name, "\"with\" must map words to texts");
            std::optional<size_t> grown = fillIn(written, words);
            if (!grown) {
                stop("piece \"" + name + "\": a text grows past " + std::to_string(kMaxFilledText) +
                     " characters as the \"with\" words are written in");
                return json::array();
            }
            if (!copied(*grown)) return json::array();
        }
        using_.push_back(name);
        json objects = list(std::move(written), depth);
        using_.pop_back();
        if (over_) return json::array();
        mark(objects, name);

        if (u.contains("leaveOut")) {
            const json& out = u["leaveOut"];
            if (!out.is_array()) fail(name, "\"leaveOut\" must be a list of object paths");
            else
                for (const json& p : out) {
                    json* holder = nullptr;
                    size_t index = 0;
                    if (!p.is_string() || !findIn(objects, p.get<std::string>(), &holder, &index))
                        fail(name, "\"leaveOut\" names " + p.dump() + ", which is not in the piece");
                    else
                        holder->erase(index);
                }
        }
        if (u.contains("set")) {
            const json& set = u["set"];
            if (!set.is_object()) fail(name, "\"set\" must map object paths to their changes");
            else
                for (auto it = set.begin(); it != set.end(); ++it) {
                    json* o = findIn(objects, it.key());
                    if (!o) fail(name, "\"set\" names \"" + it.key() + "\", which is not in the piece");
                    else patch(name, *o, it.value(), "\"set\" of \"" + it.key() + "\"");
                }
        }
        if (u.contains("add")) {
            const json& add = u["add"];
            if (!add.is_object()) fail(name, "\"add\" must map object paths to lists of children");
            else
                for (auto it = add.begin(); it != add.end(); ++it) {
                    json* o = findIn(objects, it.key());
                    if (!o) fail(name, "\"add\" names \"" + it.key() + "\", which is not in the piece");
                    else if (!it.value().is_array()) fail(name, "\"add\" of \"" + it.key() + "\" must be a list");
                    else {
                        json& children = (*o)["children"];
                        if (!children.is_array()) children = json::array();
                        for (json& c : list(it.value(), depth + splitPath(it.key()).size())) children.push_back(std::move(c));
                    }
                }
        }
        json root = json::object();
        for (auto it = u.begin(); it != u.end(); ++it)
            if (!useKey(it.key())) root[it.key()] = it.value();
        if (!root.empty()) {
            if (objects.size() != 1)
                fail(name, "has " + std::to_string(objects.size()) +
                               " top-level objects; change them by path under \"set\"");
            else
                patch(name, objects[0], root, "the use");
        }
        return objects;
    }

    // Merges `changes` into `o`: named keys replace, objects merge key by key, null removes.
    // Children keep their order and count here: they are added with "add" and left out with
    // "leaveOut", so a child index never moves by accident.
    void patch(const std::string& piece, json& o, const json& changes, const std::string& what) {
        if (!changes.is_object()) return fail(piece, what + " must be an object of keys to change");
        if (changes.contains("children") || changes.contains("piece") || changes.contains(kPieceMark))
            return fail(piece, what + " cannot change \"children\" or \"piece\"; use \"add\" or \"leaveOut\"");
        o.merge_patch(changes);
    }

    fs::path dir_;
    std::string file_;
    std::vector<std::string>& errors_;
    size_t errorsAtStart_;
    KeptPieceUses* kept_;
    std::map<std::string, json> defs_;
    std::map<std::string, size_t> sizes_;  // bytes of each piece's file
    std::vector<std::string> using_;
    size_t objects_ = 0, colliders_ = 0, triggers_ = 0, bytes_ = 0;
    bool over_ = false;
};

}  // namespace

json expandPieces(const json& objects, const fs::path& piecesDir, const std::string& file,
                  std::vector<std::string>& errors, KeptPieceUses* kept) {
    return Expander(piecesDir, file, errors, kept).list(objects);
}

std::map<std::string, SameChildren> sameChildrenGroups(const fs::path& piecesDir, std::vector<std::string>& errors) {
    std::map<std::string, SameChildren> groups;
    if (!fs::is_directory(piecesDir)) return groups;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(piecesDir))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string name = f.stem().string();
        Expander ex(piecesDir, "pieces/" + f.filename().string(), errors);
        const json* def = ex.definition(name);
        if (!def || !def->contains("sameChildren")) continue;
        json objects = ex.list((*def)["objects"]);
        const json& same = (*def)["sameChildren"];
        if (!same.is_array()) {
            errors.push_back("pieces/" + f.filename().string() + ": \"sameChildren\" must be a list of object paths");
            continue;
        }
        for (const json& p : same) {
            json* o = p.is_string() ? findIn(objects, p.get<std::string>()) : nullptr;
            if (!o) {
                errors.push_back("pieces/" + f.filename().string() + ": \"sameChildren\" names " + p.dump() +
                                 ", which is not in the piece");
                continue;
            }
            SameChildren g{name, {}};
            for (const json& c : o->value("children", json::array()))
                if (c.is_object()) g.children.push_back(c.value("name", ""));
            groups[(*o)["name"].get<std::string>()] = g;
        }
    }
    return groups;
}

}  // namespace eng
