#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "state/Modes.h"

namespace bl {
class AudioSource;
}

namespace busline {

// The level's flow controller and the hub of its HUD: completes the level, runs the timed-out
// failure, pauses, resumes, restarts, moves on to the next level, skips one against a rewarded
// video and returns to the menu.
class UiManager : public bl::Component {
public:
    static bl::Handle<UiManager> instance;

    bl::ObjectHandle blackScreen;
    bl::ObjectHandle blackAnimation;
    bl::ObjectHandle pauseGame;
    bl::ObjectHandle completeGame;
    bl::ObjectHandle victoryPanel;
    bl::ObjectHandle FailPanel;
    bl::ObjectHandle instruction;
    bl::ObjectHandle vehicleControlsCanvas;
    bl::ObjectHandle engStartBtn;
    bl::ObjectHandle filling_Fuel;
    bl::ObjectHandle loading;
    bl::ObjectHandle skipButton;
    bl::ObjectHandle sadPanel;
    bl::ObjectHandle arrow;
    bl::ObjectHandle steer;
    bl::Handle<bl::AudioSource> Bg_Music;
    bl::Handle<bl::AudioSource> StartingSound;

    void Complete();
    void Home();
    void Next();
    void NextPark();
    void NextOffRoad();
    void SkipLevel();
    void SkipLevelParking();
    void SkipLevelOffRoad();
    void CoinAddFree();
    void Pause();
    void Resume();
    void Restart();
    void OnTimeRunOut();
    void ControlChange();
    // The volume controls take the slider's value.
    void ChangeVolume(float value);
    void MusicBtn(float value);
    void ChangeVolumeSound(float value);
    void Steering();
    void Arrow();

    // The timed-out failure: the sad panel for 3 seconds, then the failure panel, frozen.
    bl::Sequence SadAndFail();
    // A level ends once, won or failed, and whichever end comes first holds. A finish sequence
    // claims the win when the bus reaches the finish (then only `Complete` can follow); a
    // failure claims the failure when it begins (further failure sequences may follow). Each
    // says false when the other end came first.
    bool ClaimWin();
    bool ClaimFailure();
    bool levelEnded() const { return m_end != LevelEnd::Running; }
    bool levelFailed() const { return m_end == LevelEnd::Failed; }

    void onCreate() override;
    void onFirstFrame() override;

    static void describe(bl::Table<UiManager>& t);

private:
    void InitializeTimeManager();
    void LoadScene(int sceneIndex);
    void Advance(int levelCount);
    void Skip(int levelCount);
    bl::Sequence PanelRestart();
    void SetControl(const bl::ObjectHandle& arrowControls, const bl::ObjectHandle& steerControls,
                    int mode);

    void BannerAd();
    void HideAd();
    void IntersitialAd();
    void SkipLevelWatchAd();
    void SkipLevelParkWatchAd();
    void SkipLevelOffRoadAd();
    void FreeCoinAd();

    static int levelCountOf(Modes mode);

    float previousVolume = 0;
    enum class LevelEnd { Running, Won, Completed, Failed };
    bool m_paused = false;
    LevelEnd m_end = LevelEnd::Running;
};

}  // namespace busline
