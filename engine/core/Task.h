#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

// What a suspended task waits for; the scheduler checks it once per frame, after update.
struct Wait {
    enum class Kind { Scaled, Realtime, Frame, Predicate } kind = Kind::Frame;
    double until = 0;          // Scaled / Realtime: resume once that clock reaches it
    long long afterFrame = 0;  // never resume in the frame that parked
    std::function<bool()> predicate;
};

// Parks the running task at `handle` until `wait` is met. Used by awaitables.
void parkCurrentTask(co::coroutine_handle<> handle, Wait wait);
// The frame and clocks that waits are measured from.
Wait waitForScaled(double seconds);
Wait waitForRealtime(double seconds);
Wait waitForFrame();
Wait waitForPredicate(std::function<bool()> predicate);

// A deferred task: a coroutine started with Component::startTask, or awaited by another task.
class Task {
  public:
    struct promise_type {
        co::coroutine_handle<> continuation;
        std::exception_ptr exception;
        bool runningInline = false;  // resumed from the awaiting task's await_suspend

        Task get_return_object() { return Task{Handle::from_promise(*this)}; }
        co::suspend_always initial_suspend() noexcept { return {}; }
        // No symmetric transfer: the browser build's WebAssembly target has no tail calls. A
        // task that ends inside its awaiter's await_suspend lets that awaiter go on by itself.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation && !p.runningInline)
                    p.continuation.resume();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it inside the awaiting one; its exception reaches the awaiter.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    // Runs the task at once; the awaiter stays suspended only if the task parked at a wait.
    bool await_suspend(co::coroutine_handle<> awaiting) noexcept {
        promise_type& p = handle_.promise();
        p.continuation = awaiting;
        p.runningInline = true;
        handle_.resume();
        p.runningInline = false;
        return !handle_.done();
    }
    void await_resume() {
        if (handle_ && handle_.promise().exception)
            std::rethrow_exception(handle_.promise().exception);
    }

  private:
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitables of the deferred tasks.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h) { parkCurrentTask(h, std::move(wait)); }
    void await_resume() const noexcept {}
};

// Seconds of scaled time: stands still while the time scale is 0. Always at least one frame.
inline WaitAwaiter waitSeconds(double seconds) {
    return {waitForScaled(seconds)};
}
// Seconds of unscaled time. Always at least one frame.
inline WaitAwaiter waitRealtime(double seconds) {
    return {waitForRealtime(seconds)};
}
// The next frame's task phase.
inline WaitAwaiter nextFrame() {
    return {waitForFrame()};
}

// Resumes once the predicate holds, checked once per frame; continues at once if it already does.
struct WaitUntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(co::coroutine_handle<> h) {
        parkCurrentTask(h, waitForPredicate(std::move(predicate)));
    }
    void await_resume() const noexcept {}
};
inline WaitUntilAwaiter waitUntil(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

// A value that arrives later (an HTTP reply, a scene load); tasks co_await it.
template <typename T>
class Future {
  public:
    struct State {
        std::optional<T> value;
    };
    Future() : state_(std::make_shared<State>()) {}
    explicit Future(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool ready() const { return state_->value.has_value(); }
    const T& value() const { return *state_->value; }

    bool await_ready() const { return ready(); }
    void await_suspend(co::coroutine_handle<> h) {
        auto state = state_;
        parkCurrentTask(h, waitForPredicate([state] { return state->value.has_value(); }));
    }
    T await_resume() { return *state_->value; }

  private:
    std::shared_ptr<State> state_;
};

template <typename T>
class Promise {
  public:
    Promise() : state_(std::make_shared<typename Future<T>::State>()) {}
    Future<T> future() const { return Future<T>(state_); }
    void set(T value) { state_->value = std::move(value); }
    bool fulfilled() const { return state_->value.has_value(); }

  private:
    std::shared_ptr<typename Future<T>::State> state_;
};

}  // namespace engine
