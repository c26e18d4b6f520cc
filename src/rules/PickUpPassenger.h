#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace busline {

// The passenger pick-up of the first and the twelfth city level: the screen goes black, the bus
// is set at the stop and the pick-up cut-scene plays before driving resumes. Fires once.
class PickUpPassenger : public bl::Component {
public:
    std::vector<bl::ObjectHandle> finishPoint;
    std::vector<bl::ObjectHandle> cutScenePickUp;
    std::vector<bl::ObjectHandle> idle_People;
    std::vector<bl::ObjectHandle> playerPosition;

    // Seconds the pick-up cut-scene plays, per pick-up index.
    static constexpr float cutSceneSeconds[2] = {25.5f, 18};

    void onTriggerEntered(bl::Object& other) override;

    static void describe(bl::Table<PickUpPassenger>& t);

private:
    bl::Sequence HandlePickUp(bl::ObjectHandle player, int index);
};

}  // namespace busline
