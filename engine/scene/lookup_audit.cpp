/*
 * Remembers which behaviour is running and adds its type and object name to each lookup before
 * passing it to the one listener.
 */
#include "engine/scene/lookup_audit.h"

#include "engine/scene/behaviour.h"

namespace eng {
namespace {

const Behaviour* running = nullptr;

}  // namespace

LookupAudit::Listener& LookupAudit::listener() {
    static Listener l;
    return l;
}

void LookupAudit::listen(Listener l) { listener() = std::move(l); }

// Scopes nest: the inner one puts the outer behaviour back when it ends.
LookupAudit::Scope::Scope(const Behaviour& b) : previous_(running) { running = &b; }
LookupAudit::Scope::~Scope() { running = previous_; }

void LookupAudit::tell(Heard heard) {
    // Lookups made outside a scope have no behaviour to name and are dropped.
    if (!running || !running->gameObject()) return;
    heard.type = running->typeName();
    heard.self = running->gameObject()->name();
    listener()(heard);
}

}  // namespace eng
