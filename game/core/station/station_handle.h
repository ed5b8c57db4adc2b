#pragma once

namespace game {

class StationController;

// What a tool or a sub-controller holds of the station it works for: the call that says
// the station's work is done. The station hands it over with the tool (or, to a
// sub-controller, when it hands the work on); both live in the station's scene. A tool
// put out by hand holds an empty handle, and its call only reports that.
class StationHandle {
public:
    StationHandle() = default;
    explicit StationHandle(StationController* station) : station_(station) {}

    // The work is done: the station finishes (see StationController::finish).
    void finish() const;

private:
    StationController* station_ = nullptr;
};

}  // namespace game
