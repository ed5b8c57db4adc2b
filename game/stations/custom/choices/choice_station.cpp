#include "game/stations/custom/choices/choice_station.h"

#include "engine/input/button.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/scene_needs.h"
#include "game/core/station/celebration.h"

namespace game {
namespace {

constexpr float kBarInY = -2.49f;
constexpr float kBarOutY = -4.43f;
constexpr float kNextBarSpeed = 7;

}  // namespace

void ChoiceStationController::sceneStart() {
    showStoredChoices(world(), choiceSetup().shown);
    for (const Choice& c : choiceSetup().choices)
        if (!c.then.empty()) restsAtEnd({.object = c.then, .y = kBarInY});
}

void ChoiceStationController::choose(int which, int number) {
    const Choice& choice = choiceSetup().choices.at(which);
    celebrationBurst(world());
    taskCheer(world());
    for (const std::string& name : choice.hide) find(name)->setActive(false);
    resetGroup(which);
    // Button k shows variant k - 1; a number the group has no child for shows nothing.
    find(choice.group)->child(number - 1)->setActive(true);
    GameManager::Instance().*choice.field = number - 1;
    const bool more = !choice.then.empty();
    if (more) slide({.object = choice.then, .y = kBarInY, .speed = kNextBarSpeed, .ease = eng::Ease::Spring});
    slide({.object = choice.bar, .y = kBarOutY, .speed = choice.barOutSpeed, .ease = eng::Ease::Spring});
    // The next bar's buttons work at once, while it is still coming up; the last choice
    // ends the station.
    if (more) arm(Arm::barButtons(choice.then));
    else finish();
}

void ChoiceStationController::resetGroup(int which) {
    for (eng::GameObject* variant : find(choiceSetup().choices.at(which).group)->children()) variant->setActive(false);
}

std::vector<eng::Need> choiceNeeds(const ChoiceStationSetup& setup) {
    std::vector<eng::Need> needs = storedChoiceNeeds(setup.shown);
    for (const Choice& c : setup.choices) {
        needs.push_back(sceneEveryChild(c.bar, "button"));
        needs.push_back(sceneEveryChild(c.group, ""));
        // Button k shows child k - 1: the group needs a child for every button of its bar.
        needs.push_back(sceneChildPerChildOf(c.group, c.bar));
        for (const std::string& name : c.hide) needs.push_back(sceneObject(name));
    }
    return needs;
}

}  // namespace game
