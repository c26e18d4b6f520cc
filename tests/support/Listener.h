#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace bl::testing {

// Writes down every trigger and contact message its object hears.
class Listener : public Component {
public:
    std::vector<std::string> heard;
    void onTriggerEntered(Object& other) override { heard.push_back("entered " + other.name()); }
    void onTriggerLeft(Object& other) override { heard.push_back("left " + other.name()); }
    void onContact(Object& other) override { heard.push_back("contact " + other.name()); }
};

}  // namespace bl::testing
