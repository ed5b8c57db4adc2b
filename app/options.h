#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The command line of `carservice`.
struct Options {
    bool headless = false;
    bool checkContent = false;
    bool checkSounds = false;
    bool help = false;
    bool version = false;
    bool verbose = false;  // the log on standard error too, not only in the trace and the log file
    std::optional<std::string> scene;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> config;
    std::optional<std::filesystem::path> screenshot;
    std::optional<bool> internet;  // --internet online|offline: what reachability answers
    std::filesystem::path content;
    unsigned seed = 1;
    double seconds = 10;
    float frameTime = 1.0f / 60.0f;
    // --size WxH: the window's size, and the headless screen and screenshot's.
    struct Size {
        int width = 1280, height = 720;
    };
    std::optional<Size> size;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
