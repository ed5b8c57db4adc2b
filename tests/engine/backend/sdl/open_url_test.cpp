#include "engine/backend/sdl/open_url.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// PATH set to one folder for the test's length.
class OnlyPath {
public:
    explicit OnlyPath(const fs::path& dir) : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", dir.c_str(), 1);
    }
    ~OnlyPath() { setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

TEST(OpenUrl, TheLinkReachesTheSystemHandlerAsOneArgument) {
    const fs::path dir = fs::temp_directory_path() / ("open_url_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path seen = dir / "seen.txt";
    // Stands in for the desktop's xdg-open, which SDL starts by name.
    std::ofstream(dir / "xdg-open") << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << seen.string() << ".tmp'\n"
                                    << "mv '" << seen.string() << ".tmp' '" << seen.string() << "'\n";
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string url = "https://example.org/a?b=1&c=$(touch${IFS}x);d&e=`id`";
    {
        OnlyPath path(dir.string() + ":/bin:/usr/bin");
        std::string error;
        ASSERT_TRUE(eng::sdl::openUrl(url, error)) << error;
    }
    // SDL leaves the handler running on its own; it is a separate process, so its answer
    // can only be waited for.
    for (int i = 0; i < 500 && !fs::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::stringstream text;
    text << std::ifstream(seen).rdbuf();
    EXPECT_EQ(text.str(), "1|" + url);
    fs::remove_all(dir);
}

TEST(OpenUrl, NoHandlerInstalledIsToldNotFatal) {
    OnlyPath path("/nonexistent");
    std::string error;
    EXPECT_FALSE(eng::sdl::openUrl("https://example.org", error));
    EXPECT_NE(error.find("xdg-open"), std::string::npos) << error;
}

}  // namespace
