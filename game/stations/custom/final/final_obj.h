#pragma once
#include "game/core/station/station_controller.h"
#include "game/stations/custom/stored_choices.h"

namespace game {

// The final showcase: the finished car, rebuilt from every stored choice, rolls through
// the brushes with the camera riding along; its shine layer (child 0 of the car) fades
// in, the car rolls to the middle, the layer fades out, and 11 s later a video ad and the
// end panel come: home, replay or rate.
class FinalObj : public Station<FinalObj> {
public:
    static inline bool fading = false;     // the shine is fading in
    static inline bool fadingNot = false;  // the shine is fading out
    float fadeOut = 0;  // the shine's alpha while it fades in
    float fadeTo = 1;   // the shine's alpha while it fades out

    // The car rebuilt, in this order.
    static inline const std::vector<StoredChoice> kShown = {StoredChoice::BackLight, StoredChoice::FrontLight,
                                                             StoredChoice::TopLight,  StoredChoice::Sticker,
                                                             StoredChoice::Colour,    StoredChoice::Bumper};

    static const StationSetup& Setup();

    void update() override;
    void CompCar() override;
    void clearF();
    eng::Task FinalStep();
    void OnHomeBtn();
    void OnReplay();
    void OnRateUs();

protected:
    void sceneStart() override;

private:
    void setShine(float alpha);
    // The scene's camera object: the view stands where it stands, so once it rides on
    // "Cars" the view follows the car. It lives and dies with the scene, as this does.
    eng::GameObject* camera_ = nullptr;
    // The shown car's shine layer (its first child), found once; none if the car has no child.
    eng::GameObject* shine_ = nullptr;
};

}  // namespace game
