#pragma once
#include <memory>
#include <vector>

#include "engine/sequence/task.h"

namespace eng {

class Behaviour;
class GameObject;
class SequenceRunner;

// Names one started sequence: stop it, ask whether it still runs, or `co_await` it from
// another sequence (which resumes in the frame it ends, finished or stopped). A plain value
// that outlives its sequence harmlessly; an empty handle names nothing that runs.
class SequenceHandle {
public:
    SequenceHandle() = default;
    void stop() const;
    bool running() const;

    bool await_ready() const { return !running(); }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}

private:
    friend class SequenceRunner;
    SequenceHandle(SequenceRunner* runner, unsigned long long id) : runner_(runner), id_(id) {}
    SequenceRunner* runner_ = nullptr;
    unsigned long long id_ = 0;
};

// Owns the running step sequences. A sequence belongs to a behaviour and dies with it, or
// when the behaviour's object leaves the active hierarchy. It never resumes in the frame
// in which it waited, so a sequence started by a tap takes its next step a frame later.
class SequenceRunner {
public:
    enum Tag { Sequence = 1, Repeating = 2, Any = 3 };

    SequenceHandle start(Behaviour* owner, Task task, Tag tag, double now, long long frame);
    bool running(unsigned long long id) const;
    void stop(unsigned long long id);
    // Resumes every sequence whose wait is over.
    void resume(double now, long long frame);
    void stop(const Behaviour* owner, Tag tag = Any);
    // Ends the sequences of every behaviour on `root` and below it.
    void stopBelow(const GameObject* root);
    void clear();
    int count() const;

private:
    struct Entry {
        unsigned long long id;
        Behaviour* owner;
        Task::Handle handle;
        Tag tag;
        long long suspendedFrame;
        bool running = false;
        bool killed = false;
    };
    void step(Entry& e, long long frame);
    void sweep();
    bool ready(Entry& e, double now) const;
    std::vector<std::unique_ptr<Entry>> entries_;
    unsigned long long nextId_ = 1;
    int depth_ = 0;
};

}  // namespace eng
