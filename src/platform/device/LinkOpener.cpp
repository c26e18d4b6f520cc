/*
 * Keeps a table of outbound links and hands them to a launcher. configure rebuilds the table from
 * the settings file, passing every candidate through set, which stores only addresses that
 * isHttpsAddress accepts. open takes a link's enum value, looks its address up and gives it to the
 * launcher, by default openInBrowser. Until configure has succeeded, each open logs a warning and
 * returns false.
 */
#include "platform/device/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"

extern char** environ;

namespace bl {

namespace {

using Json = nlohmann::json;

// A value that is not a string reads as empty, the same as a missing one, so set warns about both
// alike.
std::string text(const Json& section, const char* key) {
    auto it = section.find(key);
    return it != section.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

LinkOpener::LinkOpener(Engine& engine) : LinkOpener(engine, &LinkOpener::openInBrowser) {}

LinkOpener::LinkOpener(Engine& engine, Launcher launcher)
    : m_engine(engine), m_launcher(std::move(launcher)) {}

bool LinkOpener::isHttpsAddress(std::string_view address) {
    constexpr std::string_view kScheme = "https://";
    if (!address.starts_with(kScheme)) return false;
    const std::string_view rest = address.substr(kScheme.size());
    // Something must stand between the scheme and any path, query or fragment. The scheme match is
    // case-sensitive.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;
    // Unsigned, so bytes from 0x80 up do not turn negative and fall under the 0x20 limit.
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '\\') return false;
    }
    return true;
}

void LinkOpener::set(Link link, const std::string& name, const std::string& address) {
    if (address.empty()) {
        m_engine.log().warning("[LinkOpener] No address for the link '" + name + "'.");
        return;
    }
    if (!isHttpsAddress(address)) {
        m_engine.log().error("[LinkOpener] The link '" + name +
                             "' is not an https address and is left out: " + address);
        return;
    }
    m_addresses[link] = address;
}

bool LinkOpener::configure(const std::filesystem::path& settingsFile) {
    // Cleared before reading, so a failed reload leaves no links from the earlier file.
    m_addresses.clear();
    std::ifstream in(settingsFile);
    // With exceptions off, malformed JSON comes back as a discarded value, which the next test
    // catches.
    Json settings = in ? Json::parse(in, nullptr, false) : Json();
    if (!in || settings.is_discarded() || !settings.is_object()) {
        m_engine.log().error("[LinkOpener] Settings '" + settingsFile.string() +
                             "' could not be read: the outbound links stay closed.");
        return false;
    }
    // A file without "links" is not a failure: every link is then warned about as missing, and the
    // result is still true.
    const Json links = settings.value("links", Json::object());
    if (!links.is_object()) {
        m_engine.log().error("[LinkOpener] Settings '" + settingsFile.string() +
                             "': \"links\" is not an object.");
        return false;
    }
    const std::string details = text(links, "storeDetails");
    // With details ending in "?id=" and the identifier "abc", the address ends in "?id=abc". If
    // either part is missing the result is empty, so a bare prefix is never stored as a link.
    auto storePage = [&](const std::string& appId) {
        return details.empty() || appId.empty() ? std::string() : details + appId;
    };
    set(Link::StorePage, "store page", storePage(text(links, "appId")));
    set(Link::DeveloperPage, "developer page", text(links, "developerPage"));
    set(Link::PrivacyPolicy, "privacy policy", text(links, "privacyPolicy"));
    const Json others = links.value("otherTitles", Json::array());
    const Link otherLinks[] = {Link::OtherTitle1, Link::OtherTitle2};
    // Entries past the second are ignored; a missing or non-string one becomes empty and only its
    // own link is left out.
    for (size_t i = 0; i < 2; ++i) {
        const bool given = others.is_array() && i < others.size() && others[i].is_string();
        set(otherLinks[i], "other title " + std::to_string(i + 1),
            storePage(given ? others[i].get<std::string>() : std::string()));
    }
    return true;
}

std::string LinkOpener::address(Link link) const {
    auto it = m_addresses.find(link);
    return it == m_addresses.end() ? std::string() : it->second;
}

bool LinkOpener::open(Link link) {
    const std::string target = address(link);
    if (target.empty()) {
        m_engine.log().warning("[LinkOpener] That link is not configured.");
        return false;
    }
    if (!m_launcher || !m_launcher(target)) {
        m_engine.log().error("[LinkOpener] Could not open " + target);
        return false;
    }
    return true;
}

bool LinkOpener::openInBrowser(const std::string& address) {
    // Checked again because this function is public and can be called without configure.
    if (!isHttpsAddress(address)) return false;
    std::string program = "xdg-open";
    // argv takes pointers to mutable characters, hence the local copies, which must live until the
    // spawn returns.
    std::string argument = address;
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Zero means only that the process started; whether a page opened is not known here.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    // The browser outlives the call; its launcher is reaped off the main thread.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace bl
