#include "engine/scene/scene_pieces.h"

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
// becomes "car_red.svg".
void fillIn(json& j, const std::map<std::string, std::string>& words) {
    if (j.is_string()) {
        std::string& s = j.get_ref<std::string&>();
        if (s.find('{') == std::string::npos) return;
        for (auto& [key, value] : words) {
            const std::string word = "{" + key + "}";
            for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + value.size()))
                s.replace(at, word.size(), value);
        }
    } else if (j.is_array() || j.is_object()) {
        for (json& v : j) fillIn(v, words);
    }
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
    Expander(const fs::path& dir, std::string file, std::vector<std::string>& errors)
        : dir_(dir), file_(std::move(file)), errors_(errors) {}

    // Takes its own copy and moves every object along, so a deep tree is copied once, not
    // once per level.
    json list(json objects) {
        if (!objects.is_array()) return objects;  // the loader reports the wrong type
        json out = json::array();
        for (json& e : objects) {
            if (e.is_object() && e.contains("piece")) {
                for (json& o : use(e)) out.push_back(std::move(o));
            } else {
                if (e.is_object() && e.contains("children")) e["children"] = list(std::move(e["children"]));
                out.push_back(std::move(e));
            }
        }
        return out;
    }

    // The piece's objects as written, with the pieces it uses expanded; null if it cannot
    // be read.
    const json* definition(const std::string& name) {
        if (auto it = defs_.find(name); it != defs_.end()) return it->second.is_null() ? nullptr : &it->second;
        json& def = defs_[name];
        fs::path file = dir_ / (name + ".json");
        const bool named = name.find('/') == std::string::npos && !contentNameError(name);
        FileText read = named ? readRegularFile(file) : FileText{FileText::Status::Missing, {}, {}};
        if (!read.ok()) {
            fail(name, "does not exist (no pieces/" + name + ".json)");
            return nullptr;
        }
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

    std::string chain() const {
        std::string s;
        for (auto& p : using_) s += p + " -> ";
        return s;
    }

    json use(const json& u) {
        if (!u["piece"].is_string()) {
            errors_.push_back(file_ + ": \"piece\" must be the name of a piece");
            return json::array();
        }
        std::string name = u["piece"].get<std::string>();
        if (std::find(using_.begin(), using_.end(), name) != using_.end()) {
            fail(name, "uses itself (" + chain() + name + ")");
            return json::array();
        }
        const json* def = definition(name);
        if (!def) return json::array();
        json written = (*def)["objects"];
        if (u.contains("with")) {
            std::map<std::string, std::string> words;
            if (u["with"].is_object())
                for (auto it = u["with"].begin(); it != u["with"].end(); ++it)
                    if (it.value().is_string()) words[it.key()] = it.value().get<std::string>();
            if (words.size() != u["with"].size()) fail(name, "\"with\" must map words to texts");
            fillIn(written, words);
        }
        using_.push_back(name);
        json objects = list(std::move(written));
        using_.pop_back();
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
                        for (json& c : list(it.value())) children.push_back(std::move(c));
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
    std::map<std::string, json> defs_;
    std::vector<std::string> using_;
};

}  // namespace

json expandPieces(const json& objects, const fs::path& piecesDir, const std::string& file,
                  std::vector<std::string>& errors) {
    return Expander(piecesDir, file, errors).list(objects);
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
