/*
 * Hands argument lists to CommandLine::parse and checks what comes back, which holds the options
 * and an error text side by side. An empty error is what makes the options worth reading, so the
 * larger tests assert on it first. Bad input is checked by table, one argument list against a
 * fragment of the expected message. The usage text and the manual page are compared with the
 * parser's own flag and exit code tables, so a flag added there has to appear in both.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/headless/CommandLine.h"

namespace busline {
namespace {

TEST(CommandLineTest, FlagsFillTheOptions) {
    // The frame time is joined to its flag with '=' while the other values follow as separate
    // arguments, so one parse covers both spellings. --headless has to be present because --script
    // is refused without it.
    auto parsed =
        CommandLine::parse({"--headless", "--save", ":memory:", "--scene", "MainMenu", "--script",
                            "tests/x.scn", "--frame-time=0.5", "--content", "/tmp/c"});
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.save, ":memory:");
    EXPECT_EQ(o.scene.name, "MainMenu");
    // MainMenu is kept as a name and sets no index; digits go to the index instead, as "--scene 3"
    // does in the next test.
    EXPECT_FALSE(o.scene.index);
    EXPECT_EQ(o.script, "tests/x.scn");
    EXPECT_DOUBLE_EQ(o.frameTime, 0.5);
    EXPECT_EQ(o.content, "/tmp/c");
}

TEST(CommandLineTest, DefaultsStartAtBuildIndexZeroOnTheSaveFile) {
    auto parsed = CommandLine::parse({});
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.save) << "the player's save file";
    EXPECT_EQ(o.scene.index, 0);
    // 1/30 has no exact binary form, so the comparison allows a difference of a few last places.
    EXPECT_DOUBLE_EQ(o.frameTime, 1.0 / 30);
    EXPECT_TRUE(o.content.empty()) << "the game looks for its content";
    EXPECT_EQ(CommandLine::parse({"--scene", "3"}).options.scene.index, 3);
}

TEST(CommandLineTest, NoInternetLockIsShortForTheSettingThatTurnsTheLockOff) {
    auto parsed = CommandLine::parse({"--set", "ads.fillRate=0", "--no-internet-lock"});
    ASSERT_EQ(parsed.error, "");
    // Entries keep their order on the command line: the one given with --set stays ahead of the
    // one the short flag appends to the same list.
    EXPECT_EQ(parsed.options.settings,
              (std::vector<std::string>{"ads.fillRate=0", "internetLock.enabled=false"}));
    EXPECT_EQ(CommandLine::parse({"--no-internet-lock=yes"}).error,
              "--no-internet-lock takes no value");
}

TEST(CommandLineTest, BadCommandLinesSayWhatIsWrong) {
    // A missing value and an empty one ("--save" and "--save=") give the same message. For the
    // frame time, "inf" reads as a number but is out of range and "fast" is no number, and both
    // are refused by quoting the value. Two rows with the same arguments check two parts of one
    // message.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--fast"}, "unknown flag '--fast'"},
        {{"level3"}, "unexpected argument 'level3'"},
        {{"--headless", "--save"}, "--save needs a value"},
        {{"--headless", "--save="}, "--save needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--script", "a.scn"}, "--script needs --headless"},
        {{"--frame-time", "0"},
         "--frame-time takes the seconds of one frame, above 0 and at most 1"},
        {{"--frame-time", "1.5"}, "not '1.5'"},
        {{"--frame-time", "-0.1"}, "not '-0.1'"},
        {{"--frame-time", "fast"}, "not 'fast'"},
        {{"--frame-time", "inf"}, "not 'inf'"},
        {{"--headless", "--autoplay", "rally", "0"}, "--autoplay knows the modes"},
        {{"--headless", "--autoplay", "rally", "0"}, "not 'rally'"},
        {{"--headless", "--autoplay", "scripted"}, "as in --autoplay scripted 0"},
        {{"--headless", "--autoplay", "scripted", "-1"}, "not '-1'"},
        {{"--scene", "-1"}, "build indices start at 0, not '-1'"},
    };
    // Each row needs at least one argument, since args[0] labels a failure, and a non-empty
    // fragment, since an empty one is found in any text. A line that is wrongly accepted gives an
    // empty error, in which no fragment is found.
    for (const auto& c : cases) {
        std::string error = CommandLine::parse(c.args).error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.args[0] << ": " << error;
    }
    EXPECT_EQ(CommandLine::parse({"--frame-time", "1"}).error, "") << "one second is allowed";
}

TEST(CommandLineTest, AutoplayTakesAModeAndALevel) {
    struct Case {
        std::vector<std::string> args;
        const char* mode;
        int level;
    } cases[] = {
        {{"--headless", "--autoplay", "city", "11"}, "city", 11},
        {{"--headless", "--autoplay", "scripted", "1"}, "scripted", 1},
        {{"--headless", "--autoplay", "menu"}, "menu", 0},
        {{"--headless", "--autoplay", "openworld"}, "openworld", 0},
    };
    for (const auto& c : cases) {
        auto parsed = CommandLine::parse(c.args);
        ASSERT_EQ(parsed.error, "") << c.mode;
        // Has to stop the test when unset, because the next lines dereference it.
        ASSERT_TRUE(parsed.options.autoplay);
        EXPECT_EQ(parsed.options.autoplay->mode, c.mode);
        // Modes that take no level, menu and openworld, report level 0.
        EXPECT_EQ(parsed.options.autoplay->level, c.level);
    }
}

// Each line of the option table is a flag the parser takes, with the value it names, and the
// usage and the manual page show it; every autoplay mode the parser takes has a line.
TEST(CommandLineTest, UsageAndManualPageListEveryOption) {
    const std::string usage = CommandLine::usage();
    const std::string manual = CommandLine::manualPage();
    // Escapes each hyphen as the manual page does: "--set" becomes "\-\-set". After the insert the
    // hyphen sits one place further on, so the search moves by 2; moving by 1 would find the same
    // hyphen again without end.
    auto roff = [](std::string text) {
        for (size_t at = 0; (at = text.find('-', at)) != std::string::npos; at += 2) {
            text.insert(at, "\\");
        }
        return text;
    };
    std::vector<std::string> autoplayModes;
    for (const CommandLine::Flag& f : CommandLine::flags()) {
        const std::string name(f.name);
        const std::string value(f.value);
        std::vector<std::string> args{"--headless", name};
        if (name == "--autoplay") {
            // Without a space find gives npos, and substr then takes the whole value as the mode.
            // A second word means the mode wants a level, so a 0 is passed along.
            const std::string mode = value.substr(0, value.find(' '));
            autoplayModes.push_back(mode);
            args.push_back(mode);
            if (value.find(' ') != std::string::npos) args.push_back("0");
        } else if (!value.empty()) {
            args.push_back("x");
        }
        // "x" is no valid value for some flags, such as --frame-time, so an error is allowed here.
        // Only the three messages that would show the table and the parser disagreeing are ruled
        // out.
        const std::string error = CommandLine::parse(args).error;
        EXPECT_EQ(error.find("unknown flag"), std::string::npos) << name << ": " << error;
        EXPECT_EQ(error.find("takes no value"), std::string::npos) << name << ": " << error;
        EXPECT_EQ(error.find("needs a value"), std::string::npos) << name << ": " << error;
        const std::string spelled = value.empty() ? name : name + " " + value;
        EXPECT_NE(usage.find("  " + spelled), std::string::npos) << spelled;
        EXPECT_NE(manual.find(".B " + roff(name)), std::string::npos) << name;
        // Only the first 30 characters of the help are compared; a shorter help is compared whole.
        EXPECT_NE(manual.find(roff(std::string(f.help.substr(0, 30)))), std::string::npos) << name;
    }
    // The loop above proves only that listed modes are known to the parser. A mode dropped from
    // the table would go unnoticed without this fixed list.
    for (const char* mode :
         {"city", "parking", "offroad", "scripted", "openworld", "menu", "startup"}) {
        EXPECT_NE(std::ranges::find(autoplayModes, mode), autoplayModes.end()) << mode;
    }
    for (const CommandLine::ExitCode& e : CommandLine::exitCodes()) {
        // The spaces on both sides keep a code of 1 from matching inside a longer number.
        EXPECT_NE(usage.find("  " + std::to_string(e.code) + "  "), std::string::npos) << e.code;
        EXPECT_NE(manual.find(".B " + std::to_string(e.code)), std::string::npos) << e.code;
    }
    EXPECT_EQ(CommandLine::parse({"--flyover"}).error, "unknown flag '--flyover'");
}

TEST(CommandLineTest, HelpAndVersionNeedNothingElse) {
    // "--script a" alone would be refused for lack of --headless, but not beside --version. The
    // first list spells out its type because the loop deduces the element type from it; bare
    // braces give nothing to deduce from.
    for (std::vector<std::string> args : {std::vector<std::string>{"--version", "--script", "a"},
                                          {"--help", "--autoplay", "city", "0"},
                                          {"-h"}}) {
        auto parsed = CommandLine::parse(args);
        EXPECT_EQ(parsed.error, "") << args[0];
        EXPECT_TRUE(parsed.options.help || parsed.options.version) << args[0];
    }
    EXPECT_EQ(CommandLine::parse({"--version=2"}).error, "--version takes no value");
}

}  // namespace
}  // namespace busline
