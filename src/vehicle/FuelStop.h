#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bl {
class Button;
}

namespace busline {

// A fuel station: the bus that drives in is held at the pump and the refill panel asks how to
// pay, with coins or a rewarded video. Either choice refuels through the fuel system, plays
// the refuelling scene, gives the bus back and closes the station for a minute.
class FuelStop : public bl::Component {
public:
    bl::ObjectHandle fuelScene;
    bl::ObjectHandle refilPanel;
    bl::ObjectHandle positionPlayer;
    float sceneTime = 0;
    bl::Handle<bl::Button> coinRefil;
    bl::Handle<bl::Button> adRefil;

    static constexpr float heldDrag = 80;
    static constexpr double cooldownSeconds = 60;

    void CashRefillFuel();
    void RefillOnAd();

    std::string setSceneTime(float seconds);

    void onTriggerEntered(bl::Object& other) override;

    static void describe(bl::Table<FuelStop>& t);

private:
    bl::Sequence CoinRefill();
    bl::Sequence AdRefillFuel();
    // The refuelling scene for its time, with the panel's choices put away.
    bl::Sequence PlayFuelScene();
    void showChoices(bool shown);
    void handBack();
    void setColliderEnabled(bool enabled);
};

}  // namespace busline
