#pragma once

#include <vector>

#include "modes/ModeManager.h"

namespace bl {
class Text;
}

namespace busline {

// The parking-mode manager: hands over to the instruction panel, hides the black screen when
// the opening time is up, and runs no traffic and no level-start event.
class ParkingManager : public ModeManager {
public:
    static bl::Handle<ParkingManager> instance;

    bl::ObjectHandle bgMusic;
    bl::ObjectHandle vehicleCam;
    std::vector<LevelInfo> parkingModeLevelInfo;
    std::vector<bl::ObjectHandle> showObjects;
    std::vector<bl::ObjectHandle> skipObject;
    bl::ObjectHandle instrucationLayer;
    bl::Handle<bl::Text> textOrder;

    // Opening times of the parking levels, by level index, in game seconds.
    static constexpr float openingSeconds[12] = {57,    32, 33.5f, 50, 48, 31,
                                                 33.5f, 30, 40,    25, 30, 35};

    ParkingManager();

    void EngineStartBtn() { startEngineSequence(); }

    static void describe(bl::Table<ParkingManager>& t);

private:
    bool registerInstance() override;
    const std::vector<LevelInfo>& levels() const override { return parkingModeLevelInfo; }
    std::optional<float> openingTime(int level) const override {
        return fromTable(openingSeconds, level);
    }
    void skipObjects() override { hideForLevel(skipObject); }
};

}  // namespace busline
