#include "platform/core/Sequence.h"

#include <stdexcept>

#include "platform/core/Scheduler.h"

namespace bl {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation && !p.failed) return p.continuation;
    // A root that ended, or any step that failed, ends the whole run; its frames are
    // destroyed here, where they are all suspended.
    if (p.scheduler) p.scheduler->finished(p.run);
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    // Set before final suspension, where it keeps the parent from resuming: a failed inner step
    // ends the whole run.
    failed = true;
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (scheduler) scheduler->failed(run, what);
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    promise_type& child = m_handle.promise();
    const promise_type& p = parent.promise();
    child.scheduler = p.scheduler;
    child.run = p.run;
    child.runGeneration = p.runGeneration;
    child.continuation = parent;
    return m_handle;
}

}  // namespace bl
