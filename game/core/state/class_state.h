#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace game {

// The class-wide fields of the game's behaviours (`hammerCheck`, `exitcheck`, `PaintBool`...):
// plain statics that outlive scene loads. Each class lists its fields here once, so a
// dump shows them and tests can put them all back to their first values.
class ClassState {
public:
    static void add(std::string name, bool* field);
    static void add(std::string name, int* field);
    static void add(std::string name, std::string* field);
    static nlohmann::json dump();
    static void resetAll();
};

}  // namespace game
