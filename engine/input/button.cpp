/*
 * Fills a button from its scene part, checks that its method can be called as configured, and
 * describes the binding for dumps. A target named in the scene arrives through a callback after
 * read has returned, so target can still be null until then. Without one, the button calls its own
 * object.
 */
#include "engine/input/button.h"

#include <nlohmann/json.hpp>

#include "engine/physics/box_collider.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/check_context.h"
#include "engine/scene/game_object.h"
#include "engine/scene/part_reader.h"
#include "engine/scene/object_dump.h"
#include "engine/scene/registry.h"

namespace eng {

// Asks the target itself whether it is destroyed, so this has to run while that object's memory
// still exists.
void Button::forgetDestroyed() {
    if (target && target->destroyed()) target = nullptr;
}

void Button::describe(ObjectDump& d) const {
    // The first button to describe itself wins; a second one on the object adds nothing.
    if (d.has("button")) return;
    std::string binding = (target ? target->path() : std::string("(none)")) + "." + method;
    // Appended piece by piece: "(" + a temporary string makes GCC 12 at -O3 warn of an
    // overlapping copy that cannot happen.
    if (arg) binding.append("(").append(std::to_string(*arg)).append(")");
    std::string fields;
    ObjectDump::field(fields, "binding", binding);
    ObjectDump::field(fields, "enabled", enabled());
    d.setObject("button", fields);
}

void Button::check(CheckContext& ctx) const {
    const GameObject& o = *gameObject();
    if (!o.has<BoxCollider>()) ctx.fail(o, "a button needs a collider to be tapped");
    if (!target) return;
    bool found = false;
    // One behaviour with the method is enough, but the argument is tested against each behaviour
    // that has it.
    forEachBehaviour(*target, [&](Behaviour& b) {
        const TypeInfo* info = Registry::global().find(b.typeName());
        const MethodInfo* m = info ? info->method(method) : nullptr;
        if (!m) return;
        found = true;
        // The missing number is caught first, so the range test below reads arg only when it is
        // set.
        if (m->takesInt && !arg) ctx.fail(o, "button method " + method + " takes a number: set \"arg\"");
        else if (m->takesInt && !m->args.contains(*arg))
            ctx.fail(o, "button method " + method + " takes " + std::to_string(m->args.min) + " to " +
                            std::to_string(m->args.max) + ", \"arg\" is " + std::to_string(*arg));
    });
    if (!found) ctx.fail(o, "button method \"" + method + "\" is on no behaviour of " + target->path());
}

void Button::read(PartReader& in) {
    in.keys({"target", "method", "arg", "enabled"});
    method = in.get<std::string>("method", "");
    if (method.empty()) in.fail("a button needs a \"method\"");
    // Left out, arg stays unset rather than 0, which lets check tell a forgotten number from a
    // real 0.
    if (in.has("arg")) arg = in.whole("arg", 0, rules::ButtonArg);
    setEnabled(in.get<bool>("enabled", true));
    // Another object's button is bound once every object of the scene is made.
    if (in.has("target")) in.reference("target", "button target", [this](GameObject* o) { target = o; });
    else target = gameObject();
}

}  // namespace eng
