/*
 * Holds behaviour types in a map by name, each with what a scene may set and call on it.
 * Registry::add fills an entry through the reference create returns, and find, make and needsOf
 * read it later.
 */
#include "engine/scene/registry.h"

namespace eng {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

Registry& Registry::global() {
    // Never destroyed, like the scene documents: the process's end frees it at once.
    static Registry& r = *new Registry([] {
        Registry parts;
        addEngineParts(parts);
        return parts;
    }());
    return r;
}

TypeInfo& Registry::create(std::string name) {
    TypeInfo& info = types_[name];
    // Registering a name again empties its entry in place, so a reference to it taken earlier
    // stays valid and sees the new type.
    info = TypeInfo{};
    info.name = std::move(name);
    return info;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::vector<Need> Registry::needsOf(const TypeInfo& type) const {
    std::vector<Need> all = type.needs;
    // Goes one step: the types `other` itself answers for are not followed, and an unregistered
    // name adds nothing.
    for (const std::string& other : type.answersFor)
        if (const TypeInfo* t = find(other))
            for (const Need& n : t->needs)
                if (!n.object.empty()) all.push_back(n);  // a need on its own object is the other's
    return all;
}

std::unique_ptr<Behaviour> Registry::make(std::string_view name) const {
    const TypeInfo* t = find(name);
    return t && t->make ? t->make() : nullptr;
}

}  // namespace eng
