/*
 * Calls onTriggerEntered() directly, with no frame run, and reads the effect from whether a panel
 * is still active. Finish sets up a tagged bus, an untagged car and one binding that switches the
 * panel off. Tests switch the panel on again between entries to see whether the list ran a second
 * time.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/TriggerEvents.h"

namespace bl {
namespace {

// A finish that switches a panel off through a "SetActive" binding.
struct Finish {
    Finish() {
        engine.setActiveScene(std::make_unique<Scene>(engine, "Road", 1));
        panel = engine.activeScene().create("Panel");
        bus = engine.activeScene().create("Bus");
        bus->setTag("Player");
        car = engine.activeScene().create("Car");
        events = engine.activeScene().create("Finish")->add<TriggerEvents>();
        ClickBinding hide;
        hide.operation = ClickBinding::kSetActive;
        hide.targetObject = panel;
        hide.argument = false;
        events->onEnter.push_back(hide);
    }
    Engine engine;
    Object* panel = nullptr;
    Object* bus = nullptr;
    Object* car = nullptr;
    TriggerEvents* events = nullptr;
};

TEST(TriggerEventsTest, CallsItsListForTheTaggedObjectOnlyAndOnce) {
    Finish f;
    f.events->onTriggerEntered(*f.car);
    EXPECT_TRUE(f.panel->activeSelf());
    // An object without the tag must not use up the one call, or the bus entering next would do
    // nothing.
    EXPECT_FALSE(f.events->fired());
    f.events->onTriggerEntered(*f.bus);
    EXPECT_FALSE(f.panel->activeSelf());
    f.panel->setActive(true);
    f.events->onTriggerEntered(*f.bus);
    EXPECT_TRUE(f.panel->activeSelf());
}

TEST(TriggerEventsTest, EveryEntryCallsItWhenNotOnce) {
    Finish f;
    f.events->once = false;
    f.events->onTriggerEntered(*f.bus);
    f.panel->setActive(true);
    f.events->onTriggerEntered(*f.bus);
    EXPECT_FALSE(f.panel->activeSelf());
}

TEST(TriggerEventsTest, ARefusedCallIsLoggedAndTheRestStillRun) {
    Finish f;
    ClickBinding broken;
    broken.operation = ClickBinding::kSetActive;
    // This binding has no target object, so its call is refused. It goes in front of the working
    // one, so the panel being off afterwards shows that the list went on past the failure.
    f.events->onEnter.insert(f.events->onEnter.begin(), broken);
    f.events->onTriggerEntered(*f.bus);
    EXPECT_TRUE(f.engine.log().contains("could not call SetActive"));
    EXPECT_FALSE(f.panel->activeSelf());
}

}  // namespace
}  // namespace bl
