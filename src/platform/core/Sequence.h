#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/BlockPool.h"

namespace bl {

class Scheduler;

// A timed sequence: a coroutine that a component starts and that waits in game seconds, real
// seconds or frames between its steps. A sequence may await another sequence; the inner one
// runs to its end first. Started sequences are owned by the scheduler.
class [[nodiscard]] Sequence {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint32_t run = 0;
        uint32_t runGeneration = 0;
        std::coroutine_handle<> continuation;  // the awaiting parent, empty for a started root
        bool failed = false;

        // Frames are packed together in the block pool, as their components are.
        static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) {
            BlockPool::release(frame, size);
        }

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_handle(h) {}
    Sequence(Sequence&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    // Awaiting a sequence runs it inside the awaiting one.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(m_handle, {}); }

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Awaitables of a sequence; they hand the wait to the scheduler (defined in Scheduler.h).
struct WaitGameSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitGameSeconds seconds(double s) { return {s}; }
inline WaitRealSeconds realSeconds(double s) { return {s}; }
inline WaitNextFrame nextFrame() { return {}; }

}  // namespace bl
