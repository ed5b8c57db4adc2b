#include "game/frontend/register.h"

#include "engine/scene/registry.h"
#include "game/core/class_state.h"
#include "game/frontend/exit_dialog.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/logo.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/selection_obj.h"

namespace game {
namespace {

// An object the code finds by name, with the part it uses (if any).
eng::Need named(std::string object, std::string part = {}) {
    eng::Need n;
    n.object = std::move(object);
    n.has = std::move(part);
    return n;
}

}  // namespace

void registerFrontend(eng::Registry& r) {
    r.add<Logo>("Logo")
        .method("StartLogo", &Logo::StartLogo)
        .method("ScaleWixo", &Logo::ScaleWixo)
        .method("ScaleQuendo", &Logo::ScaleQuendo)
        .method("AnimHat", &Logo::AnimHat)
        .method("StartMenu", &Logo::StartMenu)
        .needs(named("Plomb"))
        .needs(named("Wixo"))
        .needs(named("Quendo"))
        .needs(named("HatAnim", "animation"))
        .needs(named("MainMenu"))
        .needs(named("Main Camera"));

    r.add<loadingSceen>("loadingSceen")
        .field("fill", &loadingSceen::fill)
        .field("menObj", &loadingSceen::menObj)
        .field("exitBox", &loadingSceen::exitBox)
        .field("isOk", &loadingSceen::isOk)
        .field("f", &loadingSceen::f)
        .needs(named("LogoL"));

    r.add<mainmenu>("mainmenu")
        .field("loadingSc", &mainmenu::loadingSc)
        .field("privacyBtnCheck", &mainmenu::privacyBtnCheck)
        .method("StartMenuObjects", &mainmenu::StartMenuObjects)
        .method("OnPlay", &mainmenu::OnPlay)
        .method("OnRateUs", &mainmenu::OnRateUs)
        .method("privacyBtn", &mainmenu::privacyBtn)
        .method("okBtn", &mainmenu::okBtn)
        .needs(named("BgSound", "audio"))
        .needs(named("Sound", "audio"))
        .needs(named("Logo"))
        .needs(named("Play", "button"))
        .needs(named("privacybtn", "button"));

    r.add<ExitDialog>("ExitDialog")
        .method("BtnYes", &ExitDialog::BtnYes)
        .method("BtnNo", &ExitDialog::BtnNo)
        .needs(named("Play", "button"))
        .needs(named("privacybtn", "button"));
    ClassState::add("ExitDialog.exitcheck", &ExitDialog::exitcheck);

    r.add<SelectionObj>("SelectionObj").method("CarClick", &SelectionObj::CarClick);
}

}  // namespace game
