#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "state/Businfo.h"

namespace bl {
class AudioSource;
class LinkOpener;
class Text;
enum class Link;
}  // namespace bl

namespace busline {

// The main menu: moves between its panels, runs the garage (browse, buy, select), shows the
// coin balance, sets the control scheme and the volumes, and opens the outbound links.
class Main_Menu : public bl::Component {
public:
    static bl::Handle<Main_Menu> instance;

    std::vector<bl::Handle<bl::Text>> coinsTexts;
    bl::ObjectHandle Canvase;
    bl::ObjectHandle Button;
    bl::ObjectHandle Steering;
    bl::ObjectHandle Tilt;
    bl::ObjectHandle notification;
    bl::ObjectHandle selectbtn;
    bl::ObjectHandle buybtn;
    bl::ObjectHandle adBtn;
    bl::ObjectHandle loading;
    bl::ObjectHandle menuPanel;
    bl::ObjectHandle exitPanel;
    bl::ObjectHandle garagePanel;
    bl::ObjectHandle settingPanel;
    bl::ObjectHandle modePanel;
    bl::ObjectHandle levelCity;
    bl::ObjectHandle levelPark;
    bl::ObjectHandle levelOffroad;
    bl::ObjectHandle plusPanel;
    bl::ObjectHandle achievementPanel;
    bl::ObjectHandle loadingOpenMode;
    bl::Handle<bl::AudioSource> BG_Music;
    std::vector<Businfo> BusData;
    bl::Handle<bl::Text> priceText;
    int busindex = 0;

    // Registers the menu, keeps the screen awake, takes the menu's own music, shows the top
    // banner.
    void onCreate() override;
    // Before the first frame: time runs, the canvas is shown, the coin labels are filled.
    void onFirstFrame() override;

    // Garage.
    void ButtonStart();
    void ChangePlayerButton(int direction);
    void IsBusLocked();
    void BuyBtn();
    void LoadRewardedAd();
    void SelectBtn();
    void AssignCoins();

    // Navigation between the panels.
    void Mode_Back_Button();
    void City();
    void ParkingMode();
    void OffRoadMode();
    void City_Back();
    void OpenMode();
    void Exit_Button();
    void No();
    void Yes();
    void Setting_Button();
    void Setting_Back_Button();
    void PlusCoinPanel();
    void ClosePluse();
    void AchivePanel();
    void CloseAchivePanel();

    // Settings: the control scheme, and the volumes from the sliders' values.
    void Button_B();
    void Tilt_B();
    void Steering_B();
    void ChangeVolume(float value);
    void ChangeSoundVolume(float value);

    // Rewarded videos: coins and level skips.
    void WatchAdGetCoin();
    void AddCoin();
    void SkipLevel();
    void LevelNext();
    void SkipLevelParking();
    void LevelNextPark();
    void SkipLevelOffRoad();
    void LevelNextOffRoad();

    // Outbound links.
    void RateUs();
    void MoreGame();
    void PrivacyLink();
    void OtherTitle1();
    void OtherTitle2();

    // Selection: the loading overlay for 3 seconds, then the mode choice.
    bl::Sequence LoadNewOne();

    static void describe(bl::Table<Main_Menu>& t);

private:
    void SetControl(const bl::ObjectHandle& btn, const bl::ObjectHandle& steer,
                    const bl::ObjectHandle& tilt, int mode);
    Businfo* busOnDisplay();
    bl::LinkOpener& links();
    void openLink(bl::Link link);

    void TopAd();
    void BottomLeftAd();
    void CloseBottomLeftAd();
    void InterstitialAd();

    bl::SequenceId pendingSelection;  // the selection's loading wait, while it runs
};

}  // namespace busline
