#pragma once
// Holds every game behaviour type's declared scene needs to what its code really looked up
// while the tests of this program played: each object name, child index and tag that a
// type's hooks, sequences and callbacks asked for must be among its needs, or the content
// check would let a scene through that the code then fails on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/lookup_audit.h"
#include "engine/scene/registry.h"
#include "game/monetisation/parental_gate.h"
#include "game/monetisation/sandbox_ad_layer.h"
#include "game/register_types.h"

namespace gametest {

class NeedsAudit {
public:
    using Kind = eng::LookupAudit::Kind;
    // Kind, name (or parent, or tag), child index, whether the name is the behaviour's own
    // object's, whether it is that object's placeholder ("P" and its name), which a
    // placement tool finds by its own name and no fixed need can state, and for a part the
    // part and the name of its object's parent.
    using Lookup = std::tuple<Kind, std::string, int, bool, bool, std::string, std::string>;

    static NeedsAudit& global() {
        static NeedsAudit audit;
        return audit;
    }

    void listen() {
        eng::LookupAudit::listen([this](const eng::LookupAudit::Heard& h) {
            if (h.kind != Kind::Tag && kMadeByCode.count(std::string(h.object))) return;
            heard_[std::string(h.type)].insert({h.kind, std::string(h.object), h.kind == Kind::Child ? h.index : -1,
                                                h.kind != Kind::Tag && h.object == h.self,
                                                h.kind != Kind::Tag && h.object == "P" + std::string(h.self),
                                                std::string(h.part), std::string(h.parent)});
        });
    }
    const std::set<Lookup>& heard(const std::string& type) { return heard_[type]; }

    // One line for each lookup of a type in `needs` that the type's needs do not cover.
    std::vector<std::string> undeclared(const std::map<std::string, std::vector<eng::Need>>& needs) const {
        std::vector<std::string> out;
        for (const auto& [type, lookups] : heard_) {
            auto it = needs.find(type);
            if (it == needs.end()) continue;
            for (const Lookup& l : lookups)
                if (byName(lookups, l) && !covered(type, it->second, l))
                    out.push_back(type + " " + describe(l) + " but does not declare it");
        }
        return out;
    }

    // Remembers the types the game registers, before any test adds its own.
    void noteGameTypes() {
        game::registerGameTypes(eng::Registry::global());
        for (const auto& [name, info] : eng::Registry::global().types()) gameTypes_.insert(name);
    }
    // The declared needs of the game's types.
    std::map<std::string, std::vector<eng::Need>> gameNeeds() const {
        std::map<std::string, std::vector<eng::Need>> out;
        for (const std::string& name : gameTypes_)
            out[name] = eng::Registry::global().needsOf(*eng::Registry::global().find(name));
        return out;
    }

private:
    // Objects the game makes itself, not the scenes: the desktop ad sandbox's layer and the
    // grown-ups' gate in front of links.
    static inline const std::set<std::string> kMadeByCode = {game::SandboxAdLayer::kObjectName,
                                                                     game::ParentalGate::kObjectName};
    // Names a type builds from its own object's name, which no fixed need can state: the
    // item-matching piece "Item" n looks for its silhouette "Pitem" n.
    static inline const std::map<std::string, std::string> kDerivedPrefix = {{"Drag", "Pitem"}};

    static bool named(const std::string& need, const std::string& object) {
        return need == object || (need.size() > object.size() && need.ends_with("/" + object));
    }
    // A part counts when its object was reached by name, as the object itself or a child of
    // a named group; a part of an object handed over by a field or a trigger is not the
    // scene's contract by name.
    static bool byName(const std::set<Lookup>& lookups, const Lookup& l) {
        const auto& [kind, object, index, self, placeholder, part, parent] = l;
        if (kind != Kind::Part) return true;
        for (const Lookup& o : lookups) {
            if (std::get<0>(o) == Kind::Name && named(std::get<1>(o), object)) return true;
            if (std::get<0>(o) == Kind::Child && std::get<1>(o) == parent) return true;
        }
        return false;
    }
    static bool covered(const std::string& type, const std::vector<eng::Need>& needs, const Lookup& l) {
        const auto& [kind, object, index, self, placeholder, part, parent] = l;
        if (auto d = kDerivedPrefix.find(type); d != kDerivedPrefix.end() && object.rfind(d->second, 0) == 0) return true;
        if (kind == Kind::Name && placeholder) return true;
        if (kind == Kind::Part) {
            // Its own object and its placeholder are a tool's, which no fixed need can state.
            if (self || placeholder) return true;
            // A sprite animation shows its frames through its own object's sprite.
            auto provides = [&](const std::string& has) { return has == part || (part == "sprite" && has == "animation"); };
            for (const eng::Need& n : needs)
                if ((named(n.object, object) && provides(n.has)) || (named(n.object, parent) && provides(n.childrenHave)) ||
                    (!n.tagged.empty() && n.has == part))
                    return true;
            return false;
        }
        for (const eng::Need& n : needs) {
            // A need on "" is one on the behaviour's own object.
            const bool same = n.object == object || (self && n.object.empty());
            if (kind == Kind::Name && same) return true;
            if (kind == Kind::Child && same && (n.allChildren || n.children > index || !n.childPerChildOf.empty()))
                return true;
            if (kind == Kind::Tag && (n.childrenTag == object || n.tagged == object)) return true;
        }
        return false;
    }
    static std::string describe(const Lookup& l) {
        const auto& [kind, object, index, self, placeholder, part, parent] = l;
        switch (kind) {
            case Kind::Name: return "looked up \"" + object + "\"";
            case Kind::Child:
                return "looked up child " + std::to_string(index) + " of \"" + object + "\"";
            case Kind::Tag: return "compared the tag \"" + object + "\"";
            case Kind::Part: return "reached the " + part + " of \"" + object + "\"";
        }
        return {};
    }

    std::map<std::string, std::set<Lookup>> heard_;
    std::set<std::string> gameTypes_;
};

// Listens from the first test on and checks the game's types after the last.
class NeedsAuditEnvironment : public testing::Environment {
public:
    void SetUp() override {
        NeedsAudit::global().noteGameTypes();
        NeedsAudit::global().listen();
    }
    void TearDown() override {
        eng::LookupAudit::listen(nullptr);
        for (const std::string& fault : NeedsAudit::global().undeclared(NeedsAudit::global().gameNeeds()))
            ADD_FAILURE() << fault;
    }
};

}  // namespace gametest
