/*
 * Binds text names to types and static values, so that data can refer to what the code defines.
 * The platform's class families go in first, then the game's components, and last the static
 * values. The function keeps nothing itself: the results live in the registry passed in, so it has
 * to run before these names are looked up there. A new component needs both its header included
 * above and an entry below, since `add` takes the class as a template argument.
 */
#include "startup/GameClasses.h"

#include "hud/CoinLabel.h"
#include "hud/CoinSound.h"
#include "hud/DrivingClock.h"
#include "hud/GuideArrow.h"
#include "hud/InstructionText.h"
#include "hud/ReverseLabel.h"
#include "hud/SpeedMeter.h"
#include "hud/TimeManager.h"
#include "hud/TimeTakenLabel.h"
#include "hud/TypewriterEffect.h"
#include "hud/UiManager.h"
#include "menu/Achievement.h"
#include "menu/AchievementManager.h"
#include "menu/ControlsList.h"
#include "menu/FrameCapChoice.h"
#include "menu/LevelManager.h"
#include "menu/LevelManagerOffRoad.h"
#include "menu/LevelManagerParking.h"
#include "menu/LevelSelection.h"
#include "menu/Main_Menu.h"
#include "menu/QualityChoice.h"
#include "menu/VideoButton.h"
#include "menu/WindowChoice.h"
#include "modes/City_Mode_Gameplay.h"
#include "modes/GameManager.h"
#include "modes/GameManagerOffRoad.h"
#include "modes/OpenWorldManager.h"
#include "modes/ParkingManager.h"
#include "platform/audio/AudioClasses.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/traffic/TrafficClasses.h"
#include "platform/ui/UiClasses.h"
#include "platform/vehicle/VehicleClasses.h"
#include "rules/Animationtexture.h"
#include "rules/BackOnRoad.h"
#include "rules/CheckPoint.h"
#include "rules/ExtraTrigger.h"
#include "rules/Fail.h"
#include "rules/FirstPickOffRoad.h"
#include "rules/FollowWay.h"
#include "rules/GateTrigger.h"
#include "rules/GateUpDown.h"
#include "rules/LastStop.h"
#include "rules/OpenStop.h"
#include "rules/PickUpPassenger.h"
#include "rules/PlayerCollision.h"
#include "rules/Player_Script.h"
#include "rules/StopOffRoad.h"
#include "rules/StreetPeopleTrigger.h"
#include "rules/TriggerSelfAnimators.h"
#include "rules/pathFollower.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"
#include "services/AutoQualityManager.h"
#include "services/ConsentManager.h"
#include "services/InternetLock.h"
#include "services/InternetLockSpawn.h"
#include "startup/DailyRewardsScreen.h"
#include "startup/IntegrationDailyRewards.h"
#include "startup/ProfileManager.h"
#include "startup/SmoothLoader.h"
#include "state/CommonInfo.h"
#include "vehicle/AdvancedFuelSystem.h"
#include "vehicle/FuelStop.h"

