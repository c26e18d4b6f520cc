/*
 * Shows a caption, moves the clock by hand and compares the visible text, the continue button and
 * the number of completions at chosen moments. Typing goes in steps of 0.1 s of game time, with
 * the cursor behind the text; completion then fires once and the cursor blinks every half second
 * of real time. The tests call show() first, which wires the scene and runs the first frame, and
 * then runTo() or single frames. Touch and key presses take the short way to completion.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/TypewriterEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "startup/GameClasses.h"

namespace busline {
namespace {

// A label with a typewriter, shown by the test. Its completion event plays the "Done" sound,
// so the sound's play count says how often the event fired.
class TypewriterTest : public ::testing::Test {
protected:
    void SetUp() override { registerGameClasses(registry); }

    // With withLabel false the object gets no bl::Text and the label pointer stays null, so such a
    // test must not read it.
    void show(const std::string& text, bool withLabel = true) {
        bl::Scene& s = engine.activeScene();
        done = bl::Registry::attach<bl::AudioSource>(*s.create("Done"));
        button = s.create("Continue");
        o = s.create("Caption");
        // The caption stays off until text, button and completion event are in place, because the
        // typewriter begins its work once it is shown.
        o->setActive(false);
        if (withLabel) {
            label = bl::Registry::attach<bl::Text>(*o);
            label->text = text;
        }
        typewriter = bl::Registry::attach<TypewriterEffect>(*o);
        typewriter->continueButton = button;
        bl::ClickBinding fire;
        fire.target = done;
        fire.operation = "Play";
        typewriter->onTextComplete.push_back(fire);
        o->setActive(true);
        engine.runFrame(0);  // the first frame: typing starts at game time 0
    }
    // Runs to a moment of the clock in small frames.
    void runTo(double seconds) {
        // Measured on real time, so the loop still ends at time scale 0. The last frame is cut
        // short to land on the moment itself, and the small tolerance keeps rounding in the summed
        // frames from adding one more tiny frame.
        while (engine.clock().realTime < seconds - 1e-9) {
            const double left = seconds - engine.clock().realTime;
            engine.runFrame(left < 0.01 ? left : 0.01);
        }
    }
    int completions() const { return done->playCount(); }

    bl::Engine engine;
    // Created after the engine it is added to, so the order of these members matters.
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    bl::Input& input = bl::Input::of(engine);
    bl::Object* o = nullptr;
    bl::Object* button = nullptr;
    bl::Text* label = nullptr;
    TypewriterEffect* typewriter = nullptr;
    bl::AudioSource* done = nullptr;
};

// One row of a timetable: the clock time, the text then visible and the completions so far. The
// times lie between two changes, never on one, so rounding in the clock cannot decide a result.
struct Step {
    double at;
    const char* text;
    int completions;
};

TEST_F(TypewriterTest, GoIsTypedBehindTheCursorThenBlinks) {
    show("Go");
    EXPECT_FALSE(button->activeSelf()) << "hidden while typing";
    // The letters appear at 0 and 0.1 s, the whole text takes the step from 0.2 s, and completion
    // comes at 0.3 s with the cursor on. The blink turns it off at 0.8 s and on again at 1.3 s.
    const Step steps[] = {
        {0.05, "G_", 0},  {0.15, "Go_", 0}, {0.25, "Go_", 0}, {0.35, "Go_", 1},
        {0.75, "Go_", 1}, {0.85, "Go", 1},  {1.25, "Go", 1},  {1.35, "Go_", 1},
    };
    for (const Step& s : steps) {
        runTo(s.at);
        EXPECT_EQ(label->text, s.text) << "at " << s.at;
        EXPECT_EQ(completions(), s.completions) << "at " << s.at;
    }
    EXPECT_TRUE(button->activeSelf());
}

// The front end hands over frame times at the display's rate, often as 32-bit floats: a 0.1 s
// step must still last exactly a tenth of a second's frames.
struct FrameRate {
    int fps;
    bool asFloat;  // the frame time rounded to a 32-bit float first
};

// Lets GoogleTest name the rate in a failure message.
std::ostream& operator<<(std::ostream& out, const FrameRate& r) {
    return out << r.fps << " fps" << (r.asFloat ? " (float frame time)" : "");
}

class TypewriterAtFrameRate : public TypewriterTest,
                              public ::testing::WithParamInterface<FrameRate> {};

TEST_P(TypewriterAtFrameRate, EachStepLastsATenthOfASecond) {
    const FrameRate rate = GetParam();
    const double frame =
        rate.asFloat ? static_cast<double>(1.0f / static_cast<float>(rate.fps)) : 1.0 / rate.fps;
    // Exact only for rates that divide by ten: 30, 50 and 60 give 3, 5 and 6 frames.
    const int perStep = rate.fps / 10;
    show("Go");
    ASSERT_EQ(label->text, "G_");
    // "Go" takes three steps: "G", "Go", then the whole text; the frame that ends a step shows
    // the next one.
    for (int n = 1; n <= 3 * perStep; ++n) {
        engine.runFrame(frame);
        // Whole-number division, so at 30 fps frames 1 and 2 are step 0, frame 3 begins step 1 and
        // frame 9 completes. A step that lasted one frame too long or too short would fail on that
        // frame.
        const int step = n / perStep;
        EXPECT_EQ(label->text, step == 0 ? "G_" : "Go_") << "frame " << n;
        EXPECT_EQ(completions(), step >= 3 ? 1 : 0) << "frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(CommonRates, TypewriterAtFrameRate,
                         ::testing::Values(FrameRate{30, false}, FrameRate{50, false},
                                           FrameRate{60, false}, FrameRate{30, true},
                                           FrameRate{50, true}, FrameRate{60, true}));

TEST_F(TypewriterTest, AnEmptyLabelShowsTheCursorAloneThenBlinksIt) {
    show("");
    // With no letters only the whole-text step remains, so completion comes at 0.1 s and the blink
    // changes at 0.6 and 1.1 s.
    const Step steps[] = {{0.05, "_", 0}, {0.15, "_", 1}, {0.65, "", 1}, {1.15, "_", 1}};
    for (const Step& s : steps) {
        runTo(s.at);
        EXPECT_EQ(label->text, s.text) << "at " << s.at;
        EXPECT_EQ(completions(), s.completions) << "at " << s.at;
    }
}

TEST_F(TypewriterTest, TypingStopsWhilePausedButTheCursorBlinksOnRealTime) {
    show("Bus");
    runTo(0.15);
    ASSERT_EQ(label->text, "Bu_");
    // Game time stops at 0.15 s while real time runs on to 2 s.
    engine.setTimeScale(0);
    runTo(2);
    EXPECT_EQ(label->text, "Bu_");
    engine.setTimeScale(1);
    // Completion is due at 0.4 s of game time, which is reached at about 2.25 s on the real clock,
    // so 2.4 s leaves some room.
    runTo(2.4);  // the last two steps
    EXPECT_EQ(completions(), 1);
    engine.setTimeScale(0);
    runTo(2.6);
    const std::string first = label->text;
    // Exactly one blink change falls into this half second. Readings a full second apart would
    // show the same text again.
    runTo(3.1);
    EXPECT_NE(label->text, first) << "the blink goes on at time scale 0";
}

TEST_F(TypewriterTest, AFingerOnTheScreenSkipsAtTheFirstStep) {
    // The finger is down before the caption appears, so the first frame already finds it.
    input.touchDown({100, 100});
    show("Welcome aboard");
    // A starts-with check, which leaves open whether the cursor is shown behind the text.
    EXPECT_EQ(label->text.rfind("Welcome aboard", 0), 0u) << label->text;
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(button->activeSelf());
    runTo(3);
    EXPECT_EQ(completions(), 1);
}

TEST_F(TypewriterTest, AKeyPressSkipsOnceAndChangesNothingAfterwards) {
    show("Next stop");
    runTo(0.25);
    ASSERT_EQ(label->text, "Nex_");
    // Pressed and released between two frames, so the press has to be noticed although the key is
    // no longer held.
    input.pressKey("Space");
    input.releaseKey("Space");
    engine.runFrame(0.01);
    EXPECT_EQ(label->text, "Next stop_") << "complete, and the blink starts with the cursor on";
    EXPECT_EQ(completions(), 1);

    input.pressKey("Return");
    runTo(5);
    EXPECT_EQ(completions(), 1) << "completion happens exactly once";
}

TEST_F(TypewriterTest, CharactersAreTypedWholeAndEachStepMakesItsSound) {
    // In UTF-8 the last two characters take two and three bytes, so typing byte by byte would show
    // broken text on the way.
    show("Café…");
    // Set after the first letter was typed, so the sounds belong to the steps at 0.1, 0.2, 0.3 and
    // 0.4 s.
    typewriter->typeSound = "tick";
    runTo(0.25);
    EXPECT_EQ(label->text, "Caf_");
    runTo(0.35);
    EXPECT_EQ(label->text, "Café_");
    runTo(0.45);
    EXPECT_EQ(label->text, "Café…_");
    bl::AudioSource* source = o->get<bl::AudioSource>();
    ASSERT_NE(source, nullptr) << "added when the object had none";
    EXPECT_EQ(source->playCount(), 4) << "one a step from the moment the clip was set";
    EXPECT_EQ(source->clip, "tick");
}

TEST_F(TypewriterTest, WithoutALabelItLogsOnceAndStaysIdle) {
    show("", false);
    runTo(2);
    EXPECT_EQ(engine.log().count("TypewriterEffect requires a Text component."), 1u);
    EXPECT_EQ(completions(), 0);
    EXPECT_TRUE(button->activeSelf()) << "not hidden either";
    EXPECT_EQ(o->get<bl::AudioSource>(), nullptr);
}

}  // namespace
}  // namespace busline
