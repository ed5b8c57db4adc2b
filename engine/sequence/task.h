#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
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
        unsigned long long awaits = 0;     // or: resume when the sequence of this id has ended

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

// GCC 12 destroys the temporaries of a co_await expression twice, so everything built in
// one (the awaiter, the predicate) must be trivially destructible: the awaiter holds the
// predicate through a plain pointer until it hands it to the promise, and a predicate
// captures by reference (a sequence's locals live as long as it waits).
struct WaitUntil {
    std::function<bool()>* condition;
    bool await_ready() const {
        if (!(*condition)()) return false;
        delete condition;
        return true;
    }
    void await_suspend(Task::Handle h) const {
        h.promise().awaits = 0;
        h.promise().condition = std::move(*condition);
        delete condition;
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
template <class F> WaitUntil until(F&& condition) {
    static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                  "until(): capture by reference, e.g. [&request] { return request->done; }");
    return {new std::function<bool()>(std::forward<F>(condition))};
}

}  // namespace eng
