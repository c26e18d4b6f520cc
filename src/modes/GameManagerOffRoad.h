#pragma once

#include <vector>

#include "modes/ModeManager.h"

namespace bl {
class Text;
}

namespace busline {

// The off-road mode manager: the hand-over of the parking manager on the "Terrain"
// environment, fifteen opening times, and no listener or banner reset at creation.
class GameManagerOffRoad : public ModeManager {
public:
    static bl::Handle<GameManagerOffRoad> instance;

    bl::ObjectHandle bgMusic;
    bl::ObjectHandle vehicleCam;
    std::vector<bl::ObjectHandle> showObjects;
    std::vector<bl::ObjectHandle> skipObject;
    bl::ObjectHandle instructionLayer;
    bl::Handle<bl::Text> textOrder;
    std::vector<LevelInfo> offRoadLevelInfo;

    // Opening times of the off-road levels, by level index, in game seconds.
    static constexpr float openingSeconds[15] = {37, 24, 21.5f, 15, 11, 15, 20, 20,
                                                 15, 20, 30,    15, 11, 15, 15};

    GameManagerOffRoad();

    void EngineStart() { startEngineSequence(); }

    static void describe(bl::Table<GameManagerOffRoad>& t);

private:
    bool registerInstance() override;
    const std::vector<LevelInfo>& levels() const override { return offRoadLevelInfo; }
    std::optional<float> openingTime(int level) const override {
        return fromTable(openingSeconds, level);
    }
    void skipObjects() override { hideForLevel(skipObject); }
};

}  // namespace busline
