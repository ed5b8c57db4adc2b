#pragma once
#include <string>

#include "engine/scene/behaviour.h"

namespace game {

// The house-ad dialog. Asked to show, it slides its panel in with the fetched picture and
// pauses play until the player closes it or taps install; with nothing to show it hands
// over to a video advert instead.
class ShowImage : public eng::Behaviour {
public:
    eng::GameObject* imageToDisplay = nullptr;  // the panel; its child 0 shows the picture
    std::string mygamelink;                     // this app's own store page

    void showimage();
    void crossbutton();
    void addbutton();
    // The slide-in has ended.
    void Shown();

private:
    void close();
    bool open_ = false;  // shown or sliding in, and not closed since
};

}  // namespace game
