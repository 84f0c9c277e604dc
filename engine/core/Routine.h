#pragma once
#include "engine/core/Coroutine.h"
#include <exception>
#include <utility>

namespace engine {

// A timed sequence: a coroutine started on a component that awaits seconds
// of game time, the next frame, or another routine.
//
//   engine::Routine fade() {
//       co_await engine::waitSeconds(1.0);
//       co_await engine::nextFrame();
//   }
//   startCoroutine(fade());
class Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    enum class Wait { None, Seconds, Frame, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double seconds = 0.0;
        Handle child;                 // a routine awaited inside this one; owned
        std::exception_ptr error;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        // A routine stopped while it awaits another frees that one too.
        ~promise_type() {
            if (child) child.destroy();
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    Handle handle() const { return m_handle; }
    Handle release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it to its end inside the awaiting one.
    bool await_ready() const noexcept { return done(); }
    void await_suspend(Handle parent) noexcept {
        parent.promise().wait = Wait::Child;
        parent.promise().child = release();
    }
    void await_resume() const noexcept {}

private:
    void destroy() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::Frame; }
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double s) { return WaitSeconds{s}; }
inline NextFrame nextFrame() { return {}; }

} // namespace engine