namespace busline {

void registerGameClasses(bl::Registry& registry) {
    // Each platform module registers its own family, so a class added to one of them needs no
    // entry here.
    bl::registerUiClasses(registry);
    bl::registerAudioClasses(registry);
    bl::registerPhysicsClasses(registry);
    bl::registerVehicleClasses(registry);
    bl::registerTrafficClasses(registry);

    // The template argument is the type and the string the name it is found by. The compiler does
    // not compare the two: a renamed class still builds with its old string, while a changed
    // string breaks data that uses the old name.
    registry.add<GameManager>("GameManager");
    registry.add<ParkingManager>("ParkingManager");
    registry.add<GameManagerOffRoad>("GameManagerOffRoad");
    registry.add<OpenWorldManager>("OpenWorldManager");
    registry.add<UiManager>("UiManager");
    registry.add<TimeManager>("TimeManager");
    registry.add<GuideArrow>("GuideArrow");
    registry.add<TimeTakenLabel>("TimeTakenLabel");
    registry.add<DrivingClock>("DrivingClock");
    registry.add<ReverseLabel>("ReverseLabel");
    registry.add<InstructionText>("InstructionText");
    // The string repeats the class name as it is spelled, underscore included; the same goes for
    // "Main_Menu" and for the small first letter of "pathFollower".
    registry.add<Player_Script>("Player_Script");
    registry.add<PlayerCollision>("PlayerCollision");
    registry.add<FirstPickOffRoad>("FirstPickOffRoad");
    registry.add<StopOffRoad>("StopOffRoad");
    registry.add<ExtraTrigger>("ExtraTrigger");
    registry.add<Fail>("Fail");
    registry.add<PickUpPassenger>("PickUpPassenger");
    registry.add<BackOnRoad>("BackOnRoad");
    registry.add<CheckPoint>("CheckPoint");
    registry.add<StreetPeopleTrigger>("StreetPeopleTrigger");
    registry.add<LastStop>("LastStop");
    registry.add<OpenStop>("OpenStop");
    registry.add<SmoothLoader>("SmoothLoader");
    registry.add<AdvancedFuelSystem>("AdvancedFuelSystem");
    registry.add<FuelStop>("FuelStop");
    registry.add<SpeedMeter>("SpeedMeter");
    registry.add<CoinSound>("CoinSound");
    registry.add<CoinLabel>("CoinLabel");
    registry.add<TypewriterEffect>("TypewriterEffect");
    registry.add<Main_Menu>("Main_Menu");
    registry.add<AchievementManager>("AchievementManager");
    registry.add<Achievement>("Achievement");
    registry.add<LevelManager>("LevelManager");
    registry.add<LevelManagerParking>("LevelManagerParking");
    registry.add<LevelManagerOffRoad>("LevelManagerOffRoad");
    registry.add<LevelSelection>("LevelSelection");
    registry.add<City_Mode_Gameplay>("City_Mode_Gameplay");
    registry.add<GateTrigger>("GateTrigger");
    registry.add<GateUpDown>("GateUpDown");
    registry.add<TriggerSelfAnimators>("TriggerSelfAnimators");
    registry.add<FollowWay>("FollowWay");
    registry.add<pathFollower>("pathFollower");
    registry.add<Animationtexture>("Animationtexture");
    registry.add<AdsManager>("AdsManager");
    registry.add<VideoButton>("VideoButton");
    registry.add<AnalyticsScript>("AnalyticsScript");
    // ConsentManager finds the ad facade through AdsManager::instance, not by its registered name.
    // A start-up scene without a live AdsManager therefore still moves on, without ads.
    registry.add<ConsentManager>("ConsentManager");
    // Needed along with InternetLockSpawn below: scenes hold the spawner, and the overlay comes
    // from the template it instantiates.
    registry.add<InternetLock>("InternetLock");
    registry.add<AutoQualityManager>("AutoQualityManager");
    registry.add<QualityChoice>("QualityChoice");
    registry.add<FrameCapChoice>("FrameCapChoice");
    registry.add<WindowChoice>("WindowChoice");
    registry.add<ControlsList>("ControlsList");
    registry.add<InternetLockSpawn>("InternetLockSpawn");
    registry.add<ProfileManager>("ProfileManager");
    // Both this class and DailyRewardsScreen can credit a claim. Registering both is fine, but a
    // scene that enabled both with `creditClaims` on would pay a prize of 100 as 200.
    registry.add<IntegrationDailyRewards>("IntegrationDailyRewards");
    registry.add<DailyRewardsScreen>("DailyRewardsScreen");

    // The three `current` values are registered together with a setter, so that an assignment by
    // name can go through CommonInfo's own code.
    registry.addStatic("CommonInfo.currentMode", &CommonInfo::currentMode,
                       &CommonInfo::setCurrentMode);
    registry.addStatic("CommonInfo.currentLevel", &CommonInfo::currentLevel,
                       &CommonInfo::setCurrentLevel);
    registry.addStatic("CommonInfo.currentPlayer", &CommonInfo::currentPlayer,
                       &CommonInfo::setCurrentPlayer);
    // No setter is passed for `coins` or for `Level`. The part before the dot names the class that
    // owns the value, here CommonInfo and then LevelSelection.
    registry.addStatic("CommonInfo.coins", &CommonInfo::coins);
    registry.addStatic("LevelSelection.Level", &LevelSelection::Level);
}

}  // namespace busline
