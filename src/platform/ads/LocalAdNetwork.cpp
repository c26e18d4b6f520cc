/*
 * Simulates an ad network on the engine's real-time clock. Loads, shows and closes queue their
 * callbacks through later(), and beforeFrame() fires those that have come due, so callers hear
 * back at a frame and not inside their own call. Banners and filled loads live in m_ads under one
 * run of ids. show() puts a full-screen ad into m_showing, beforeFrame() watches its elapsed time
 * to pay the reward and end it, and close() clears it and lets the game run again.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SettingsReader.h"

namespace bl {

namespace {

// Both directions of the lookup read this table, so a name accepted in the settings is also the
// one printed.
constexpr std::pair<AdFormat, const char*> kFormatNames[] = {
    {AdFormat::Banner, "banner"},          {AdFormat::Interstitial, "interstitial"},
    {AdFormat::RewardedVideo, "rewarded"}, {AdFormat::RewardedInterstitial, "rewardedInterstitial"},
    {AdFormat::AppOpen, "appOpen"},
};

bool rewarded(AdFormat format) {
    return format == AdFormat::RewardedVideo || format == AdFormat::RewardedInterstitial;
}

}  // namespace

std::optional<AdFormat> LocalAdNetwork::formatNamed(const std::string& name) {
    for (auto& [format, n] : kFormatNames) {
        if (name == n) return format;
    }
    return std::nullopt;
}

const char* LocalAdNetwork::formatName(AdFormat format) {
    for (auto& [f, n] : kFormatNames) {
        if (f == format) return n;
    }
    return "banner";
}

const char* LocalAdNetwork::positionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top left";
        case AdPosition::TopRight: return "top right";
        case AdPosition::BottomLeft: return "bottom left";
        case AdPosition::BottomRight: return "bottom right";
        case AdPosition::Center: return "centre";
    }
    return "top";
}

const char* LocalAdNetwork::sizeName(AdSize size) {
    switch (size.kind) {
        case AdSize::Standard: return "banner";
        case AdSize::MediumRectangle: return "medium rectangle";
        case AdSize::Smart: return "smart banner";
        case AdSize::AnchoredAdaptive: return "adaptive banner";
    }
    return "banner";
}

LocalAdNetwork::Settings LocalAdNetwork::read(const Json& section,
                                              std::vector<std::string>& problems) {
    Settings s;
    SettingsReader r(section, "ads", problems);
    r.number("startSeconds", s.startSeconds, 0, 600);
    r.number("loadSeconds", s.loadSeconds, 0, 600);
    r.number("fillRate", s.fillRate, 0, 1);
    r.number("showSeconds", s.showSeconds, 0, 600);
    r.flag("closeByItself", s.closeByItself);
    r.flag("failToShow", s.failToShow);
    // An explicit null clears the early close, whereas a missing key leaves the default.
    if (const Json* early = r.find("closeEarlyAfter")) {
        if (early->is_null()) {
            s.closeEarlyAfter.reset();
        } else {
            // -1 lies outside the accepted range, so a value the reader refuses leaves it negative
            // and the setting untouched.
            double after = -1;
            r.number("closeEarlyAfter", after, 0, 600);
            if (after >= 0) s.closeEarlyAfter = after;
        }
    }
    int seed = static_cast<int>(s.seed);
    r.integer("seed", seed, 0, 1 << 30);
    s.seed = static_cast<unsigned>(seed);
    if (const Json* failing = r.find("failing")) {
        if (!failing->is_array()) {
            r.refuse("failing", "not a list of ad formats");
        } else {
            // Each bad entry is reported by itself and the good ones still count: ["banner", 5]
            // makes banners fail and reports 5.
            for (const Json& f : *failing) {
                auto format = f.is_string() ? formatNamed(f.get<std::string>()) : std::nullopt;
                if (format) {
                    s.failing.insert(*format);
                } else {
                    r.refuse("failing", f.dump() +
                                            " is not banner, interstitial, rewarded, "
                                            "rewardedInterstitial or appOpen");
                }
            }
        }
    }
    return s;
}

// m_random is seeded from the member, as the parameter has been moved from; this needs m_settings
// declared before m_random.
LocalAdNetwork::LocalAdNetwork(Engine& engine, Settings settings)
    : m_engine(engine), m_settings(std::move(settings)), m_random(m_settings.seed) {}

double LocalAdNetwork::now() const { return m_engine.clock().realTime; }

// Ties in due time are broken by m_order, so notifications queued for the same moment fire in the
// order they were queued. A non-zero ad ties the closure to that ad's entry in m_ads, which is why
// such closures may use at() without checking.
void LocalAdNetwork::later(double seconds, AdId ad, std::function<void()> fire) {
    m_pending.push_back({now() + seconds, m_order++, ad, std::move(fire)});
}

bool LocalAdNetwork::fills(AdFormat format) {
    if (m_settings.failing.count(format)) return false;
    if (m_settings.fillRate >= 1) return true;
    return std::uniform_real_distribution<double>(0, 1)(m_random) < m_settings.fillRate;
}

void LocalAdNetwork::initialize(Done done) {
    later(m_settings.startSeconds, 0, [this, done = std::move(done)] {
        m_started = true;
        if (done) done();
    });
}

// The banner stays unloaded and invisible until loadBanner() answers. Ids start at 1, which keeps
// 0 free to mean no ad in later().
AdId LocalAdNetwork::createBanner(const std::string& unit, AdSize size, AdPosition position) {
    const AdId id = m_nextId++;
    Ad ad;
    ad.format = AdFormat::Banner;
    ad.unit = unit;
    ad.size = size;
    ad.position = position;
    m_ads[id] = std::move(ad);
    return id;
}

void LocalAdNetwork::loadBanner(AdId banner, const AdRequest& request, BannerLoaded result) {
    auto it = m_ads.find(banner);
    if (it == m_ads.end() || it->second.format != AdFormat::Banner) return;
    m_loads.push_back({AdFormat::Banner, it->second.unit, request});
    // As the real network does, nothing loads before the start has completed.
    const bool filled = m_started && fills(AdFormat::Banner);
    later(m_settings.loadSeconds, banner, [this, banner, filled, result = std::move(result)] {
        Ad& ad = m_ads.at(banner);
        ad.loaded = filled;
        // The answer overrides earlier calls: a fill shows a banner hidden while it loaded, and a
        // failed reload takes a visible one away.
        ad.visible = filled;
        if (result) result(filled);
    });
}

void LocalAdNetwork::showBanner(AdId banner) {
    auto it = m_ads.find(banner);
    if (it != m_ads.end() && it->second.loaded) it->second.visible = true;
}

void LocalAdNetwork::hideBanner(AdId banner) {
    auto it = m_ads.find(banner);
    if (it != m_ads.end()) it->second.visible = false;
}

void LocalAdNetwork::load(AdFormat format, const std::string& unit, const AdRequest& request,
                          Loaded result) {
    m_loads.push_back({format, unit, request});
    const bool started = m_started;
    const bool filled = started && fills(format);
    // Queued under 0 because the ad gets its id only once it fills; a failed load uses up no id.
    later(m_settings.loadSeconds, 0,
          [this, format, unit, started, filled, result = std::move(result)] {
              if (!started) {
                  if (result) result(0, "The ad network has not been initialised.");
                  return;
              }
              if (!filled) {
                  if (result) result(0, "No fill.");
                  return;
              }
              const AdId id = m_nextId++;
              Ad ad;
              ad.format = format;
              ad.unit = unit;
              ad.loaded = true;
              m_ads[id] = std::move(ad);
              if (result) result(id, "");
          });
}

// An ad can be shown once, and none can start while another is on screen.
bool LocalAdNetwork::canShow(AdId ad) const {
    auto it = m_ads.find(ad);
    return it != m_ads.end() && it->second.format != AdFormat::Banner && it->second.loaded &&
           !it->second.used && !it->second.destroyed && !m_showing;
}

void LocalAdNetwork::listen(AdId ad, FullScreenEvents events) {
    auto it = m_ads.find(ad);
    if (it != m_ads.end()) it->second.events = std::move(events);
}

void LocalAdNetwork::show(AdId ad, std::function<void()> rewardEarned) {
    auto it = m_ads.find(ad);
    if (it == m_ads.end() || it->second.format == AdFormat::Banner) return;
    // Failures go through the queue too, so failedToShow is never called from inside show().
    auto fail = [this, ad](const std::string& why) {
        later(0, ad, [this, ad, why] {
            if (auto failed = m_ads.at(ad).events.failedToShow) failed(why);
        });
    };
    if (m_settings.failToShow) return fail("The ad could not be shown.");
    if (!canShow(ad)) {
        return fail(m_showing ? "Another full-screen ad is showing." : "The ad is not ready.");
    }
    // Both are set at once, not at the next frame, so a second show() in the same frame is turned
    // down. The playing time also counts from here.
    it->second.used = true;
    m_showing = Showing{ad, now(), std::move(rewardEarned)};
    // As on a phone, the ad covers the game: the game hears that it went to the background.
    later(0, ad, [this, ad] {
        // The ad may have closed since show(); pausing then would leave the game paused with no
        // close to come.
        if (m_showing && m_showing->ad == ad) m_engine.setApplicationPaused(true);
        if (auto impression = m_ads.at(ad).events.impressionRecorded) impression();
    });
}

// The id is taken by value because beforeFrame() and closeFullScreen() pass the one inside
// m_showing, which is reset here. A second close of the same ad does nothing.
void LocalAdNetwork::close(AdId ad) {
    if (!m_showing || m_showing->ad != ad) return;
    m_showing.reset();
    // The game comes back before it hears of the close, as on a phone.
    m_engine.setApplicationPaused(false);
    later(0, ad, [this, ad] {
        // Copied: the handler may destroy the ad and its events with it.
        auto closed = m_ads.at(ad).events.contentClosed;
        // Finishes a destroy() made while the ad was on screen, before the handler gets a chance
        // to change m_ads.
        if (m_ads.at(ad).destroyed) m_ads.erase(ad);
        if (closed) closed();
    });
}

void LocalAdNetwork::closeFullScreen() {
    if (m_showing) close(m_showing->ad);
}

void LocalAdNetwork::destroy(AdId ad) {
    // An ad on screen stays there until it closes, as the player still sees it.
    if (m_showing && m_showing->ad == ad) {
        m_ads.at(ad).destroyed = true;
        return;
    }
    // Erasing the entry also silences the ad's queued notifications, which beforeFrame() then
    // skips.
    m_ads.erase(ad);
}

void LocalAdNetwork::beforeFrame() {
    if (m_showing) {
        Showing& s = *m_showing;
        const double elapsed = now() - s.started;
        const AdFormat format = m_ads.at(s.ad).format;
        // With a length of 3 and an early close after 1, the ad closes unpaid on a frame between 1
        // and 3 seconds. If a long frame jumps past 3, it counts as played to its end and pays.
        const bool early = m_settings.closeEarlyAfter && elapsed >= *m_settings.closeEarlyAfter &&
                           elapsed < m_settings.showSeconds;
        if (early) {
            close(s.ad);
        } else if (elapsed >= m_settings.showSeconds) {
            // An ad waiting for the player stays here frame after frame, so the flag keeps the
            // reward to one payment. It is queued before close() queues contentClosed, so the
            // reward is heard first.
            if (rewarded(format) && !s.rewarded && s.reward) {
                s.rewarded = true;
                later(0, s.ad, s.reward);
            }
            // s refers into m_showing and must not be used after close().
            if (m_settings.closeByItself || m_settings.closeEarlyAfter) close(s.ad);
        }
    }

    // Notifications due now, oldest first; those that fire more keep for the next frame.
    const double t = now();
    // Due entries are moved out before any fires, as a handler may call later() and grow m_pending
    // during the loop.
    std::vector<Pending> due;
    auto split = std::stable_partition(m_pending.begin(), m_pending.end(),
                                       [t](const Pending& p) { return p.due > t + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(m_pending.end()));
    m_pending.erase(split, m_pending.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) {
        // Looked up just before each call, since an earlier handler in this batch may have
        // destroyed the ad.
        if (p.ad != 0 && !m_ads.count(p.ad)) continue;
        p.fire();
    }
}

std::vector<LocalAdNetwork::BannerView> LocalAdNetwork::visibleBanners() const {
    std::vector<BannerView> out;
    for (auto& [id, ad] : m_ads) {
        if (ad.format == AdFormat::Banner && ad.visible)
            out.push_back({id, ad.unit, ad.size, ad.position});
    }
    return out;
}

// elapsed can exceed length while an ended ad waits to be closed. The entry is there because
// destroy() keeps the ad on screen.
std::optional<LocalAdNetwork::FullScreen> LocalAdNetwork::fullScreen() const {
    if (!m_showing) return std::nullopt;
    const Ad& ad = m_ads.at(m_showing->ad);
    return FullScreen{m_showing->ad, ad.format, ad.unit, now() - m_showing->started,
                      m_settings.showSeconds};
}

}  // namespace bl
