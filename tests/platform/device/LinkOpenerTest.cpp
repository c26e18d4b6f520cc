/*
 * Tests that LinkOpener hands on only https addresses taken from its settings file. The fixture
 * writes settings to a temporary directory and gives the opener a launcher that records addresses,
 * so no browser starts. A test configures the opener first, then opens links by their enum value
 * and compares the return values, the recorded addresses and the log. The last test applies the
 * same address check to the game's own settings.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/device/LinkOpener.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string, and the real
        // directory name is in pattern only after the call.
        std::string pattern = (fs::temp_directory_path() / "busline-links-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path settings(const std::string& json) {
        fs::path file = dir / "settings.json";
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before configure reads it. Each call replaces the previous file.
        std::ofstream(file) << json;
        return file;
    }

    Engine engine;
    std::vector<std::string> launched;
    // Stands in for the browser and reports success, so open() returns true whenever an address
    // gets this far.
    LinkOpener opener{engine, [this](const std::string& a) {
                          launched.push_back(a);
                          return true;
                      }};
    fs::path dir;
};

TEST(LinkAddress, OnlyHttpsAddressesWithAHostPass) {
    // The scheme is matched in lower case and at the very start, and a host must follow it.
    // Spaces, line breaks and quotes are refused anywhere, since the address is handed on to
    // another program.
    struct Case {
        const char* address;
        bool ok;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"https://play.google.com/store/apps/details?id=com.a.b", true},
        {"http://example.org", false},
        {"HTTPS://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"--help https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"https://example.org/\"x", false},
        {"", false},
    };
    for (auto c : cases)
        EXPECT_EQ(LinkOpener::isHttpsAddress(c.address), c.ok) << c.address;
}

TEST_F(LinkOpenerTest, OpensTheConfiguredAddressesAndNothingElse) {
    // configure succeeds although the privacy address is plain http: a bad link is dropped by
    // itself and the others stay usable.
    ASSERT_TRUE(opener.configure(settings(R"({"links": {
        "storeDetails": "https://store.example/details?id=",
        "appId": "com.busline.game",
        "developerPage": "https://store.example/dev?id=42",
        "privacyPolicy": "http://busline.example/privacy",
        "otherTitles": ["com.busline.parking"]}})")));
    // Store addresses are joined from storeDetails and an identifier, appId for the game's own
    // page and the entries of otherTitles for the rest.
    EXPECT_TRUE(opener.open(Link::StorePage));
    EXPECT_TRUE(opener.open(Link::DeveloperPage));
    EXPECT_TRUE(opener.open(Link::OtherTitle1));
    EXPECT_FALSE(opener.open(Link::PrivacyPolicy));  // not https: left out when read
    EXPECT_FALSE(opener.open(Link::OtherTitle2));    // not configured
    EXPECT_EQ(launched,
              (std::vector<std::string>{"https://store.example/details?id=com.busline.game",
                                        "https://store.example/dev?id=42",
                                        "https://store.example/details?id=com.busline.parking"}));
    EXPECT_TRUE(engine.log().contains("The link 'privacy policy' is not an https address"));
}

TEST_F(LinkOpenerTest, AnIdentifierCannotTurnTheStorePageIntoAnotherAddress) {
    // The prefix alone would pass as https, but the spaces in the identifier spoil the joined
    // address. The file is still accepted; only the link stays closed.
    ASSERT_TRUE(opener.configure(settings(R"({"links": {
        "storeDetails": "https://store.example/details?id=", "appId": "x --new-window file:/"}})")));
    EXPECT_FALSE(opener.open(Link::StorePage));
    EXPECT_TRUE(launched.empty());
}

TEST_F(LinkOpenerTest, AnUnreadableSettingsFileLeavesEveryLinkClosed) {
    // Three ways to fail: text that is not JSON, JSON that is not an object, and links that are
    // not an object.
    for (const char* text : {"{not json", "[1, 2]", R"({"links": 3})"}) {
        EXPECT_FALSE(opener.configure(settings(text))) << text;
        EXPECT_FALSE(opener.open(Link::StorePage)) << text;
    }
    EXPECT_FALSE(opener.configure(dir / "missing.json"));
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(engine.log().contains("could not be read"));
}

TEST_F(LinkOpenerTest, AFailedLaunchIsReported) {
    LinkOpener failing(engine, [](const std::string&) { return false; });
    ASSERT_TRUE(
        failing.configure(settings(R"({"links": {"developerPage": "https://dev.example"}})")));
    // The address is valid and reaches the launcher, so the false comes from the launcher's own
    // result.
    EXPECT_FALSE(failing.open(Link::DeveloperPage));
    EXPECT_TRUE(engine.log().contains("Could not open https://dev.example"));
}

TEST(LinkOpenerBrowser, RefusesToHandOnANonHttpsAddress) {
    // Calls the real launcher, so the refusal has to come before any program is started.
    EXPECT_FALSE(LinkOpener::openInBrowser("file:///etc/passwd"));
    EXPECT_FALSE(LinkOpener::openInBrowser("-x https://example.org"));
}

TEST(ContentSettings, EveryOutboundLinkIsConfigured) {
    Engine engine;
    LinkOpener opener(engine, [](const std::string&) { return true; });
    // Reads the settings the game uses, from a directory set at build time. The links are only
    // looked up, never opened.
    ASSERT_TRUE(opener.configure(fs::path(BUSLINE_CONTENT_DIR) / "settings.json"));
    for (Link link : {Link::StorePage, Link::DeveloperPage, Link::PrivacyPolicy, Link::OtherTitle1,
                      Link::OtherTitle2}) {
        EXPECT_TRUE(LinkOpener::isHttpsAddress(opener.address(link)));
    }
}

}  // namespace
}  // namespace bl
