#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Where the game looks for its content when no --content is given, in order: next to the
// program (the build tree links its content there), then the installed layout
// (bin/carservice with share/carservice/content). Paths come from the program's own
// location, never from the working folder, so it starts from anywhere.
std::vector<std::filesystem::path> contentCandidates();

// The first candidate that holds a scene list, or the first candidate when none does (so
// the error names a real place to look).
std::filesystem::path findContentDir();

// The font every text label uses, inside the content folder.
std::filesystem::path fontFile(const std::filesystem::path& contentDir);

std::string versionText();

// The app's id: the desktop entry's and AppStream's name, the window's class, the
// default application id of the store links.
extern const char* const kAppId;

}  // namespace app
