/*
 * Checks a content folder without playing it and gathers the faults as lines of text in one
 * report. checkContent first settles which scene files to look at, from build.json and then from
 * the scenes folder, and reads the sounds and piece groups that the scenes share. It then loads
 * one scene at a time into its own World and hands the result to a SceneChecker, which goes
 * through the objects and their behaviours' declared needs. What spans scenes gathers in
 * GroupsAcrossScenes and is judged after the last one; the font comes at the end.
 */
#include "engine/scene/content_check.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_recipe.h"
#include "engine/platform/art_check.h"
#include "engine/platform/file_read.h"
#include "engine/platform/font_check.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/check_context.h"
#include "engine/scene/groups_across_scenes.h"
#include "engine/scene/build_order.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_pieces.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// An empty part name asks for nothing and passes on any object, so callers need not test for it. A
// disabled component still counts; a destroyed one does not.
bool hasPart(const GameObject* o, const std::string& part) {
    if (part.empty()) return true;
    for (auto& c : o->components())
        if (!c->destroyed() && c->provides(part)) return true;
    return false;
}

// The sounds whose recipes are sound; a broken recipe is a fault of its own and its name
// does not count as a sound.
std::set<std::string> soundNames(const fs::path& contentDir, ContentReport& report) {
    std::set<std::string> names;
    FileText read = readRegularFile(contentDir / "sounds" / "sounds.json");
    // With exceptions off, malformed text parses to a discarded value, and an unreadable file
    // becomes null; neither is an object, so both end in the one error below with no sounds known.
    nlohmann::json j = read.ok() ? nlohmann::json::parse(read.text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        report.errors.push_back("sounds.json: missing or not an object of sound name -> recipe");
        return names;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        ParsedRecipe parsed = parseRecipe(it.value());
        if (parsed.recipe) names.insert(it.key());
        else report.errors.push_back("sounds.json: " + it.key() + ": " + parsed.error);
    }
    return names;
}

// Checks one loaded scene and answers its components' questions as their CheckContext. Nearly all
// its members refer to data held by checkContent, so it must not outlive them; it is made and run
// in a single statement.
class SceneChecker : public CheckContext {
public:
    SceneChecker(const fs::path& contentDir, const std::string& file, const SceneLoadResult& scene,
                 const std::set<std::string>& sounds, const std::map<std::string, SameChildren>& groups,
                 const std::vector<std::string>& chain, GroupsAcrossScenes& across,
                 std::map<std::string, std::optional<std::string>>& artVerdicts, ContentReport& report)
        : content_(contentDir), file_(file), objects_(scene.objects), pieces_(scene.pieces), sounds_(sounds),
          groups_(groups), chain_(chain), across_(across), artVerdicts_(artVerdicts), report_(report) {}

    // Makes no exception for inactive objects. Components check their own references through this
    // object; what a behaviour looks up elsewhere is declared with its registered type, hence the
    // extra step for that kind.
    void run() {
        for (GameObject* o : objects_) {
            across_.saw(file_, *o);
            sameChildren(o);
            for (auto& c : o->components()) {
                c->check(*this);
                if (c->kind() == PartKind::Behaviour) needs(o, static_cast<const Behaviour&>(*c));
            }
        }
    }

    void fail(const GameObject& o, const std::string& what) override { fail(&o, what); }
    bool soundExists(const std::string& name) const override { return sounds_.count(name) != 0; }

    // The loader has already refused names outside the art folder. The art is read and
    // judged as the renderer judges it before decoding (once a file for the whole check).
    void checkArt(const GameObject& o, const std::string& name) override {
        if (name.empty()) return;
        std::error_code ec;
        fs::path file = content_ / "art" / name;
        if (!fs::exists(file, ec)) return fail(&o, "art file \"" + name + "\" does not exist");
        if (!fs::is_regular_file(file, ec)) return fail(&o, "art \"" + name + "\" is not a file");
        // The entry starts out empty, meaning drawable, and is filled only when the name is new.
        // Art used by three objects is thus read once, yet if it is bad, each of the three gets
        // its own error.
        auto [verdict, fresh] = artVerdicts_.try_emplace(name);
        if (fresh) {
            FileText read = readRegularFile(file, {.maxBytes = kMaxArtBytes});
            verdict->second = read.ok() ? artError(name, read.text) : read.error;
        }
        if (verdict->second) fail(&o, "art \"" + name + "\" cannot be drawn: " + *verdict->second);
    }

private:
    void fail(const GameObject* o, const std::string& what) {
        auto it = pieces_.find(o);
        std::string from = it == pieces_.end() ? "" : " (piece \"" + it->second + "\")";
        report_.errors.push_back(file_ + ": " + o->path() + from + ": " + what);
    }

