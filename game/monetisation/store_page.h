#pragma once
#include <string_view>

namespace game {

// Whether `link` names the page `page` names, read as a browser or the store would: white
// space round the link ignored, scheme and host in any case, and a store page of an app
// ("market://details?id=X", "https://HOST/store/apps/details?id=X") known by its `id`
// field alone, whatever other fields it carries. The house ad asks this of the promoted
// link and this app's own page, so the game never promotes itself.
bool sameStorePage(std::string_view link, std::string_view page);

}  // namespace game
