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

    // Called by the awaitables.
    void waitGame(const Sequence::promise_type& p, std::coroutine_handle<> h, double seconds);
    void waitReal(const Sequence::promise_type& p, std::coroutine_handle<> h, double seconds);
    void waitFrame(const Sequence::promise_type& p, std::coroutine_handle<> h);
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

    void push(Waits& waits, const Sequence::promise_type& p, std::coroutine_handle<> h, double now,
              double seconds);
    void resumeWaits(Waits& waits, double now);
    void resume(uint32_t run, uint32_t generation);
    void resumeRun(uint32_t run);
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

}  // namespace bl
