#pragma once
#include <string>

namespace game {

class AnalyticsSdk;

// How the game spells its analytics events: design events "category:name:value", and
// level progress under "GamePlay" / "Level". Class-wide, over whichever SDK is plugged in
// (none: the events go nowhere).
class Analytics {
public:
    static void use(AnalyticsSdk* sdk) { sdk_ = sdk; }

    static void init();
    static void LogEvent(const std::string& eventCategory, const std::string& eventName, float value);
    static void LogScreen(const std::string& screenName);
    static void LogLevelStart(int levelNo);
    static void LogLevelComplete(int levelNo);
    static void LogLevelFail(int levelNo);

private:
    static inline AnalyticsSdk* sdk_ = nullptr;
};

}  // namespace game
