#pragma once
#include <memory>
#include <vector>

#include "engine/sequence/task.h"

namespace eng {

class Behaviour;
class GameObject;

// Owns the running step sequences. A sequence belongs to a behaviour and dies with it, or
// when the behaviour's object leaves the active hierarchy. It never resumes in the frame
// in which it waited, so a sequence started by a tap takes its next step a frame later.
class SequenceRunner {
public:
    enum Tag { Sequence = 1, Repeating = 2, Any = 3 };

    void start(Behaviour* owner, Task task, Tag tag, double now, long long frame);
    // Resumes every sequence whose wait is over.
    void resume(double now, long long frame);
    void stop(const Behaviour* owner, Tag tag = Any);
    // Ends the sequences of every behaviour on `root` and below it.
    void stopBelow(const GameObject* root);
    void clear();
    int count() const;

private:
    struct Entry {
        Behaviour* owner;
        Task::Handle handle;
        Tag tag;
        long long suspendedFrame;
        bool running = false;
        bool killed = false;
    };
    void step(Entry& e, long long frame);
    void sweep();
    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;
};

}  // namespace eng
