/*
 * Builds small scenes, attaches a HUD line beside a bl::Text, runs frames and reads the text back.
 * The instruction line is driven by switching its object on, first inside a city level and then in
 * a scene without one. The reverse line follows a simulated bus chosen through
 * CommonInfo::currentPlayer, which outlives a test, so it is set before the first run and put back
 * to 0 at the end.
 */
#include <gtest/gtest.h>

#include "hud/InstructionText.h"
#include "hud/ReverseLabel.h"
#include "platform/vehicle/BusScene.h"
#include "startup/GameClasses.h"
#include "support/ModeLevel.h"

namespace busline {
namespace {

using testing::CityLevel;

// The engine-start prompt carries the instruction of whichever level is played, read each time
// the prompt comes up.
TEST(InstructionText, ShowsThePlayedLevelsInstructionWhenItComesUp) {
    for (int played : {1, 3}) {
        CityLevel l(played);
        // Each entry carries its own index, so an instruction taken from the wrong level shows up:
        // with 3 played, only "Level 3 brief" passes.
        for (size_t i = 0; i < l.city->cityModeLevelInfo.size(); ++i)
            l.city->cityModeLevelInfo[i].instruction = "Level " + std::to_string(i) + " brief";
        bl::Object* prompt = l.s->create("Prompt", l.hud);
        // Off before the component is attached, so that starting the level does not show the
        // prompt too early.
        prompt->setActive(false);
        auto* line = bl::Registry::attach<InstructionText>(*prompt);
        line->label = bl::Registry::attach<bl::Text>(*prompt);
        l.start();
        EXPECT_EQ(line->label->text, "") << "not shown yet";
        prompt->setActive(true);
        EXPECT_EQ(line->label->text, "Level " + std::to_string(played) + " brief");
    }
}

TEST(InstructionText, LeavesTheLabelAloneWithoutALevel) {
    bl::Engine engine;
    registerGameClasses(engine.addSystem(std::make_unique<bl::Registry>()));
    bl::Object* prompt = engine.activeScene().create("Prompt");
    auto* line = bl::Registry::attach<InstructionText>(*prompt);
    line->label = bl::Registry::attach<bl::Text>(*prompt);
    line->label->text = "as the scene gives it";
    engine.runFrame(0);
    prompt->setActive(false);
    prompt->setActive(true);
    EXPECT_EQ(line->label->text, "as the scene gives it");
}

// The speed line has no sign; the reverse line says which way the bus is going.
TEST(ReverseLabel, SaysReverseOnlyWhileTheBusGoesBackwards) {
    bl::testing::BusScene scene;
    registerGameClasses(scene.engine.addSystem(std::make_unique<bl::Registry>()));
    bl::Object* hud = scene.engine.activeScene().create("Reverse");
    auto* line = bl::Registry::attach<ReverseLabel>(*hud);
    line->label = bl::Registry::attach<bl::Text>(*hud);
    line->targets.push_back(scene.vehicle);
    CommonInfo::currentPlayer = 0;
    scene.run(1);  // settle on the springs
    EXPECT_EQ(line->label->text, "") << "standing";

    scene.vehicle->StartEngine();
    ASSERT_TRUE(scene.speedUpTo(10));
    scene.run(1.0 / 30);
    EXPECT_EQ(line->label->text, "") << "going forwards";

    // The bus is still rolling forwards here and has to slow through zero first, hence the wait of
    // up to 30 s.
    scene.vehicle->setInput(-1, 0, 0, 0);
    ASSERT_GE(scene.runUntil([&] { return scene.vehicle->forwardSpeed() < -1; }, 30), 0);
    scene.run(1.0 / 30);
    EXPECT_EQ(line->label->text, "Reverse");

    // The bus still goes backwards, so the text has to be cleared, not merely left alone.
    CommonInfo::currentPlayer = 1;  // a garage slot the list does not have
    scene.run(1.0 / 30);
    EXPECT_EQ(line->label->text, "");
    CommonInfo::currentPlayer = 0;
}

}  // namespace
}  // namespace busline
