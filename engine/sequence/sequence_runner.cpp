#include "engine/sequence/sequence_runner.h"

#include <algorithm>

#include "engine/scene/behaviour.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng {

void WaitSeconds::await_suspend(Task::Handle h) const noexcept {
    // Frame times are floats (0.02f is a little under 0.02): allow for their rounding.
    h.promise().wakeAt = World::current().time().time + double(seconds) - 1e-5;
    h.promise().condition = nullptr;
}

void SequenceRunner::start(Behaviour* owner, Task task, Tag tag, double, long long frame) {
    auto h = task.release();
    if (!h) return;
    entries_.push_back(std::make_unique<Entry>(Entry{owner, h, tag, frame}));
    step(*entries_.back(), frame);
    sweep();
}

void SequenceRunner::step(Entry& e, long long frame) {
    e.running = true;
    ++depth_;
    e.handle.resume();
    --depth_;
    e.running = false;
    e.suspendedFrame = frame;
    if (e.handle.done()) e.killed = true;
}

void SequenceRunner::resume(double now, long long frame) {
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.killed || e.running || e.suspendedFrame == frame) continue;
        auto& p = e.handle.promise();
        bool ready = p.condition ? p.condition() : now >= p.wakeAt;
        if (ready) {
            p.condition = nullptr;
            step(e, frame);
        }
    }
    sweep();
}

void SequenceRunner::stop(const Behaviour* owner, Tag tag) {
    for (auto& e : entries_)
        if (e->owner == owner && (e->tag & tag)) e->killed = true;
    sweep();
}

void SequenceRunner::stopBelow(const GameObject* root) {
    for (auto& e : entries_) {
        for (const GameObject* o = e->owner->gameObject(); o; o = o->parent())
            if (o == root) { e->killed = true; break; }
    }
    sweep();
}

void SequenceRunner::sweep() {
    // A sequence that ends itself (or its owner) is freed once it is no longer running.
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const auto& e) {
        if (!e->killed || e->running) return false;
        e->handle.destroy();
        return true;
    });
}

void SequenceRunner::clear() {
    for (auto& e : entries_) e->killed = true;
    sweep();
}

int SequenceRunner::count() const {
    return int(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->killed; }));
}

}  // namespace eng
