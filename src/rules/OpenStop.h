#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace busline {

// A paying stop of the open world: the bus that drives in is parked at the stop's marker, the
// stop's cut-scene plays with the manager's window shown, 3500 coins are paid when it ends and
// the stop stays closed for a minute. Every other visit of the run, over all stops, first
// shows a notice and then an interstitial.
class OpenStop : public bl::Component {
public:
    bl::ObjectHandle cutScene;
    bl::ObjectHandle positionPlayer;
    float sceneTime = 0;
    bl::ObjectHandle adLoad;

    // Visits begun at any stop since the game started; never reset, not saved.
    static int _globalTriggerCount;

    static constexpr float heldDrag = 80;
    static constexpr int visitCoins = 3500;
    static constexpr double noticeSeconds = 2;
    static constexpr double cooldownSeconds = 60;

    std::string setSceneTime(float seconds);
    // From a visit's beginning until its cooldown has ended.
    bool processing() const { return isProcessing; }

    void onTriggerEntered(bl::Object& other) override;

    static void describe(bl::Table<OpenStop>& t);

private:
    bl::Sequence HandleAd();
    bl::Sequence HandleScene();
    void InterAd();
    void setColliderEnabled(bool enabled);

    bool isProcessing = false;
};

}  // namespace busline
