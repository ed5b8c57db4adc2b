#pragma once
#include <filesystem>

namespace app {

// The user's data folder: preferences, analytics, settings.json and the log. On Linux
// $XDG_DATA_HOME/plombwixo/carservice (~/.local/share/... without it), elsewhere SDL's
// preference folder for the same names; the organisation is the one in the app id
// (com.plombwixo.carservice). Only named here, not made.
std::filesystem::path defaultDataDir();

// Earlier versions kept their data under the organisation "PlombWixoQuendo". When the
// folder of today does not exist yet, that one's files move into it, so a family's
// settings and preferences survive the update.
void adoptEarlierDataDir(const std::filesystem::path& dataDir);

}  // namespace app
