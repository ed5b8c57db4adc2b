/*
 * Builds the event ids and hands them to the plugged-in SDK. The null checks sit in init and the
 * two helpers, so the public log calls need none of their own.
 */
#include "game/monetisation/analytics.h"

#include <charconv>

#include "game/monetisation/analytics_sdk.h"

namespace game {
namespace {

// The shortest text that reads back as the same float: 1 -> "1", 0.5 -> "0.5".
std::string floatText(float value) {
    // Ample for the shortest form of a float, so ec is not checked.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the text is taken up to end.
    return std::string(buf, end);
}

void design(const std::string& id, AnalyticsSdk* sdk) {
    if (sdk) sdk->designEvent(id);
}

void progression(ProgressionStatus status, int levelNo, AnalyticsSdk* sdk) {
    if (sdk) sdk->progressionEvent(status, "GamePlay", "Level", levelNo);
}

}  // namespace

void Analytics::init() {
    if (sdk_) sdk_->init();
}

void Analytics::LogEvent(const std::string& eventCategory, const std::string& eventName, float value) {
    // "Car", "Wash" and 0.5 give "Car:Wash:0.5".
    design(eventCategory + ":" + eventName + ":" + floatText(value), sdk_);
}

void Analytics::LogScreen(const std::string& screenName) { design("screenName:" + screenName, sdk_); }

void Analytics::LogLevelStart(int levelNo) { progression(ProgressionStatus::Start, levelNo, sdk_); }
void Analytics::LogLevelComplete(int levelNo) { progression(ProgressionStatus::Complete, levelNo, sdk_); }
void Analytics::LogLevelFail(int levelNo) { progression(ProgressionStatus::Fail, levelNo, sdk_); }

}  // namespace game
