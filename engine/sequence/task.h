#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

// A timed step sequence: a coroutine that a behaviour starts and the engine resumes once
// a frame after its wait. `co_await wait(0.3f)` resumes on the first frame at least 0.3
// scaled seconds later; `co_await until(pred)` on the first frame the predicate holds.
class Task {
public:
    struct promise_type {
        double wakeAt = 0;                 // game time at which the sequence may resume
        std::function<bool()> condition;   // or: resume when this holds

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // The frame loop must never throw; a step that throws ends its sequence.
        void unhandled_exception() noexcept {}
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    ~Task() { reset(); }
    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() { if (h_) h_.destroy(); h_ = {}; }
    Handle h_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Task::Handle h) { h.promise().condition = std::move(condition); }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitUntil until(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace eng
