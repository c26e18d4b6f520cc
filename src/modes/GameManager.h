#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "state/LevelInfo.h"
#include "state/Modes.h"

namespace bl {
class Camera;
}

namespace busline {

// The city-mode manager: builds the chosen level, places the chosen bus, plays the opening
// cut-scene for the level's fixed time and hands over to the player through the engine-start
// button. One lives for exactly one level attempt.
class GameManager : public bl::Component {
public:
    static bl::Handle<GameManager> instance;

    bool isTesting = false;
    int levelIndex = 0;
    int playerIndex = 0;
    bl::ObjectHandle bgMusic;
    bl::ObjectHandle player;
    bl::ObjectHandle vehicleCam;
    bl::ObjectHandle trafficManager;
    bl::ObjectHandle trafficSpawn;
    std::vector<bl::ObjectHandle> players;
    bl::Handle<bl::Camera> mainCam;
    Modes selectedMode = Modes::CityMode;
    int selectedLevel = 0;
    Modes mode = Modes::CityMode;
    std::vector<LevelInfo> cityModeLevelInfo;
    std::vector<bl::ObjectHandle> showObjects;
    std::vector<bl::ObjectHandle> skipObject;

    // Opening times of the city levels, by level index, in game seconds.
    static constexpr float openingSeconds[12] = {45, 13.3f, 14.5f, 18, 22.5f, 20,
                                                 20, 18,    14.5f, 20, 13.6f, 14};

    void Skip();
    void EngineStartBtn();
    void GateAnimation(bool isOpening);
    void StartVehicle();
    void SetCamera();

    void onCreate() override;
    void onFirstFrame() override;

    static void describe(bl::Table<GameManager>& t);

private:
    void LoadEnvironment();
    void AssignGameSettings();
    void TopBigAd();
    bl::Sequence Opening();
    bl::Sequence EnginePanel();
    const LevelInfo* record() const;
    void showObject(size_t index, bool active);

    int selectedPlayer = 0;
    bool isSkip = false;
};

}  // namespace busline
