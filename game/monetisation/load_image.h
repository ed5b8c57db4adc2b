#pragma once
#include <memory>
#include <string>

#include "engine/scene/behaviour.h"
#include "game/core/state/game_manager.h"

namespace eng { struct HttpRequest; }

namespace game {

// The cross-promotion fetcher: when its object starts it fetches the switch, the store
// link and the picture of the house advert side by side, without holding up a frame, and
// leaves what arrives in the GameManager for the dialog. A failed fetch leaves its field
// as it was.
class LoadImage : public eng::Behaviour {
public:
    std::string WebUrl;                        // the picture's address
    std::shared_ptr<Texture> tex;              // the picture, once it has decoded
    std::shared_ptr<eng::HttpRequest> Link;    // the picture download in progress

    void start() override;
    eng::Task LoadImageInternet();
    eng::Task GetTextLInk();
    eng::Task GetTextBool();

private:
    // GET of a text answer; the request is done (with a body or an error) when it resumes.
    std::shared_ptr<eng::HttpRequest> getText(std::string_view path);
};

}  // namespace game
