#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/vec.h"
#include "engine/scene/behaviour.h"

namespace eng {

class GameObject;
class PartReader;

enum class FieldKind { Float, Int, Bool, String, Vec2, Ref, RefList };
using FieldValue = std::variant<float, int, bool, std::string, Vec2, GameObject*, std::vector<GameObject*>>;

struct FieldInfo {
    std::string name;
    FieldKind kind;
    bool required;  // references only: the scene must set it
    std::function<void(Behaviour&, const FieldValue&)> set;
};

// The numbers a method taking one accepts (a car choice is 1..6); calls with any other
// are refused with an error, and the content check reports buttons that would make them.
struct ArgRange {
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
    bool contains(int v) const { return v >= min && v <= max; }
};

struct MethodInfo {
    std::string name;
    bool takesInt;
    std::function<void(Behaviour&, int)> call;
    ArgRange args;
};

// A contract between a behaviour and its scene: an object (by name or path; empty means
// the behaviour's own object) that must exist, with at least `children` children, with a
// part `has` ("sprite", "text", "audio", "particles", "collider", "trigger", "button",
// "animation"), and each of its first `children` children (or every child with
// `allChildren`) with the part `childrenHave` and the tag `childrenTag`. With `tagged` set
// instead of `object`: at least one object with that tag, and every such object with `has`.
struct Need {
    std::string object;
    std::string tagged;
    int children = 0;
    std::string has;
    std::string childrenHave;
    std::string childrenTag;
    bool allChildren = false;
    bool childrenPlaceholders = false;  // each child checked has its "P" + name object
    // The children of this object pick a child index into `object` that later scenes use
    // again: `object` needs a child for each of them, and every object of its name in every
    // scene the same children as here.
    std::string childPerChildOf;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<Need> needs;
    // Types whose needs on named objects count as this type's too (a station answers for the
    // tools it hands out); looked up when the needs are asked for, so registration order
    // does not matter.
    std::vector<std::string> answersFor;
    std::vector<std::string> loads;  // scenes it loads by name, held to build.json by the content check

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

// A kind of part a scene object may carry: its key in the scene file and how it is read
// onto the object. The rest is the part's own: its dump (`describe`), its content check
// (`check`) and the needs it answers (`provides`).
struct PartInfo {
    std::string key;
    std::function<void(GameObject&, PartReader&)> read;
};

template <class T> class TypeBuilder;

// Every behaviour type, by name: how to make it, which fields a scene file may set, which
// methods can be called by name (button bindings, tween callbacks), what it needs of its
// scene. And every part kind, in the order an object's parts are made.
class Registry {
public:
    // Knows the engine's own parts from the start (engine_parts.cpp).
    static Registry& global();

    template <class T> TypeBuilder<T> add(std::string name);
    const TypeInfo* find(std::string_view name) const;
    std::unique_ptr<Behaviour> make(std::string_view name) const;
    const std::map<std::string, TypeInfo, std::less<>>& types() const { return types_; }
    // Everything a type needs of its scene: its own needs and the named ones of the types it
    // answers for, as they are registered now.
    std::vector<Need> needsOf(const TypeInfo& type) const;

    // A part kind `T` under its scene key: `T` has `void read(PartReader&)`, which reads its
    // values once it is on its object.
    template <class T> void part(std::string key) {
        parts_.push_back({std::move(key), [](GameObject& o, PartReader& in) { o.add<T>()->read(in); }});
    }
    const std::vector<PartInfo>& parts() const { return parts_; }

private:
    TypeInfo& create(std::string name);
    std::map<std::string, TypeInfo, std::less<>> types_;
    std::vector<PartInfo> parts_;
};

// The engine's part kinds, one line each.
void addEngineParts(Registry& r);

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B, class M> TypeBuilder& field(std::string name, M B::* member, bool required = true) {
        static_assert(std::is_base_of_v<B, T>);
        FieldKind kind;
        if constexpr (std::is_same_v<M, float>) kind = FieldKind::Float;
        else if constexpr (std::is_same_v<M, int>) kind = FieldKind::Int;
        else if constexpr (std::is_same_v<M, bool>) kind = FieldKind::Bool;
        else if constexpr (std::is_same_v<M, std::string>) kind = FieldKind::String;
        else if constexpr (std::is_same_v<M, Vec2>) kind = FieldKind::Vec2;
        else if constexpr (std::is_same_v<M, GameObject*>) kind = FieldKind::Ref;
        else kind = FieldKind::RefList;
        info_.fields.push_back({std::move(name), kind, required, [member](Behaviour& b, const FieldValue& v) {
                                    if (auto* p = std::get_if<M>(&v)) static_cast<T&>(b).*member = *p;
                                }});
        return *this;
    }

    template <class B, class R, class... A> TypeBuilder& method(std::string name, R (B::*fn)(A...), ArgRange args = {}) {
        static_assert(std::is_base_of_v<B, T>);
        constexpr bool takesInt = sizeof...(A) == 1;
        info_.methods.push_back({std::move(name), takesInt, [fn](Behaviour& b, int arg) {
                                     T& self = static_cast<T&>(b);
                                     if constexpr (std::is_same_v<R, Task>) {
                                         if constexpr (takesInt) self.startSequence((self.*fn)(arg));
                                         else self.startSequence((self.*fn)());
                                     } else {
                                         if constexpr (takesInt) (self.*fn)(arg);
                                         else (self.*fn)();
                                     }
                                 }, args});
        return *this;
    }

    // A method callable by name that runs `fn`, for methods a type builds from its data.
    TypeBuilder& call(std::string name, std::function<void(T&)> fn) {
        info_.methods.push_back({std::move(name), false, [fn](Behaviour& b, int) { fn(static_cast<T&>(b)); }});
        return *this;
    }

    // The same for a method that takes a number (a choice button's).
    TypeBuilder& callWithNumber(std::string name, std::function<void(T&, int)> fn) {
        info_.methods.push_back({std::move(name), true, [fn](Behaviour& b, int arg) { fn(static_cast<T&>(b), arg); }});
        return *this;
    }

    TypeBuilder& needs(Need n) { info_.needs.push_back(std::move(n)); return *this; }
    TypeBuilder& needsAll(std::vector<Need> list) {
        for (Need& n : list) info_.needs.push_back(std::move(n));
        return *this;
    }
    TypeBuilder& answersFor(std::string type) { info_.answersFor.push_back(std::move(type)); return *this; }
    TypeBuilder& loads(std::string scene) { info_.loads.push_back(std::move(scene)); return *this; }

private:
    TypeInfo& info_;
};

template <class T> TypeBuilder<T> Registry::add(std::string name) {
    TypeInfo& info = create(name);
    info.make = [name] {
        auto b = std::make_unique<T>();
        static_cast<Behaviour&>(*b).typeName_ = name;
        return std::unique_ptr<Behaviour>(std::move(b));
    };
    return TypeBuilder<T>(info);
}

}  // namespace eng
