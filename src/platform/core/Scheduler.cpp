#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace bl {

namespace {
// Waits are due when the clock reaches them. Wait lengths and frame times often arrive as 32-bit
// floats (0.1f is 0.1 + 1.5e-9), so a wait counts as due within a microsecond of the clock:
// otherwise a 0.1 s step at 30 frames a second would end a frame late.
constexpr double kDueMargin = 1e-6;
}  // namespace

Scheduler::Scheduler(std::function<void(const std::string&)> reportError)
    : m_reportError(std::move(reportError)) {}

Scheduler::~Scheduler() {
    // Only roots are destroyed here: an inner frame stays owned by the Sequence object that was
    // awaited.
    for (Run& r : m_runs) {
        if (r.root) r.root.destroy();
    }
}

SequenceId Scheduler::start(Component* owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return {};
    uint32_t index;
    if (m_freeRuns.empty()) {
        index = static_cast<uint32_t>(m_runs.size());
        m_runs.push_back({});
        m_generations.push_back(1);
    } else {
        index = m_freeRuns.back();
        m_freeRuns.pop_back();
    }
    Run& r = m_runs[index];
    r.root = h;
    r.owner = owner;
    r.alive = true;
    ++m_live;
    const uint32_t generation = m_generations[index];
    SequenceId id{index, generation};
    h.promise().scheduler = this;
    h.promise().run = index;
    h.promise().runGeneration = generation;
    if (owner) owner->m_sequences.push_back(id);
    // A started sequence runs at once up to its first wait.
    resumeRun(index);
    return id;
}

void Scheduler::stop(SequenceId id) {
    if (running(id)) release(id.run);
}

bool Scheduler::running(SequenceId id) const {
    return id.run < m_runs.size() && m_runs[id.run].alive && m_generations[id.run] == id.generation;
}

void Scheduler::release(uint32_t run) {
    Run& r = m_runs[run];
    if (!r.alive) return;
    if (r.owner) std::erase(r.owner->m_sequences, SequenceId{run, m_generations[run]});
    r.owner = nullptr;
    r.alive = false;
    // The run's waits now carry a stale generation, so they fall away unseen.
    ++m_generations[run];
    --m_live;
    if (std::find(m_executing.begin(), m_executing.end(), run) != m_executing.end()) {
        r.destroyPending = true;
        ++m_destroysPending;
        return;
    }
    destroyFrames(run);
}

void Scheduler::destroyFrames(uint32_t run) {
    Run& r = m_runs[run];
    std::coroutine_handle<> root = r.root;
    r.root = nullptr;
    if (r.destroyPending) --m_destroysPending;
    r.destroyPending = false;
    m_freeRuns.push_back(run);
    if (root) root.destroy();
}

void Scheduler::resumeRun(uint32_t run) {
    // A sequence may start another from one of its steps: the starting run resumes after.
    Scheduler* const outer = s_resuming;
    const RunRef outerRun = m_current;
    s_resuming = this;
    m_current = {run, m_generations[run]};
    m_executing.push_back(run);
    m_runs[run].root.resume();
    afterResume(run);
    m_current = outerRun;
    s_resuming = outer;
}

void Scheduler::finished(uint32_t run) { release(run); }

void Scheduler::failed(uint32_t run, const std::string& what) {
    std::string where;
    if (run < m_runs.size() && m_runs[run].owner) where = " in " + m_runs[run].owner->describe();
    m_reportError("A timed sequence" + where + " failed and was stopped: " + what);
}

void Scheduler::resumeWaits(Waits& waits, double now) {
    Wait w{};
    while (waits.popDue(now + kDueMargin, m_passStart, w))
        resume(w);
}

void Scheduler::resumeDue() {
    Scheduler* const outer = s_resuming;
    s_resuming = this;
    m_passStart = m_order;
    const DelayedCallId callLimit = m_nextCall;
    m_frameWaitsNow.swap(m_frameWaits);
    for (const Wait& w : m_frameWaitsNow)
        resume(w);
    m_frameWaitsNow.clear();
    resumeWaits(m_gameWaits, m_gameNow);
    resumeWaits(m_realWaits, m_realNow);
    s_resuming = outer;

    while (!m_callWaits.empty() && m_callWaits.front().due <= m_gameNow + kDueMargin &&
           m_callWaits.front().order < callLimit) {
        const DelayedCallId id = m_callWaits.front().order;
        m_callWaits.pop();
        auto it = m_calls.find(id);
        if (it == m_calls.end()) continue;
        Call call = std::move(it->second);
        m_calls.erase(it);
        // A call whose component is gone is dropped; deactivation does not stop it.
        if (call.owner) call.call();
    }
}

DelayedCallId Scheduler::callAfter(Handle<Component> owner, double gameSeconds,
                                   std::function<void()> call) {
    DelayedCallId id = m_nextCall++;
    m_calls.emplace(id, Call{owner, std::move(call)});
    m_callWaits.add(m_gameNow, gameSeconds, id, {});
    return id;
}

void Scheduler::cancel(DelayedCallId id) { m_calls.erase(id); }

}  // namespace bl
