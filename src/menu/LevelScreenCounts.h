#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/EngineSystem.h"

namespace bl {
class Engine;
}

namespace busline {

// The button counts of the level screens registered in this run, by their progress key. The
// engine keeps them, so a skip paid out inside a level still unlocks within its screen's
// levels after the menu is gone, and a new engine (a new run, a test) starts knowing none.
class LevelScreenCounts : public bl::EngineSystem {
public:
    explicit LevelScreenCounts(bl::Engine&) {}
    static LevelScreenCounts& of(bl::Engine& engine);

    void record(std::string_view progressKey, int buttonCount);
    // 0 for a screen not registered in this run.
    int count(std::string_view progressKey) const;

private:
    std::map<std::string, int, std::less<>> m_counts;
};

}  // namespace busline
