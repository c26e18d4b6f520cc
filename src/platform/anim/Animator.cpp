/*
 * Reads parameters without inserting them: a boolean never set is false, a trigger never fired
 * counts 0.
 */
#include "platform/anim/Animator.h"

namespace bl {

bool Animator::getBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

int Animator::triggerCount(const std::string& name) const {
    auto it = triggers.find(name);
    return it == triggers.end() ? 0 : it->second;
}

}  // namespace bl
