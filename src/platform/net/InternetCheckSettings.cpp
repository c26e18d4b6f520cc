/*
 * Turns a JSON section into checked values: a field that is absent from the section keeps its
 * default, and the address list is taken whole or not at all.
 */
#include "platform/net/InternetCheckSettings.h"

#include "platform/core/SettingsReader.h"

namespace bl {

InternetCheckSettings::Values InternetCheckSettings::read(const nlohmann::json& section,
                                                          std::vector<std::string>& problems) {
    Values v;
    SettingsReader r(section, "internetLock", problems);
    r.flag("enabled", v.enabled);
    r.integer("timeoutSeconds", v.timeoutSeconds, 1, 60);
    r.number("checkIntervalSeconds", v.checkIntervalSeconds, 1, 3600);
    const nlohmann::json* urls = r.find("urls");
    if (!urls) return v;
    if (!urls->is_array() || urls->empty()) {
        r.refuse("urls", "not a list of https addresses");
        return v;
    }
    for (const nlohmann::json& url : *urls) {
        if (!url.is_string() || !url.get<std::string>().starts_with("https://")) {
            r.refuse("urls", "not a list of https addresses");
            // Addresses before the bad one are already stored. Dropping them leaves the list
            // empty, which means the overlay's own, instead of half filled.
            v.urls.clear();
            return v;
        }
        v.urls.push_back(url.get<std::string>());
    }
    return v;
}

}  // namespace bl
