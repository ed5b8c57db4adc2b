#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/driver.h"

namespace app {

// One line of an input script.
struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::string name;              // object name or path, scene name, file
    std::vector<double> numbers;   // seconds, coordinates, timeouts
};

struct ScriptError {
    int line = 0;
    std::string message;
    std::string text() const { return "script:" + std::to_string(line) + ": " + message; }
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;
};

// Commands, one a line, `#` starts a comment:
//   wait S | wait-scene NAME [TIMEOUT] | tap NAME | press NAME | press X Y | move X Y [OVER]
//   move-to NAME [OVER] | wiggle S | release | key escape | app EVENT | screenshot FILE | dump
ParsedScript parseScript(const std::string& text);

struct ScriptHooks {
    std::function<bool(const std::filesystem::path&)> screenshot;
    std::function<void()> dump;
};

// Plays the commands through the same input path as a finger; stops at the first command
// that names something that is not there or that a finger cannot reach (outside the
// view), and, without an error, as soon as the game has asked to quit.
std::optional<ScriptError> runScript(const std::vector<ScriptCommand>& commands, eng::HeadlessDriver& driver,
                                     const ScriptHooks& hooks);

}  // namespace app
