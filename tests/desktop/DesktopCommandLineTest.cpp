/*
 * Feeds argument lists to CommandLine::parse and checks both halves of its result: the options it
 * filled in and the error text, which is empty on success. The first test covers accepted forms of
 * the flags, and the second pairs bad lists with the message each must give.
 */
#include <gtest/gtest.h>

#include "app/headless/CommandLine.h"

namespace busline {
namespace {

TEST(DesktopCommandLineTest, WindowFlagsFillTheOptions) {
    // A value may follow its flag as the next argument or be joined to it with an equals sign, as
    // in --after=6.5; this one list mixes both forms.
    auto parsed = CommandLine::parse({"--scene", "City", "--windowed", "1280x720", "--autodrive",
                                      "--screenshot", "/tmp/a.png", "--after=6.5"});
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    // Asserted, not just expected, because the next lines dereference windowed, which is empty
    // when the flag is not given.
    ASSERT_TRUE(o.windowed);
    EXPECT_EQ(o.windowed->width, 1280);
    EXPECT_EQ(o.windowed->height, 720);
    EXPECT_TRUE(o.autodrive);
    EXPECT_EQ(o.screenshot, "/tmp/a.png");
    EXPECT_DOUBLE_EQ(o.screenshotAfter, 6.5);
    EXPECT_EQ(CommandLine::parse({"--report-frames", "600"}).options.reportFrames, 600);
    EXPECT_FALSE(CommandLine::parse({}).options.windowed) << "fullscreen by default";
    // Each item between commas is a time in seconds, a colon and a key name, so this text gives
    // two entries, the second being Escape at 8.5.
    auto keys = CommandLine::parse({"--keys", "1:Return,8.5:Escape"}).options.keys;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_DOUBLE_EQ(keys[1].at, 8.5);
    EXPECT_EQ(keys[1].key, "Escape");
    auto capture = CommandLine::parse({"--quit-after", "15", "--sound-marks", "/tmp/m.txt"});
    ASSERT_EQ(capture.error, "");
    EXPECT_EQ(capture.options.quitAfter, 15.0);
    EXPECT_EQ(capture.options.soundMarks, "/tmp/m.txt");
}

TEST(DesktopCommandLineTest, BadWindowFlagsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        // Compared whole with the parser's text, so rewording a message there means changing it
        // here too.
        const char* error;
    } cases[] = {
        {{"--windowed", "1280"},
         "--windowed takes a size from 320x240 to 7680x4320, as in 1280x720, not '1280'"},
        {{"--windowed", "100x100"},
         "--windowed takes a size from 320x240 to 7680x4320, as in 1280x720, not '100x100'"},
        {{"--windowed", "1280x720x3"},
         "--windowed takes a size from 320x240 to 7680x4320, as in 1280x720, not '1280x720x3'"},
        {{"--screenshot", "a.png", "--after", "-1"},
         "--after takes the seconds before the screenshot, from 0 to 3600, not '-1'"},
        {{"--after", "3"}, "--after needs --screenshot"},
        {{"--report-frames", "0"},
         "--report-frames takes a number of frames from 1 to 1000000, not '0'"},
        {{"--autodrive=yes"}, "--autodrive takes no value"},
        {{"--headless", "--autodrive"},
         "--windowed, --screenshot, --report-frames, --autodrive and --keys need the window, "
         "not --headless"},
        {{"--keys", "1:Return,Escape"},
         "--keys takes seconds and key names, as in 1:Return,8.5:Escape, not 'Escape'"},
        {{"--keys", "x:Return"},
         "--keys takes seconds and key names, as in 1:Return,8.5:Escape, not 'x:Return'"},
        {{"--keys", "2:"},
         "--keys takes seconds and key names, as in 1:Return,8.5:Escape, not '2:'"},
        {{"--screenshot", "a.png", "--report-frames", "10"},
         "--screenshot and --report-frames do not go together"},
        {{"--until-complete", "0"},
         "--until-complete takes the game seconds the level may last, above 0 and at most "
         "3600, not '0'"},
        {{"--headless", "--until-complete", "200"},
         "--until-complete needs the window, not --headless"},
        {{"--quit-after", "never"},
         "--quit-after takes the game seconds the run lasts, above 0 and at most 3600, not "
         "'never'"},
        {{"--headless", "--sound-marks", "m.txt"},
         "--quit-after and --sound-marks need the window, not --headless"},
    };
    for (const Case& c : cases) {
        // The failure output names a case by its first argument, so no case may have an empty
        // list.
        EXPECT_EQ(CommandLine::parse(c.args).error, c.error) << c.args.front();
    }
}

}  // namespace
}  // namespace busline