    static std::string names(const std::vector<std::string>& list) {
        std::string s;
        for (auto& n : list) s += (s.empty() ? "" : ", ") + n;
        return "[" + s + "]";
    }

    // A group that later scenes reach by stored child index must match its piece, whether
    // the scene took it from the piece or wrote its own.
    void sameChildren(const GameObject* o) {
        // Groups are keyed by object name, and the comparison covers order as well as names,
        // because a stored index means a position: [A, B] against [B, A] is a fault although both
        // hold the same children.
        auto it = groups_.find(o->name());
        if (it == groups_.end()) return;
        std::vector<std::string> has;
        for (const GameObject* c : o->children()) has.push_back(c->name());
        if (has != it->second.children)
            fail(o, "children differ from piece \"" + it->second.piece + "\": expected " +
                        names(it->second.children) + ", found " + names(has));
    }

    // The object a behaviour looks up: by path, or by name anywhere in the scene (it may
    // be inactive at the start and activated later).
    const GameObject* lookup(const std::string& ref) const {
        // A slash marks a full path from the root. A bare name gives the first match in the
        // scene's object list, so later objects of the same name are not looked at.
        if (ref.find('/') != std::string::npos) {
            for (GameObject* o : objects_)
                if (o->path() == ref) return o;
            return nullptr;
        }
        for (GameObject* o : objects_)
            if (o->name() == ref) return o;
        return nullptr;
    }

    // Holds the scene to what the behaviour's type declares. A missing part or child is charged to
    // the object that lacks it, a missing object or scene to the owner; who names the type that
    // asks.
    void needs(GameObject* owner, const Behaviour& b) {
        const TypeInfo* info = Registry::global().find(b.typeName());
        if (!info) return;
        std::string who = " (for " + info->name + ")";
        for (const std::string& scene : info->loads)
            if (std::find(chain_.begin(), chain_.end(), scene) == chain_.end())
                fail(owner, "loads scene \"" + scene + "\", which build.json does not list" + who);
        for (const Need& n : Registry::global().needsOf(*info)) {
            if (!n.tagged.empty()) {
                tagged(owner, n, who);
                continue;
            }
            const GameObject* o = n.object.empty() ? owner : lookup(n.object);
            if (!o) {
                fail(owner, "needs an object \"" + n.object + "\"" + who);
                continue;
            }
            if (!hasPart(o, n.has)) fail(o, "needs a " + n.has + who);
            if (o->childCount() < n.children)
                fail(o, "needs at least " + std::to_string(n.children) + " children, has " +
                            std::to_string(o->childCount()) + who);
            // Compares two groups that are paired by child index: with 12 children in the other
            // object and 10 here, indexes 10 and 11 have no partner, which is a fault, while extra
            // children here are accepted. The pair also goes to across_, for the check after the
            // last scene.
            if (!n.childPerChildOf.empty())
                if (const GameObject* other = lookup(n.childPerChildOf)) {
                    across_.indexed(file_, *o, *other, info->name);
                    if (o->childCount() < other->childCount())
                        fail(o, "needs a child for each of the " + std::to_string(other->childCount()) +
                                    " children of \"" + n.childPerChildOf + "\", has " +
                                    std::to_string(o->childCount()) + who);
                }
            // The smaller count keeps the loop inside the list: 5 asked and 3 present checks
            // indexes 0 to 2, the shortfall being reported above.
            int upto = n.allChildren ? o->childCount() : std::min(n.children, o->childCount());
            for (int i = 0; i < upto; ++i) {
                const GameObject* ch = o->children()[i];
                if (!hasPart(ch, n.childrenHave)) fail(ch, "needs a " + n.childrenHave + who);
                if (!n.childrenTag.empty() && ch->tag() != n.childrenTag)
                    fail(ch, "needs tag \"" + n.childrenTag + "\"" + who);
                if (n.childrenPlaceholders && !lookup("P" + ch->name()))
                    fail(ch, "needs its placeholder \"P" + ch->name() + "\"" + who);
            }
        }
    }

