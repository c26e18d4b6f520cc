/*
 * Defines what each rewarded video pays out and hands those functions to the ad facade. Bus, coin
 * and fuel rewards are local functions that look up the live menu or fuel system when they run;
 * level unlocks go straight to the level managers.
 */
#include "startup/RewardActions.h"

#include "menu/LevelManager.h"
#include "menu/LevelManagerOffRoad.h"
#include "menu/LevelManagerParking.h"
#include "menu/Main_Menu.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "services/AdsManager.h"
#include "state/SaveRules.h"
#include "vehicle/AdvancedFuelSystem.h"

namespace busline {

namespace {

// The bus on display is unlocked until the menu loads again; nothing is saved.
void giveReward(bl::Engine&) {
    Main_Menu* menu = Main_Menu::instance.get();
    if (!menu) return;
    // The check keeps a selection outside the bus list from being used as an index; the lock
    // display is refreshed either way.
    if (menu->busindex >= 0 && menu->busindex < static_cast<int>(menu->BusData.size()))
        menu->BusData[menu->busindex].isBusLocked = 0;
    menu->IsBusLocked();
}

// The store is credited first, so the coins count even with no menu alive: 500 becomes 1500. The
// menu is told only while it is active.
void coinAdd(bl::Engine& engine) {
    SaveRules::addCoins(engine.store(), SaveRules::coinVideoCoins);
    Main_Menu* menu = Main_Menu::instance.get();
    if (menu && menu->object().activeInHierarchy()) menu->AssignCoins();
}

// Does nothing outside a scene with a fuel system. StartRefueling ignores the call when a refuel
// is running or the tank is full.
void fuelRefill(bl::Engine&) {
    AdvancedFuelSystem* fuel = AdvancedFuelSystem::instance.get();
    if (!fuel) return;
    fuel->StartRefueling();
    fuel->UpdateUI();
}

}  // namespace

void installRewardActions(bl::Engine& engine) {
    using R = AdsManager::Reward;
    AdsManager::setRewardAction(engine, R::GiveReward, &giveReward);
    AdsManager::setRewardAction(engine, R::UnlockLevelCity, &LevelManager::rewardedUnlock);
    AdsManager::setRewardAction(engine, R::CoinAdd, &coinAdd);
    AdsManager::setRewardAction(engine, R::UnlockLevelPark, &LevelManagerParking::rewardedUnlock);
    AdsManager::setRewardAction(engine, R::FuelRefill, &fuelRefill);
    AdsManager::setRewardAction(engine, R::UnlockLevelOffRoad,
                                &LevelManagerOffRoad::rewardedUnlock);
}

}  // namespace busline
