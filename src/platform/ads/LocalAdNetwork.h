#pragma once

#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Reflection.h"

namespace bl {

class Engine;

// Our own ad network: it serves labelled placeholder ads with the timing of a real one. Loads
// finish after a latency on the engine's real-time clock and fill at a set rate; a full-screen
// ad plays for its length, pays a rewarded format's reward when it reaches its end, and closes
// by itself (headless runs) or when the player closes it (the desktop game). While one is on
// screen the application counts as paused, as a phone's game is behind a full-screen ad.
class LocalAdNetwork : public AdNetwork {
public:
    struct Settings {
        double startSeconds = 0.2;
        double loadSeconds = 0.5;
        double fillRate = 1.0;                  // share of loads that fill, from 0 to 1
        std::set<AdFormat> failing;             // formats whose every load fails
        double showSeconds = 3;                 // length of a full-screen ad
        bool closeByItself = true;              // at its end; otherwise the player closes it
        std::optional<double> closeEarlyAfter;  // closed after that many seconds, paying nothing
        bool failToShow = false;                // every show fails
        unsigned seed = 1;
    };
    // The "ads" section of the settings file:
    //   {"startSeconds": 0.2, "loadSeconds": 0.5, "fillRate": 1, "failing": ["interstitial"],
    //    "showSeconds": 3, "closeByItself": true, "closeEarlyAfter": 1, "failToShow": false,
    //    "seed": 1}
    // Values of the wrong type or out of range are reported in `problems` and left at default.
    static Settings read(const Json& section, std::vector<std::string>& problems);
    static std::optional<AdFormat> formatNamed(const std::string& name);
    static const char* formatName(AdFormat format);
    static const char* positionName(AdPosition position);
    // "banner", "medium rectangle", "smart banner" or "adaptive banner".
    static const char* sizeName(AdSize size);

    LocalAdNetwork(Engine& engine, Settings settings);

    void initialize(Done done) override;
    AdId createBanner(const std::string& unit, AdSize size, AdPosition position) override;
    void loadBanner(AdId banner, const AdRequest& request, BannerLoaded result) override;
    void showBanner(AdId banner) override;
    void hideBanner(AdId banner) override;
    void load(AdFormat format, const std::string& unit, const AdRequest& request,
              Loaded result) override;
    bool canShow(AdId ad) const override;
    void listen(AdId ad, FullScreenEvents events) override;
    void show(AdId ad, std::function<void()> rewardEarned) override;
    void destroy(AdId ad) override;

    void beforeFrame() override;

    // What the front end draws and the console reports.
    struct BannerView {
        AdId id;
        std::string unit;
        AdSize size;
        AdPosition position;
    };
    std::vector<BannerView> visibleBanners() const;
    struct FullScreen {
        AdId id;
        AdFormat format;
        std::string unit;
        double elapsed;
        double length;
    };
    std::optional<FullScreen> fullScreen() const;
    // The player closes the full-screen ad; before its end a rewarded one pays nothing.
    void closeFullScreen();

    // Every load asked for, in order: what tests read to see which units were requested.
    struct LoadRecord {
        AdFormat format;
        std::string unit;
        AdRequest request;
    };
    const std::vector<LoadRecord>& loads() const { return m_loads; }
    bool started() const { return m_started; }
    Settings& settings() { return m_settings; }

private:
    struct Ad {
        AdFormat format = AdFormat::Banner;
        std::string unit;
        AdSize size;
        AdPosition position = AdPosition::Top;
        bool loaded = false;
        bool visible = false;
        bool used = false;
        bool destroyed = false;  // destroyed while on screen: goes once it closes
        FullScreenEvents events;
    };
    struct Pending {
        double due;
        uint64_t order;
        AdId ad;  // dropped when this ad is destroyed first; 0 for none
        std::function<void()> fire;
    };
    struct Showing {
        AdId ad;
        double started;
        std::function<void()> reward;
        bool rewarded = false;
    };

    void later(double seconds, AdId ad, std::function<void()> fire);
    bool fills(AdFormat format);
    void close(AdId ad);
    double now() const;

    Engine& m_engine;
    Settings m_settings;
    std::mt19937 m_random;
    std::map<AdId, Ad> m_ads;
    std::vector<Pending> m_pending;
    std::optional<Showing> m_showing;
    std::vector<LoadRecord> m_loads;
    AdId m_nextId = 1;
    uint64_t m_order = 0;
    bool m_started = false;
};

}  // namespace bl
