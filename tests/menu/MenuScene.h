#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "menu/LevelManager.h"
#include "menu/LevelManagerOffRoad.h"
#include "menu/LevelManagerParking.h"
#include "menu/Main_Menu.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"
#include "startup/GameClasses.h"
#include "support/RecordingAds.h"
#include "support/SceneBuilder.h"

namespace busline::testing {

// An analytics entry point that only notes the events.
class RecordingAnalytics : public AnalyticsScript {
public:
    std::vector<std::string> events;
    void EventCall(const std::string& eventToCall) override { events.push_back(eventToCall); }
};

// A main menu scene built in code: the menu with its panels, a garage of four buses (the
// first free, the others locked and priced 1000, 5000 and 9000) and the three level screens
// with their button counts. An engine may hold several in turn, as the game reloads the menu.
class MenuScene : private SceneBuilder {
public:
    static constexpr int kPrices[4] = {0, 1000, 5000, 9000};

    explicit MenuScene(bl::Engine& e, int cityButtons = 12, int parkingButtons = 12,
                       int offRoadButtons = 15)
        : engine(e) {
        if (!engine.system<bl::Registry>())
            registerGameClasses(engine.addSystem(std::make_unique<bl::Registry>()));
        auto scene = std::make_unique<bl::Scene>(engine, "MainMenu", 3);
        s = scene.get();
        bl::Object* root = s->create("Menu");
        music = add<bl::AudioSource>(root);
        menu = add<Main_Menu>(root);
        menu->Canvase = s->create("Canvas", root);
        menu->coinsTexts = {label("Coins", root), label("More Coins", root)};
        menu->menuPanel = s->create("Main", root);
        for (const char* name : {"Exit", "Garage", "Settings", "Mode", "Plus", "Achievements",
                                 "Open World Loading", "Not Enough Coins", "Selecting"}) {
            panels.push_back(inactive(name, root));
        }
        menu->exitPanel = panels[0];
        menu->garagePanel = panels[1];
        menu->settingPanel = panels[2];
        menu->modePanel = panels[3];
        menu->plusPanel = panels[4];
        menu->achievementPanel = panels[5];
        menu->loadingOpenMode = panels[6];
        menu->notification = panels[7];
        menu->loading = panels[8];
        menu->Button = s->create("Buttons Mark", root);
        menu->Steering = inactive("Steering Mark", root);
        menu->Tilt = inactive("Tilt Mark", root);
        menu->selectbtn = s->create("Select", menu->garagePanel.get());
        menu->buybtn = inactive("Buy", menu->garagePanel.get());
        menu->adBtn = inactive("Watch Video", menu->garagePanel.get());
        menu->priceText = label("Price", menu->garagePanel.get());
        for (int i = 0; i < 4; ++i) {
            Businfo bus;
            bus.busName = "Bus" + std::to_string(i);
            bus.busModel = s->create("Model " + std::to_string(i), menu->garagePanel.get());
            if (i != 0) bus.busModel->setActive(false);
            bus.isBusLocked = i == 0 ? 0 : 1;
            bus.busPrice = kPrices[i];
            menu->BusData.push_back(bus);
        }
        city = screen<LevelManager>("City Levels", cityButtons, root);
        parking = screen<LevelManagerParking>("Parking Levels", parkingButtons, root);
        offRoad = screen<LevelManagerOffRoad>("Off-Road Levels", offRoadButtons, root);
        menu->levelCity = &city->object();
        menu->levelPark = &parking->object();
        menu->levelOffroad = &offRoad->object();
        pending = std::move(scene);
    }

    // Adds an ad facade to the scene before it starts, registered at once: the menu asks for
    // its banner as it is created.
    RecordingAds* withAds() {
        ads = s->create("Ads")->add<RecordingAds>();
        AdsManager::instance = ads->handle<AdsManager>();
        return ads;
    }

    // Makes the scene live, as a load does: creation, then first frames with the next frame.
    void start() {
        engine.setActiveScene(std::move(pending));
        engine.runFrame(0);
    }

    void run(double seconds, double frame = 1.0 / 30) {
        for (double left = seconds; left > 1e-9; left -= frame)
            engine.runFrame(std::min(left, frame));
    }

    static bool active(const bl::ObjectHandle& o) { return o && o->activeInHierarchy(); }
    // Switched on itself, whether or not its panel is shown.
    static bool on(const bl::ObjectHandle& o) { return o && o->activeSelf(); }
    std::string coinLabel(size_t i = 0) const { return menu->coinsTexts[i]->text; }
    std::string price() const { return menu->priceText->text; }

    bl::Engine& engine;
    using SceneBuilder::s;
    Main_Menu* menu = nullptr;
    bl::AudioSource* music = nullptr;
    RecordingAds* ads = nullptr;
    LevelManager* city = nullptr;
    LevelManagerParking* parking = nullptr;
    LevelManagerOffRoad* offRoad = nullptr;
    std::vector<bl::ObjectHandle> panels;

private:
    // A level screen whose buttons each have a lock icon as their first child.
    template <class T>
    T* screen(const std::string& name, int buttons, bl::Object* parent) {
        bl::Object* o = inactive(name, parent);
        T* sc = add<T>(o);
        for (int i = 0; i < buttons; ++i) {
            bl::Object* b = s->create("Level " + std::to_string(i + 1), o);
            add<bl::Button>(b);
            s->create("Lock", b);
            s->create("Label", b);
            sc->levelButtons.push_back(b);
        }
        sc->loading = inactive("Loading", o);
        return sc;
    }
    std::unique_ptr<bl::Scene> pending;
};

}  // namespace busline::testing
