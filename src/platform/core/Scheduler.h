#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"
#include "platform/core/TimedWaits.h"

namespace bl {

class Component;

// Identifies a started sequence; stale ids are ignored.
struct SequenceId {
    uint32_t run = 0;
    uint32_t generation = 0;
    bool operator==(const SequenceId&) const = default;
};

using DelayedCallId = uint64_t;

// Runs the timed sequences and delayed calls of every component. Waits never hold a pointer
// into a coroutine frame: they name the run, so a stopped run's waits fall away unseen.
class Scheduler {
public:
    explicit Scheduler(std::function<void(const std::string&)> reportError);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    SequenceId start(Component* owner, Sequence sequence);
    void stop(SequenceId id);
    bool running(SequenceId id) const;
    size_t runningCount() const { return m_live; }

    DelayedCallId callAfter(Handle<Component> owner, double gameSeconds,
                            std::function<void()> call);
    void cancel(DelayedCallId id);
    bool pending(DelayedCallId id) const { return m_calls.count(id) != 0; }

    // The clock readings that new waits count from.
    void setNow(double gameTime, double realTime) {
        m_gameNow = gameTime;
        m_realNow = realTime;
    }
    // Resumes everything due at the current readings, oldest wait first.
    void resumeDue();

    // Called by the awaitables; inline, as every step of every sequence goes through one.
    void waitGame(const Sequence::promise_type& p, std::coroutine_handle<> h, double seconds) {
        m_runs[p.run].current = h;
        m_gameWaits.add(m_gameNow, seconds, m_order++, {p.run, p.runGeneration});
    }
    void waitReal(const Sequence::promise_type& p, std::coroutine_handle<> h, double seconds) {
        m_runs[p.run].current = h;
        m_realWaits.add(m_realNow, seconds, m_order++, {p.run, p.runGeneration});
    }
    void waitFrame(const Sequence::promise_type& p, std::coroutine_handle<> h) {
        m_runs[p.run].current = h;
        m_frameWaits.push_back({m_order++, p.run, p.runGeneration});
    }
    void finished(uint32_t run);
    void failed(uint32_t run, const std::string& what);

private:
    struct Run {
        std::coroutine_handle<> root;
        std::coroutine_handle<> current;
        Component* owner = nullptr;  // the owner stops its runs before it goes away
        uint32_t generation = 1;
        bool alive = false;
        bool executing = false;       // its code is on the stack right now
        bool destroyPending = false;  // stopped while executing: frames go once it suspends
    };
    struct Wait {
        uint64_t order;
        uint32_t run;
        uint32_t generation;
    };
    struct RunRef {
        uint32_t run;
        uint32_t generation;
    };
    using Waits = TimedWaits<RunRef>;
    struct Call {
        Handle<Component> owner;
        std::function<void()> call;
    };

    void resumeWaits(Waits& waits, double now);
    // Resumes a wait's run unless it stopped since; inline, as it is every resumed step's path.
    void resume(uint32_t run, uint32_t generation) {
        // Runs are never taken out of the table, only reused, so a wait's index stays in it.
        Run& r = m_runs[run];
        if (!r.alive || r.generation != generation) return;
        r.executing = true;
        r.current.resume();
        afterResume(run);
    }
    void resumeRun(uint32_t run);
    void afterResume(uint32_t run) {
        // The resumed code may have started other runs, so the table may have moved.
        Run& r = m_runs[run];
        r.executing = false;
        if (r.destroyPending) destroyFrames(run);
    }
    void release(uint32_t run);
    void destroyFrames(uint32_t run);

    std::function<void(const std::string&)> m_reportError;
    std::vector<Run> m_runs;
    std::vector<uint32_t> m_freeRuns;
    size_t m_live = 0;
    Waits m_gameWaits;
    Waits m_realWaits;
    std::vector<Wait> m_frameWaits;
    std::vector<Wait> m_frameWaitsNow;
    uint64_t m_order = 0;
    uint64_t m_passStart = 0;  // waits made during a pass are left for the next one
    double m_gameNow = 0;
    double m_realNow = 0;

    // Ordered by their ids, so the value is left empty.
    struct NoValue {};
    TimedWaits<NoValue> m_callWaits;
    std::unordered_map<DelayedCallId, Call> m_calls;
    DelayedCallId m_nextCall = 1;
};

inline void WaitGameSeconds::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->waitGame(h.promise(), h, seconds);
}

inline void WaitRealSeconds::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->waitReal(h.promise(), h, seconds);
}

inline void WaitNextFrame::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->waitFrame(h.promise(), h);
}

}  // namespace bl
