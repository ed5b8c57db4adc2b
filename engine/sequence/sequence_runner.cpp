/*
 * Keeps the started coroutines of step sequences in one list and drives them frame by frame.
 * Starting a task runs it up to its first wait; the awaiters note in the coroutine's promise what
 * it waits for, ready reads that back, and resume steps those whose wait is over. Stopping only
 * marks an entry as killed; sweep destroys marked coroutines once no step is on the stack.
 */
#include "engine/sequence/sequence_runner.h"
#include "engine/scene/lookup_audit.h"
#include <optional>

#include <algorithm>

#include "engine/scene/behaviour.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng {

void WaitSeconds::await_suspend(Task::Handle h) const noexcept {
    // Frame times are floats (0.02f is a little under 0.02): allow for their rounding.
    h.promise().wakeAt = World::current().time().time + double(seconds) - 1e-5;
    // ready checks awaits first, then condition, then wakeAt, so the first two must be empty for
    // the time to count. A wait(0.3f) begun at time 10 is due from about 10.29999.
    h.promise().condition = nullptr;
    h.promise().awaits = 0;
}

void SequenceHandle::stop() const {
    if (runner_) runner_->stop(id_);
}

bool SequenceHandle::running() const { return runner_ && runner_->running(id_); }

void SequenceHandle::await_suspend(Task::Handle h) const {
    h.promise().condition = nullptr;
    h.promise().awaits = id_;
}

SequenceHandle SequenceRunner::start(Behaviour* owner, Task task, Tag tag, double, long long frame) {
    auto h = task.release();
    if (!h) return {};
    const unsigned long long id = nextId_++;
    // The entry lives behind a unique_ptr because its step may start further sequences and grow
    // the vector; the reference held by step stays valid.
    entries_.push_back(std::make_unique<Entry>(Entry{id, owner, h, tag, frame}));
    step(*entries_.back(), frame);
    sweep();
    return {this, id};
}

bool SequenceRunner::running(unsigned long long id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id && !e->killed; });
}

void SequenceRunner::stop(unsigned long long id) {
    for (auto& e : entries_)
        if (e->id == id) e->killed = true;
    sweep();
}

bool SequenceRunner::ready(Entry& e, double now) const {
    auto& p = e.handle.promise();
    if (p.awaits) return !running(p.awaits);
    return p.condition ? p.condition() : now >= p.wakeAt;
}

void SequenceRunner::step(Entry& e, long long frame) {
    e.running = true;
    ++depth_;
    std::optional<LookupAudit::Scope> scope;
    if (e.owner) scope.emplace(*e.owner);
    e.handle.resume();
    --depth_;
    e.running = false;
    // Marks the frame as used, so resume steps an entry at most once per frame however many rounds
    // it makes.
    e.suspendedFrame = frame;
    if (e.handle.done()) e.killed = true;
}

void SequenceRunner::resume(double now, long long frame) {
    // A sequence that ends wakes the ones awaiting it in the same frame, even those listed
    // before it: another round goes over them while some awaited sequence ended.
    for (bool again = true; again;) {
        again = false;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = *entries_[i];
            if (e.killed || e.running || e.suspendedFrame == frame || !ready(e, now)) continue;
            e.handle.promise().condition = nullptr;
            e.handle.promise().awaits = 0;
            step(e, frame);
            if (e.killed)
                again = again || std::any_of(entries_.begin(), entries_.end(),
                                             [&e](const auto& w) { return w->handle.promise().awaits == e.id; });
        }
    }
    sweep();
}

void SequenceRunner::stop(const Behaviour* owner, Tag tag) {
    // Tags are bits: Any (3) matches both Sequence (1) and Repeating (2).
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

// Erasing shifts the indexes that resume walks, and a coroutine may only be destroyed while
// suspended, so nothing is freed during a step.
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
    // nextId_ keeps counting, so a handle from before the clear cannot name a later sequence.
    for (auto& e : entries_) e->killed = true;
    sweep();
}

int SequenceRunner::count() const {
    return int(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->killed; }));
}

}  // namespace eng
