#pragma once

#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// Drives an object's animation through named parameters: booleans that hold a value, and
// triggers that fire once. The values are plain data here, so tests can read what the game set.
class Animator : public Component {
public:
    std::map<std::string, bool> bools;
    std::map<std::string, int> triggers;  // how often each trigger fired

    void setBool(const std::string& name, bool value) { bools[name] = value; }
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name) { ++triggers[name]; }
    int triggerCount(const std::string& name) const;

    static void describe(Table<Animator>& t) {
        t.field("bools", &Animator::bools).field("triggers", &Animator::triggers);
    }
};

}  // namespace bl
