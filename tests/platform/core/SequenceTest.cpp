/*
 * Drives coroutine sequences and delayed calls frame by frame, and checks when their steps run as
 * time is scaled and as components are stopped, switched off or destroyed. Starting a sequence
 * runs it at once to its first co_await; the engine's frames then resume it as its waits fall due.
 * The fixture's component appends to a list, which gives the order of the steps and, by when a
 * test reads it, their timing. Tests that need several components or engines bring small
 * components of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace bl {
namespace {

// Logs each step of its sequences with the game and real time it ran at.
class Stepper : public Component {
public:
    // Holds only the text passed to note; when a step ran shows from the point at which a test
    // reads the list.
    std::vector<std::string> steps;

    Sequence gameWaits() {
        note("start");
        co_await seconds(1);
        note("after 1 game s");
        co_await seconds(2);
        note("after 3 game s");
    }
    Sequence realWaits() {
        co_await realSeconds(1);
        note("after 1 real s");
    }
    Sequence frames() {
        for (int i = 0; i < 3; ++i) {
            co_await nextFrame();
            note("frame");
        }
    }
    Sequence inner() {
        note("inner start");
        co_await seconds(1);
        note("inner end");
    }
    Sequence outer() {
        // Awaited, not started: inner runs as part of this run, which goes on only once inner has
        // reached its end.
        co_await inner();
        note("outer after inner");
    }
    Sequence waitsFor(double seconds) {
        // The parameter hides the function of the same name, so the call has to name the
        // namespace.
        co_await bl::seconds(seconds);
        note("done");
    }
    Sequence hidesItself() {
        note("hiding");
        // This ends the run, but code already executing cannot be cut off in mid-step: it goes on
        // to the next co_await and is not resumed from there.
        object().setActive(false);
        note("still running until it waits");
        co_await nextFrame();
        note("never");
    }
    Sequence throws() {
        // Waits first, so the exception comes out while a frame resumes the run and not inside
        // start.
        co_await nextFrame();
        throw std::runtime_error("boom");
    }

    void note(const std::string& what) { steps.push_back(what); }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Object* o = engine.activeScene().create("stepper");
        stepper = o->add<Stepper>();
        // A frame of no length takes the new component past its first frame without moving the
        // clock.
        engine.runFrame(0);
    }
    void run(double seconds, double frame = 0.1) {
        // The 1e-9 keeps rounding from adding a frame: ten sums of 0.1 come to just under 1, which
        // would otherwise let an eleventh frame through.
        for (double t = 0; t < seconds - 1e-9; t += frame)
            engine.runFrame(frame);
    }

    Engine engine;
    Stepper* stepper = nullptr;
};

TEST_F(SequenceTest, GameWaitsRunOnGameTime) {
    stepper->start(stepper->gameWaits());
    EXPECT_EQ(stepper->steps, std::vector<std::string>{"start"})
        << "runs at once to its first wait";
    run(0.9);
    EXPECT_EQ(stepper->steps.size(), 1u);
    run(0.1);
    EXPECT_EQ(stepper->steps.back(), "after 1 game s");
    run(2.0);
    EXPECT_EQ(stepper->steps.back(), "after 3 game s");
    EXPECT_EQ(stepper->sequenceCount(), 0u);
}

TEST_F(SequenceTest, TimeScaleZeroHoldsGameWaitsButNotRealWaits) {
    stepper->start(stepper->gameWaits());
    stepper->start(stepper->realWaits());
    engine.setTimeScale(0);
    run(5);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"start", "after 1 real s"}));
    engine.setTimeScale(1);
    // Game time stood still for those five real seconds, so the game wait still needs its whole
    // second from here.
    run(1);
    EXPECT_EQ(stepper->steps.back(), "after 1 game s");
}

TEST_F(SequenceTest, HalfTimeScaleDoublesTheRealDuration) {
    stepper->start(stepper->gameWaits());
    engine.setTimeScale(0.5);
    // Nineteen frames of 0.1 s at half scale make 0.95 s of game time; the twentieth brings it to
    // 1 s.
    run(1.9);
    EXPECT_EQ(stepper->steps.size(), 1u);
    run(0.1);
    EXPECT_EQ(stepper->steps.back(), "after 1 game s");
}

TEST_F(SequenceTest, FrameWaitsResumeOncePerFrame) {
    stepper->start(stepper->frames());
    engine.runFrame(0.1);
    EXPECT_EQ(stepper->steps.size(), 1u);
    engine.runFrame(0.1);
    engine.runFrame(0.1);
    // The run ended on the third frame, so this one must add nothing.
    engine.runFrame(0.1);
    EXPECT_EQ(stepper->steps.size(), 3u);
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndFirst) {
    stepper->start(stepper->outer());
    run(1);
    EXPECT_EQ(stepper->steps,
              (std::vector<std::string>{"inner start", "inner end", "outer after inner"}));
}

TEST_F(SequenceTest, DeactivationEndsSequencesAndReactivationDoesNotRestartThem) {
    stepper->start(stepper->gameWaits());
    stepper->start(stepper->outer());
    stepper->object().setActive(false);
    // Both runs were waiting, so they end inside setActive and the count drops without a frame.
    EXPECT_EQ(stepper->sequenceCount(), 0u);
    stepper->object().setActive(true);
    run(4);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"start", "inner start"}));
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, InactiveObjectCannotStartASequence) {
    stepper->object().setActive(false);
    // Refused outright: not even the code before the first wait runs, which would have noted a
    // step.
    stepper->start(stepper->gameWaits());
    EXPECT_TRUE(stepper->steps.empty());
}

TEST_F(SequenceTest, SequenceThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    // There is no wait before the deactivation, so the run is ended from inside its own first
    // step, while start is still on the stack.
    stepper->start(stepper->hidesItself());
    run(1);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"hiding", "still running until it waits"}));
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, StopAllAndDestructionEndSequences) {
    stepper->start(stepper->gameWaits());
    stepper->stopAllSequences();
    run(4);
    EXPECT_EQ(stepper->steps.size(), 1u);

    stepper->start(stepper->outer());
    stepper->object().destroy();
    // The object goes at the end of the first of these frames, long before inner's second is up.
    // The stepper pointer dangles from then on, so only the scheduler is asked.
    run(2);
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, ThrowingSequenceIsLoggedAndStopped) {
    stepper->start(stepper->throws());
    run(0.3);
    EXPECT_TRUE(engine.log().contains("failed and was stopped: boom"));
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, DelayedCallsSurviveDeactivationButNotDestruction) {
    int calls = 0;
    stepper->callAfter(1, [&] { ++calls; });
    stepper->object().setActive(false);
    run(1);
    EXPECT_EQ(calls, 1);

    stepper->callAfter(1, [&] { ++calls; });
    // Adds 100 so that a cancelled call that ran after all could not pass for one of the others in
    // the count.
    DelayedCallId cancelled = stepper->callAfter(1, [&] { calls += 100; });
    stepper->cancelCall(cancelled);
    run(0.5);
    EXPECT_EQ(calls, 1) << "not due yet";
    run(0.5);
    EXPECT_EQ(calls, 2);

    stepper->callAfter(1, [&] { ++calls; });
    stepper->object().destroy();
    run(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(SequenceTest, AWaitEndsOnTheFrameThatReachesItsLengthWithin32BitRounding) {
    // Frame times seldom add up to a wait's exact length, so a wait ends once the remainder is
    // within 32-bit rounding. 2.7f ends on frame 27 although 9.5e-8 s remain, while 2 µs left of
    // 0.1 s takes a second frame.
    struct Case {
        double wait;
        double frame;
        int frames;  // the frame that ends the wait
    } cases[] = {
        {0.1f, 1.0 / 30, 3},  // 0.1f lies 1.5e-9 above 0.1
        {0.1f, 1.0 / 60, 6},
        {0.1f, static_cast<double>(1.0f / 50), 5},  // the frame time a float too
        {2.7f, 0.1, 27},                            // 2.7f lies 9.5e-8 above 2.7
        {0.1, 0.1 - 2e-6, 2},                       // 2 µs short is not there yet
        {1.0, 0.25, 4},
    };
    for (const Case& c : cases) {
        stepper->steps.clear();
        stepper->start(stepper->waitsFor(c.wait));
        int n = 0;
        // The cap turns a wait that never ends into a wrong count instead of a test that hangs.
        while (stepper->steps.empty() && n < 1000) {
            engine.runFrame(c.frame);
            ++n;
        }
        EXPECT_EQ(n, c.frames) << c.wait << " s in frames of " << c.frame << " s";
    }
}

TEST_F(SequenceTest, WaitsDueTogetherResumeInTheOrderTheyWereMade) {
    // Waits of different lengths ending on one frame: the earlier due time goes first, and at
    // an equal due time the wait made first. A wait made while resuming waits for the next pass.
    struct Note : Component {
        std::vector<std::string>* log = nullptr;
        Sequence waitThenNote(double first, double second, std::string name) {
            co_await seconds(first);
            log->push_back(name);
            co_await seconds(second);
            log->push_back(name + " again");
        }
    };
    std::vector<std::string> log;
    auto begin = [&](double first, double second, const char* name) {
        Note* n = engine.activeScene().create(name)->add<Note>();
        n->log = &log;
        n->start(n->waitThenNote(first, second, name));
    };
    // Every time here is a multiple of 0.25, exact in binary, so a and c truly tie at 0.75.
    begin(0.75, 1, "a");  // due at 0.75
    begin(0.5, 0, "b");   // due at 0.5, then again at once: the next frame
    engine.runFrame(0.25);
    begin(0.5, 1, "c");   // made later, due at 0.75 too
    begin(0.25, 1, "d");  // due at 0.5, made after b
    engine.runFrame(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d"}));
    engine.runFrame(0.25);
    // All three resume on the frame that reaches 0.75: b's wait of zero has been due since 0.5 and
    // goes first, then a before c because a's wait was made first.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "b again", "a", "c"}));
    for (int i = 0; i < 3; ++i)
        engine.runFrame(0.25);
    // Three more frames reach 1.5, when d's second wait, made at 0.5, is due. Those of a and c,
    // made at 0.75, run until 1.75.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "b again", "a", "c", "d again"}));
}

TEST_F(SequenceTest, DelayedCallsWaitInGameTime) {
    int calls = 0;
    stepper->callAfter(1, [&] { ++calls; });
    engine.setTimeScale(0);
    run(3);
    EXPECT_EQ(calls, 0);
    engine.setTimeScale(1);
    run(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, AStoppedRunsWaitNeverResumesTheRunThatTakesItsPlace) {
    // The second run is made in the first one's freed place, with a wait ending sooner than
    // the first one's: the first one's wait, when its time comes, must not step the second.
    SequenceId first = stepper->start(stepper->waitsFor(0.5));
    stepper->stop(first);
    SequenceId second = stepper->start(stepper->gameWaits());
    // If the place were not reused, the steps below would prove nothing about a wait left over
    // from the first run.
    EXPECT_EQ(second.run, first.run) << "the place is reused";
    // The stopped run's wait would have ended now, while the second run is halfway through its own
    // second. Were the wake-up passed on, its next note would come half a second early.
    run(0.5);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"start"}));
    run(0.5);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"start", "after 1 game s"}));
}

TEST_F(SequenceTest, ARunStoppedWhileItStartsAnotherEndsOnceItWaits) {
    // The outer run's code is on the stack beneath the inner one that stops it: the outer frames
    // stay until the outer step reaches its wait, and nothing of it runs after.
    struct Pair : Component {
        std::vector<std::string> log;
        SequenceId outerId;
        Sequence outer() {
            // Puts the rest off to a frame, by which time the test has stored the id that start
            // returned; inner needs it to stop this run.
            co_await nextFrame();
            log.push_back("outer starts inner");
            // Started, not awaited, so inner is a run of its own and lives on after outer is
            // stopped.
            start(inner());
            log.push_back("outer goes on to its wait");
            co_await seconds(0.1);
            log.push_back("outer after its wait");
        }
        Sequence inner() {
            stop(outerId);
            log.push_back("inner stopped outer");
            co_await seconds(0.1);
            log.push_back("inner after its wait");
        }
    };
    Pair* p = engine.activeScene().create("pair")->add<Pair>();
    engine.runFrame(0);
    p->outerId = p->start(p->outer());
    engine.runFrame(0.1);
    // Outer no longer counts as running, although its last step went on after the stop until it
    // reached its wait.
    EXPECT_FALSE(engine.scheduler().running(p->outerId));
    run(0.3);
    EXPECT_EQ(p->log,
              (std::vector<std::string>{"outer starts inner", "inner stopped outer",
                                        "outer goes on to its wait", "inner after its wait"}));
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST(SequenceAcrossEngines, AStepThatStartsASequenceOfAnotherEngineWaitsOnItsOwn) {
    // The waits a step makes belong to the engine resuming it, also after it has started, from
    // that step, a sequence whose component lives in another engine.
    struct Far : Component {
        int steps = 0;
        Sequence loop() {
            for (;;) {
                co_await seconds(1);
                ++steps;
            }
        }
    };
    struct Near : Component {
        Far* far = nullptr;
        int steps = 0;
        Sequence startsFar() {
            co_await nextFrame();
            far->start(far->loop());
            // Made after far's loop has run to its own first wait inside start. The wait must
            // again go by the near engine, or it would hang on a clock that this part of the test
            // does not step.
            co_await seconds(0.5);
            ++steps;
        }
    };
    Engine nearEngine;
    Engine farEngine;
    Far* far = farEngine.activeScene().create("far")->add<Far>();
    Near* near = nearEngine.activeScene().create("near")->add<Near>();
    near->far = far;
    nearEngine.runFrame(0);
    farEngine.runFrame(0);
    near->start(near->startsFar());
    nearEngine.runFrame(0.25);
    // The far loop is already running in its own engine, which has had no further frame: start
    // alone took it to its first wait.
    EXPECT_EQ(farEngine.scheduler().runningCount(), 1u);
    nearEngine.runFrame(0.25);
    nearEngine.runFrame(0.25);
    EXPECT_EQ(near->steps, 1) << "the near step's wait ran on the near engine's clock";
    EXPECT_EQ(far->steps, 0);
    // Four quarters make up the loop's one second; it then waits again, so the count stops at 1.
    for (int i = 0; i < 4; ++i)
        farEngine.runFrame(0.25);
    EXPECT_EQ(far->steps, 1) << "the far sequence's wait ran on the far engine's clock";
}

}  // namespace
}  // namespace bl
