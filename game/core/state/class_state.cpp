/*
 * Keeps a process-wide table from field name to two closures, one that reads the field as JSON and
 * one that restores its first value. Registration fills it; dumping and resetting walk it in name
 * order.
 */
#include "game/core/state/class_state.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace game {
namespace {

struct Entry {
    std::function<nlohmann::json()> read;
    std::function<void()> reset;
};

std::map<std::string, Entry>& entries() {
    static std::map<std::string, Entry> e;
    return e;
}

template <class T> void remember(std::string name, T* field) {
    // Copied at registration, so a field must be added before anything changes it.
    T initial = *field;
    // Adding a name twice replaces the earlier entry. The raw pointer requires fields that outlive
    // the table's use.
    entries()[std::move(name)] = {[field] { return nlohmann::json(*field); }, [field, initial] { *field = initial; }};
}

}  // namespace

void ClassState::add(std::string name, bool* field) { remember(std::move(name), field); }
void ClassState::add(std::string name, int* field) { remember(std::move(name), field); }
void ClassState::add(std::string name, std::string* field) { remember(std::move(name), field); }

nlohmann::json ClassState::dump() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [name, e] : entries()) j[name] = e.read();
    return j;
}

void ClassState::resetAll() {
    for (auto& [name, e] : entries()) e.reset();
}

}  // namespace game
