#include "platform/core/MoveLog.h"

#include "platform/core/Object.h"

namespace bl {

void MoveLog::watch(Object& object) {
    const Handle<MoveLog> self(this);
    if (object.m_moveLog == self) return;
    object.m_moveLog = self;
    object.m_moveLogged =
        false;  // a mark left by another log, gone or not, counts for nothing here
}

void MoveLog::take(std::vector<Handle<Object>>& into) {
    into.clear();
    into.swap(m_moved);
    for (const auto& h : into) {
        if (Object* o = h.get()) o->m_moveLogged = false;
    }
}

}  // namespace bl
