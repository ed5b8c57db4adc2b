#pragma once
#include <string>
#include <string_view>

namespace game {

enum class ProgressionStatus { Start, Complete, Fail };

std::string_view toString(ProgressionStatus s);

// The analytics SDK as the game uses it: design events carry one identifier, progression
// events a status, two progression names and a score.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void init() = 0;
    virtual void designEvent(const std::string& eventId) = 0;
    virtual void progressionEvent(ProgressionStatus status, const std::string& progression1,
                                  const std::string& progression2, int score) = 0;
};

}  // namespace game
