#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "state/LevelHost.h"
#include "state/LevelInfo.h"
#include "state/Modes.h"

namespace bl {
class Camera;
}

namespace busline {

// What the four mode managers share: creation (the environment, the settings), the opening
// sequence, the skip and the engine-start sequence. Each mode states its differences in a
// `ModeSetup` and in the few hooks below, and keeps its own `instance`, level list and names.
class ModeManager : public LevelHost {
public:
    // What the opening and the skip show at their end.
    enum class HandOver { EngineStartButton, InstructionPanel };

    struct ModeSetup {
        Modes mode;
        const char* environment;         // the resource template instantiated at creation
        const char* missingEnvironment;  // the error logged when that template is absent
        bool listenerVolumeAtCreation;   // creation sets the listener volume to 1
        bool hideBannersAtCreation;
        bool topBannerAtOpening;
        bool interstitialOnSkip;
        bool hideBlackScreenAfterOpening;
        HandOver handOver;
    };

    // Fields every mode has, under the names its table gives them.
    bool isTesting = false;
    int levelIndex = 0;
    int playerIndex = 0;
    bl::ObjectHandle player;
    std::vector<bl::ObjectHandle> players;  // by garage index; a slot may be empty
    bl::Handle<bl::Camera> mainCam;
    Modes selectedMode = Modes::CityMode;
    int selectedLevel = 0;
    Modes mode = Modes::CityMode;
    bl::ObjectHandle trafficManager;
    bl::ObjectHandle trafficSpawn;

    void Skip();
    void GateAnimation(bool isOpening);

    // Registers the manager (or destroys a duplicate), loads the environment and takes the
    // settings; every other component of the scene may not exist yet.
    void onCreate() override;
    // Starts the opening; every component of the scene exists.
    void onFirstFrame() override;

    Modes levelMode() const override { return m_setup.mode; }
    bl::ObjectHandle levelBus() const override { return player; }
    int playedLevel() const override { return selectedLevel; }
    int levelCount() const override { return static_cast<int>(levels().size()); }
    const LevelInfo* levelRecord() const override;
    void stopTraffic() override;

protected:
    explicit ModeManager(const ModeSetup& setup) : m_setup(setup) {}

    // The mode's own registered instance: false when a live one is there already. Each mode
    // names its `instance` through registerAs.
    virtual bool registerInstance() = 0;
    template <class Manager>
    bool registerAs(bl::Handle<Manager>& registered) {
        if (registered) return false;
        registered = handle<Manager>();
        return true;
    }
    virtual const std::vector<LevelInfo>& levels() const = 0;
    // Game seconds the opening of a level lasts, or none for no wait at all.
    virtual std::optional<float> openingTime(int level) const = 0;

    // Hooks for the steps of a single mode; each runs at the moment its name says.
    // The level and its opening cut-scene are on; the bus is not yet placed.
    virtual void openingStaged() {}
    // The opening's wait is about to begin.
    virtual void openingWaitBegins() {}
    // The opening's wait is over, before the time scale is reset.
    virtual void openingWaitEnded() {}
    // The opening hands over at its end (not after a skip), before the hand-over is shown.
    virtual void openingHandsOver() {}
    // The skip's own objects; the hand-over follows.
    virtual void skipObjects() {}
    // The engine is running and the controls are shown.
    virtual void engineStarted() {}

    // Starts the engine-start sequence; each mode binds it under its own operation name.
    void startEngineSequence();
    void StartVehicle();
    // The opening times of a mode's fixed table: levels past its end do not wait.
    static std::optional<float> fromTable(std::span<const float> table, int level);
    // Deactivates the entry of a per-level list at the level being played.
    void hideForLevel(const std::vector<bl::ObjectHandle>& objects) const;

    int selectedPlayer = 0;
    bool isSkip = false;

private:
    void LoadEnvironment();
    void AssignGameSettings();
    void TopBigAd();
    void IntersicialAd();
    void showHandOver();
    bl::Sequence Opening();
    bl::Sequence EnginePanel();

    ModeSetup m_setup;
    bool m_handedOver = false;
};

}  // namespace busline
