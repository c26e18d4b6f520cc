#pragma once

#include <vector>

#include "platform/core/Handle.h"

namespace bl {

class Object;

// The watched objects whose world transform changed since the log was last taken, for a system
// that keeps something placed after them: what never moves then costs it nothing. An object
// is listed once until the log is taken, however often it moves.
class MoveLog final : public Tracked {
public:
    // From now on the object is listed when it or a parent moves. An object has one log.
    void watch(Object& object);
    // The objects listed so far, in the order they first moved; the log starts empty again.
    // The list is handed back by swapping, so neither side allocates once both have grown.
    void take(std::vector<Handle<Object>>& into);

private:
    friend class Object;
    std::vector<Handle<Object>> m_moved;
};

}  // namespace bl