    // Objects found by their tag: one at least, each with the part asked for.
    void tagged(GameObject* owner, const Need& n, const std::string& who) {
        bool any = false;
        for (const GameObject* o : objects_) {
            if (o->tag() != n.tagged) continue;
            any = true;
            if (!hasPart(o, n.has)) fail(o, "needs a " + n.has + who);
        }
        if (!any) fail(owner, "needs an object tagged \"" + n.tagged + "\"" + who);
    }

    const fs::path& content_;
    std::string file_;
    const std::vector<GameObject*>& objects_;
    const std::map<const GameObject*, std::string>& pieces_;
    const std::set<std::string>& sounds_;
    const std::map<std::string, SameChildren>& groups_;
    const std::vector<std::string>& chain_;
    GroupsAcrossScenes& across_;
    std::map<std::string, std::optional<std::string>>& artVerdicts_;  // art name -> why it cannot be drawn
    ContentReport& report_;
};

}  // namespace

ContentReport checkContent(const fs::path& contentDir, const fs::path& fontFile) {
    ContentReport report;
    std::vector<std::string> order;
    BuildOrder build = readBuildOrder(contentDir);
    // With a faulty build.json the order stays empty. The scene files are still checked, through
    // the folder pass below, but each is then also reported as off the chain.
    if (!build.error.empty()) report.errors.push_back("build.json: " + build.error);
    else order = build.scenes;
    std::vector<std::string> files;
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string& name = order[i];
        fs::path file = contentDir / "scenes" / (name + ".json");
        std::error_code ec;
        // symlink_status looks at the link itself, so a dangling link counts as present and falls
        // to the next branch, where is_regular_file follows it and rejects it. The error_code
        // overloads keep a failing lookup from throwing.
        if (!fs::exists(fs::symlink_status(file, ec)))
            report.errors.push_back("build.json: scene \"" + name + "\" has no file" +
                                    (i == 0 ? std::string(": the game cannot start")
                                            : ": the Next of \"" + order[i - 1] + "\" leads nowhere"));
        else if (!fs::is_regular_file(file, ec)) report.errors.push_back(name + ".json: not a regular file");
        else files.push_back(name);
    }
    // Every load goes along the chain, to its first scene or to a scene a type declares it
    // loads (which must be on the chain too), so a scene off the chain is never played.
    if (fs::is_directory(contentDir / "scenes"))
        for (auto& e : fs::directory_iterator(contentDir / "scenes")) {
            std::string stem = e.path().stem().string();
            if (e.path().extension() == ".json" && stem != "build" &&
                std::find(order.begin(), order.end(), stem) == order.end()) {
                files.push_back(stem);
                report.errors.push_back(stem + ".json: no load reaches it: the scene is not on the chain in build.json");
            }
        }
    std::set<std::string> sounds = soundNames(contentDir, report);
    std::map<std::string, SameChildren> groups = sameChildrenGroups(contentDir / "pieces", report.errors);
    GroupsAcrossScenes across;
    std::map<std::string, std::optional<std::string>> artVerdicts;
    for (auto& name : files) {
        // A fresh World for each scene keeps its objects apart from those of the others. It must
        // stay alive until the checker has run, because the objects in r point back to it.
        World world;
        world.platform().echoLog = false;
        world.beginLoading();
        SceneLoadResult r = loadSceneFile(world, contentDir / "scenes" / (name + ".json"));
        report.errors.insert(report.errors.end(), r.errors.begin(), r.errors.end());
        SceneChecker(contentDir, name + ".json", r, sounds, groups, order, across, artVerdicts, report).run();
        world.endLoading(false);
        ++report.scenes;
    }
    // Has to follow the loop: each scene adds to across through saw and indexed, and a verdict
    // before the last scene would rest on part of them.
    across.check(groups, report.errors);
    if (!fontFile.empty()) {
        FileText read = readRegularFile(fontFile, {.maxBytes = kMaxFontBytes});
        // An empty result means no fault was found; a file that cannot be read gives its read
        // error instead.
        if (std::optional<std::string> bad = read.ok() ? fontError(read.text) : read.error)
            report.errors.push_back(fontFile.lexically_relative(contentDir).string() + ": text cannot be drawn: " + *bad);
    }
    return report;
}

}  // namespace eng
