#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace game {

// A list of callbacks without arguments that a tool invokes at the end of a press, a drag
// step or a release. Observers keep the handle that `add` returns to remove themselves.
class ToolEvent {
public:
    using Handle = int;

    Handle add(std::function<void()> callback) {
        callbacks_.emplace_back(++last_, std::move(callback));
        return last_;
    }
    void remove(Handle h) {
        std::erase_if(callbacks_, [h](const auto& c) { return c.first == h; });
    }
    void invoke() const {
        // A copy: a callback may add or remove callbacks.
        auto now = callbacks_;
        for (auto& [h, fn] : now)
            if (fn) fn();
    }
    bool empty() const { return callbacks_.empty(); }

private:
    std::vector<std::pair<Handle, std::function<void()>>> callbacks_;
    Handle last_ = 0;
};

}  // namespace game
