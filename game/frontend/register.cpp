/*
 * Tells the engine's registry about the front end's behaviours: the name of each, the fields and
 * methods reachable by name, the objects its code looks up and the scenes it loads. The strings
 * tie names used elsewhere to C++ members, so both sides must change together. The needs entries
 * follow the find() calls in the classes and have to be kept in step with them.
 */
#include "game/frontend/register.h"

#include "engine/scene/registry.h"
#include "game/core/state/class_state.h"
#include "game/core/state/scene_table.h"
#include "game/core/scene_needs.h"
#include "game/frontend/dialog_shade.h"
#include "game/frontend/exit_dialog.h"
#include "game/frontend/home_button.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/logo.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/mute_toggles.h"
#include "game/frontend/policy_link.h"
#include "game/frontend/selection_obj.h"

namespace game {

void registerFrontend(eng::Registry& r) {
    // ScaleWixo, ScaleQuendo, AnimHat and StartMenu are named by Logo's own tween callbacks, so
    // they must stay registered; LoadNextObject is reached through a lambda and needs no entry.
    r.add<Logo>("Logo")
        .needs(sceneObject("Logo"))  // it replays the menu entrance
        .needs(sceneObject("Play"))
        .method("StartLogo", &Logo::StartLogo)
        .method("ScaleWixo", &Logo::ScaleWixo)
        .method("ScaleQuendo", &Logo::ScaleQuendo)
        .method("AnimHat", &Logo::AnimHat)
        .method("StartMenu", &Logo::StartMenu)
        .needs(sceneObject("Plomb"))
        .needs(sceneObject("Wixo"))
        .needs(sceneObject("Quendo"))
        .needs(sceneObject("HatAnim", "animation"))
        .needs(sceneObject("MainMenu"))
        .needs(sceneObject("Camera"));

    // menObj and exitBox are used as soon as the panel is enabled, so they must be set before
    // then.
    r.add<loadingSceen>("loadingSceen")
        .field("fill", &loadingSceen::fill)
        .field("menObj", &loadingSceen::menObj)
        .field("exitBox", &loadingSceen::exitBox)
        .field("isOk", &loadingSceen::isOk)
        .field("f", &loadingSceen::f)
        .loads(scenes::Selection)
        .needs(sceneObject("LogoL"));

    // Play and privacybtn are needed as buttons because the privacy panel disables both while it
    // is open.
    r.add<mainmenu>("mainmenu")
        .field("loadingSc", &mainmenu::loadingSc)
        .field("privacyBtnCheck", &mainmenu::privacyBtnCheck)
        .method("StartMenuObjects", &mainmenu::StartMenuObjects)
        .method("OnPlay", &mainmenu::OnPlay)
        .method("OnRateUs", &mainmenu::OnRateUs)
        .method("privacyBtn", &mainmenu::privacyBtn)
        .method("okBtn", &mainmenu::okBtn)
        .needs(sceneObject("BgSound", "audio"))
        .needs(sceneObject("Sound", "audio"))
        .needs(sceneObject("Logo"))
        .needs(sceneObject("Play", "button"))
        .needs(sceneObject("privacybtn", "button"));

    r.add<MuteToggles>("MuteToggles")
        .method("ToggleMusic", &MuteToggles::ToggleMusic)
        .method("ToggleSounds", &MuteToggles::ToggleSounds)
        .needs(sceneObject("Sound", "audio"))
        .needs(sceneChildren("MusicBtn", 1))  // child 0 shows the switch is on
        .needs(sceneChildren("SoundsBtn", 1));

    // Has no needs, as the class works through Row and its own object and looks nothing up by
    // name.
    r.add<PolicyLink>("PolicyLink")
        .field("Row", &PolicyLink::Row, false)
        .method("OpenFullPolicy", &PolicyLink::OpenFullPolicy);

    // Made by installHomeButton, in no scene file.
    r.add<HomeCorner>("HomeCorner");
    // HomeCorner adds this behaviour by name and casts the result to HomeHold, so the name and the
    // type must stay paired.
    r.add<HomeHold>("HomeHold");

    r.add<DialogShade>("DialogShade")
        .field("Dialog", &DialogShade::Dialog)
        .field("Away", &DialogShade::Away, false)
        .needs(sceneObject("", "sprite"));

    r.add<ExitDialog>("ExitDialog")
        .method("BtnYes", &ExitDialog::BtnYes)
        .method("BtnNo", &ExitDialog::BtnNo)
        .needs(sceneObject("Play", "button"))
        .needs(sceneObject("privacybtn", "button"));
    // exitcheck is static and belongs to no instance, so it is registered as class state instead
    // of as a field.
    ClassState::add("ExitDialog.exitcheck", &ExitDialog::exitcheck);

    // Car buttons carry the car's number; every station shows child carNmbr of its "Cars".
    r.add<SelectionObj>("SelectionObj")
        .method("CarClick", &SelectionObj::CarClick, {1, SelectionObj::kCars})
        .loads(scenes::Washing);
}

}  // namespace game
