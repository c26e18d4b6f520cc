/*
 * Builds a test world in which the internet lock runs from the game's own overlay template against
 * a network the test controls. A test installs the network with standIn, and settings with checks
 * if it needs them, before it calls spawn. The readers go through InternetLock::Instance, so they
 * need a spawn that made a lock. They find parts of the overlay by child name, so a child renamed
 * in the template must be renamed here too.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/net/InternetCheckSettings.h"
#include "platform/net/LocalHttps.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/InternetLock.h"
#include "services/InternetLockSpawn.h"
#include "services/ServiceWorld.h"

namespace busline::testing {

// The start-up's world with the game's own overlay template and a spawner that makes the lock
// from it; the network is whatever the test installs (our stand-in unless told).
class LockWorld : public ServiceWorld {
public:
    static constexpr const char* kOffline = "Internet required!\nConnect to play";

    LockWorld() {
        namespace fs = std::filesystem;
        const fs::path prefabs = content() / "resources" / "Prefabs";
        fs::create_directories(prefabs);
        // The build directory is one static shared by the whole test process, so a second
        // LockWorld finds the template already there; without overwrite_existing, copy_file would
        // throw.
        fs::copy_file(fs::path(BUSLINE_CONTENT_DIR) / "resources/Prefabs/InternetLockUI.json",
                      prefabs / "InternetLockUI.json", fs::copy_options::overwrite_existing);
    }

    bl::LocalHttps& standIn(double latency = 0.05) {
        bl::LocalHttps::Settings s;
        s.latencySeconds = latency;
        return static_cast<bl::LocalHttps&>(
            engine.addSystem<bl::HttpsClient>(std::make_unique<bl::LocalHttps>(engine, s)));
    }
    void checks(bl::InternetCheckSettings::Values values) {
        engine.addSystem(std::make_unique<bl::InternetCheckSettings>(engine, std::move(values)));
    }
    // A spawner in the active scene, as the start-up scene has it, and its first frame.
    InternetLock* spawn() {
        engine.activeScene().create("InternetLockSpawn")->add<InternetLockSpawn>();
        // A frame of zero length runs the spawner without moving the clock, so the test still sees
        // the lock before any answer. The result is null when no lock was made.
        engine.runFrame(0);
        return InternetLock::Instance.get();
    }

    InternetLock& lock() { return *InternetLock::Instance; }
    bl::Object& overlay() { return lock().object(); }
    bl::CanvasGroup& blocker() { return *overlay().get<bl::CanvasGroup>(); }
    // Not the opposite of open(): halfway through a fade, at alpha 0.4 say, both are false.
    bool covered() { return blocker().alpha == 1 && blocker().blocksRaycasts; }
    bool open() { return blocker().alpha == 0 && !blocker().blocksRaycasts; }
    std::string status() { return find<bl::Text>("Panel/Status")->text; }
    bool retryShown() { return child("Panel/Retry")->activeSelf(); }
    bool loadingShown() { return child("Panel/Loading")->activeSelf(); }
    void retry() { EXPECT_EQ(find<bl::Button>("Panel/Retry")->click(), ""); }
    size_t logged(const std::string& line) { return engine.log().count(line); }

private:
    // Walks down one name at a time: "Panel/Status" looks up "Panel", then "Status", and ends once
    // from is 13, past the length of 12. A missing name ends the walk with null; among children of
    // the same name the last one wins.
    bl::Object* child(const std::string& path) {
        bl::Object* o = &overlay();
        size_t from = 0;
        while (o && from <= path.size()) {
            const size_t slash = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, slash - from);
            bl::Object* next = nullptr;
            for (const auto& c : o->children()) {
                if (c->name() == name) next = c.get();
            }
            o = next;
            from = slash + 1;
        }
        return o;
    }
    template <class T>
    T* find(const std::string& path) {
        bl::Object* o = child(path);
        return o ? o->get<T>() : nullptr;
    }
};

}  // namespace busline::testing
