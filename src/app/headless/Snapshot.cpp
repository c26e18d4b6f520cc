/*
 * Gathers the state of a running game into one JSON value by reading the engine, the registry and
 * the objects that the selectors walk. takeSnapshot builds each list or map in a local value and
 * then moves it into the result, and keyValue gives each stored key's text its JSON type on the
 * way. The ad and consent sections appear only when the engine's services are the local
 * implementations, so a reader has to treat those two keys as optional.
 */
#include "app/headless/Snapshot.h"

#include <charconv>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/consent/LocalConsent.h"
#include "platform/core/Scene.h"

namespace busline {

// A number counts only when the parse uses the whole text. An Int entry "42" comes back as the
// number 42, while "42x", an empty text or a value too big for long long falls through and comes
// back as the text itself.
bl::Json keyValue(const bl::KeyStore::Entry& entry) {
    const char* begin = entry.text.data();
    const char* end = begin + entry.text.size();
    if (entry.type == bl::KeyStore::Entry::Type::Int) {
        long long i = 0;
        auto [ptr, ec] = std::from_chars(begin, end, i);
        if (ec == std::errc() && ptr == end) return i;
    } else if (entry.type == bl::KeyStore::Entry::Type::Float) {
        double d = 0;
        auto [ptr, ec] = std::from_chars(begin, end, d);
        if (ec == std::errc() && ptr == end) return d;
    }
    return entry.text;
}

const char* keyTypeName(bl::KeyStore::Entry::Type type) {
    switch (type) {
        case bl::KeyStore::Entry::Type::Int: return "int";
        case bl::KeyStore::Entry::Type::Float: return "float";
        case bl::KeyStore::Entry::Type::Text: return "text";
    }
    // Reached only by a value that matches none of the cases.
    return "text";
}

bl::Json takeSnapshot(bl::Engine& engine, const bl::Registry& registry,
                      const Selectors& selectors) {
    const bl::Clock& clock = engine.clock();
    bl::Json out = {
        {"scene",
         {{"name", engine.activeScene().name()}, {"index", engine.activeScene().buildIndex()}}},
        {"clock",
         {{"gameTime", clock.gameTime},
          {"realTime", clock.realTime},
          {"deltaTime", clock.deltaTime},
          {"unscaledDeltaTime", clock.unscaledDeltaTime},
          {"timeScale", clock.timeScale},
          {"frame", clock.frameCount}}},
    };

    bl::Json objects = bl::Json::array();
    selectors.forEachObject([&](bl::Object& o) {
        // This leaves out the one object; its children are still visited and fail the same test,
        // since activity is judged over the whole hierarchy.
        if (!o.activeInHierarchy()) return;
        bl::Json components = bl::Json::array();
        for (const auto& c : o.components()) {
            // A dying component can still be in the list, so it is filtered here.
            if (c->dying()) continue;
            bl::Json entry = {{"class", c->className()}, {"enabled", c->enabled()}};
            // A class without a table still gets its entry, but with no "fields" key.
            if (const bl::ClassInfo* info = c->classInfo()) {
                entry["fields"] = info->save(info->self(c.get()));
            }
            components.push_back(std::move(entry));
        }
        bl::Json object = {{"path", o.path()}, {"tag", o.tag()}, {"components", components}};
        // Written only when true: an object without this key belongs to the active scene.
        if (&o.scene() == &engine.persistentScene()) object["persistent"] = true;
        objects.push_back(std::move(object));
    });
    out["objects"] = std::move(objects);

    bl::Json keys = bl::Json::object();
    for (const std::string& key : engine.store().keys()) {
        if (auto entry = engine.store().describe(key)) keys[key] = keyValue(*entry);
    }
    out["keys"] = std::move(keys);

    bl::Json statics = bl::Json::object();
    for (const auto& [name, info] : registry.statics()) {
        statics[name] = info.codec->save(info.locate(engine));
    }
    out["statics"] = std::move(statics);

    // What our own ad network and consent service put in front of the player.
    if (auto* ads = dynamic_cast<bl::LocalAdNetwork*>(bl::AdNetwork::of(engine))) {
        bl::Json banners = bl::Json::array();
        for (const auto& b : ads->visibleBanners()) {
            banners.push_back({{"unit", b.unit},
                               {"position", bl::LocalAdNetwork::positionName(b.position)},
                               {"size", bl::LocalAdNetwork::sizeName(b.size)}});
        }
        // Stays null when no ad fills the screen, so "fullScreen" is present whenever "ads" is.
        bl::Json fullScreen = nullptr;
        if (auto ad = ads->fullScreen()) {
            fullScreen = {{"format", bl::LocalAdNetwork::formatName(ad->format)},
                          {"unit", ad->unit},
                          {"elapsed", ad->elapsed},
                          {"length", ad->length}};
        }
        out["ads"] = {{"banners", std::move(banners)}, {"fullScreen", std::move(fullScreen)}};
    }
    if (auto* consent = dynamic_cast<bl::LocalConsent*>(bl::ConsentService::of(engine)))
        out["consentForm"] = consent->formShowing();
    return out;
}

}  // namespace busline
