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

// Runs the timed sequences and delayed calls of every component. A wait names its run and the
// run's generation beside the frame to resume; a stopped run's generation moves on, so its
// waits fall away unseen and their frames are never touched.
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

    // The scheduler whose run is executing now, and that run: a step's wait is filed with
    // them, so the awaitables need not read the promise in the suspended frame (a load from a
    // frame that is seldom in the cache, on the path of every step).
    static Scheduler& resuming() { return *s_resuming; }
    // Called by the awaitables; inline, as every step of every sequence goes through one.
    void waitGame(std::coroutine_handle<> h, double seconds) {
        m_gameWaits.add(m_gameNow, seconds, m_order++, {h, m_current.run, m_current.generation});
    }
    void waitReal(std::coroutine_handle<> h, double seconds) {
        m_realWaits.add(m_realNow, seconds, m_order++, {h, m_current.run, m_current.generation});
    }
    void waitFrame(std::coroutine_handle<> h) {
        ++m_order;
        m_frameWaits.push_back({h, m_current.run, m_current.generation});
    }
    void finished(uint32_t run);
    void failed(uint32_t run, const std::string& what);

private:
    // The generations are kept apart in a dense table: checking a wait reads only that.
    struct Run {
        std::coroutine_handle<> root;
        Component* owner = nullptr;  // the owner stops its runs before it goes away
        bool alive = false;
        bool destroyPending = false;  // stopped while executing: frames go once it suspends
    };
    struct RunRef {
        uint32_t run;
        uint32_t generation;
    };
    struct Wait {
        std::coroutine_handle<> frame;  // resumed only while the run has this generation
        uint32_t run;
        uint32_t generation;
    };
    using Waits = TimedWaits<Wait>;
    struct Call {
        Handle<Component> owner;
        std::function<void()> call;
    };

    void resumeWaits(Waits& waits, double now);
    // Resumes a wait's run unless it stopped since; inline, as it is every resumed step's path.
    // Only within a pass, which makes this the resuming scheduler.
    void resume(const Wait& w) {
        // Runs are never taken out of the table, only reused, so a wait's index stays in it.
        const uint32_t run = w.run;
        if (m_generations[run] != w.generation) return;
        m_current = {run, w.generation};
        m_executing.push_back(run);
        w.frame.resume();
        afterResume(run);
    }
    void resumeRun(uint32_t run);
    void afterResume(uint32_t run) {
        m_executing.pop_back();
        // The resumed code may have started other runs, so the table may have moved.
        if (m_destroysPending != 0 && m_runs[run].destroyPending) destroyFrames(run);
    }
    void release(uint32_t run);
    void destroyFrames(uint32_t run);

    static inline Scheduler* s_resuming = nullptr;  // main thread only, like the handle table

    std::function<void(const std::string&)> m_reportError;
    std::vector<Run> m_runs;
    std::vector<uint32_t> m_generations;  // a run's, moved on when it stops
    std::vector<uint32_t> m_executing;    // the runs whose code is on the stack, innermost last
    size_t m_destroysPending = 0;
    std::vector<uint32_t> m_freeRuns;
    size_t m_live = 0;
    Waits m_gameWaits;
    Waits m_realWaits;
    std::vector<Wait> m_frameWaits;
    std::vector<Wait> m_frameWaitsNow;
    RunRef m_current{};  // the run executing now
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
    Scheduler::resuming().waitGame(h, seconds);
}

inline void WaitRealSeconds::await_suspend(Sequence::Handle h) const {
    Scheduler::resuming().waitReal(h, seconds);
}

inline void WaitNextFrame::await_suspend(Sequence::Handle h) const {
    Scheduler::resuming().waitFrame(h);
}

}  // namespace bl
