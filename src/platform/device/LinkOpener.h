#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// The outbound links the game knows. Their addresses come from the settings file only: no
// caller can pass an address of its own.
enum class Link { StorePage, DeveloperPage, PrivacyPolicy, OtherTitle1, OtherTitle2 };

// Opens the configured links in the system's browser (or store app). Every address must be an
// https address; anything else is refused when the settings are read and never handed on.
class LinkOpener : public EngineSystem {
public:
    // Hands one address to the system; false when that could not be started.
    using Launcher = std::function<bool(const std::string& address)>;

    explicit LinkOpener(Engine& engine);
    LinkOpener(Engine& engine, Launcher launcher);

    // Reads the "links" section of a settings file:
    //   {"links": {"storeDetails": "https://…?id=", "appId": "…", "developerPage": "https://…",
    //              "privacyPolicy": "https://…", "otherTitles": ["…", "…"]}}
    // The store page and the other titles' pages are the store-details address followed by an
    // application identifier. False (logged) when the file cannot be read; links that are
    // missing or not https are logged and left out.
    bool configure(const std::filesystem::path& settingsFile);

    // Opens a configured link; false (logged) when it is not configured or cannot be started.
    bool open(Link link);
    // The configured address of a link, empty when there is none.
    std::string address(Link link) const;

    // An address with the https scheme, a host and no spaces or control characters.
    static bool isHttpsAddress(std::string_view address);
    // xdg-open started directly with the address as its only argument, no shell in between.
    static bool openInBrowser(const std::string& address);

private:
    void set(Link link, const std::string& name, const std::string& address);

    Engine& m_engine;
    Launcher m_launcher;
    std::map<Link, std::string> m_addresses;
};

}  // namespace bl
