#pragma once

#include <vector>

#include "modes/ModeManager.h"

namespace busline {

// The city-mode manager: hands over through the engine-start button, runs the AI traffic from
// the start, logs the level's start and switches a few level-specific objects. One lives for
// exactly one level attempt.
class GameManager : public ModeManager {
public:
    static bl::Handle<GameManager> instance;

    bl::ObjectHandle bgMusic;
    bl::ObjectHandle vehicleCam;
    std::vector<LevelInfo> cityModeLevelInfo;
    std::vector<bl::ObjectHandle> showObjects;
    std::vector<bl::ObjectHandle> skipObject;

    // Opening times of the city levels, by level index, in game seconds.
    static constexpr float openingSeconds[12] = {45, 13.3f, 14.5f, 18, 22.5f, 20,
                                                 20, 18,    14.5f, 20, 13.6f, 14};

    GameManager();

    void EngineStartBtn() { startEngineSequence(); }
    void SetCamera();

    static void describe(bl::Table<GameManager>& t);

private:
    bool registerInstance() override;
    const std::vector<LevelInfo>& levels() const override { return cityModeLevelInfo; }
    std::optional<float> openingTime(int level) const override {
        return fromTable(openingSeconds, level);
    }
    void openingStaged() override;
    void openingWaitBegins() override;
    void openingWaitEnded() override;
    void skipObjects() override;
    void engineStarted() override { SetCamera(); }

    void showObject(size_t index, bool active);
};

}  // namespace busline
