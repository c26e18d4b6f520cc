#pragma once

#include <memory>
#include <string>

#include "hud/UiManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"
#include "startup/GameClasses.h"
#include "vehicle/AdvancedFuelSystem.h"

namespace busline::testing {

// A bus with a fuel system wired to a gauge, a warning light, two sounds, two refuel buttons
// and a warning, beside a flow controller with its refuelling indicator. The bus has no body,
// so it stands still and its revolutions are whatever the test sets.
class FuelLevel {
public:
    FuelLevel() {
        registerGameClasses(registry);
        bl::Scene& s = engine.activeScene();
        bl::Object* hud = s.create("HUD");
        ui = bl::Registry::attach<UiManager>(*hud);
        ui->filling_Fuel = hidden("Filling", hud);
        bus = s.create("Bus");
        // The fields are in place before the components are created, as a scene file has it.
        bus->setActive(false);
        vehicle = bl::Registry::attach<bl::VehicleController>(*bus);
        vehicle->engineRunning = false;
        emptySound = bl::Registry::attach<bl::AudioSource>(*s.create("Empty", bus));
        refuelSound = bl::Registry::attach<bl::AudioSource>(*s.create("Refuel", bus));
        refuelSound->loop = true;

        fuel = bl::Registry::attach<AdvancedFuelSystem>(*bus);
        fuel->fuelSlider = bl::Registry::attach<bl::Slider>(*s.create("Gauge", hud));
        fuel->fuelFillImage = bl::Registry::attach<bl::Image>(*s.create("Fill", hud));
        fuel->lowFuelLight = hidden("Light", hud);
        fuel->fuelEmptySound = emptySound;
        fuel->refuelSound = refuelSound;
        coinButton = bl::Registry::attach<bl::Button>(*hidden("Coins", hud));
        adButton = bl::Registry::attach<bl::Button>(*hidden("Video", hud));
        fuel->coinRefuelButton = coinButton;
        fuel->adRefuelButton = adButton;
        fuel->notEnoughCoinsWarning = hidden("Warning", hud);
        bus->setActive(true);
        engine.runFrame(0);
    }

    // Sets the tank through the field table, as the console would.
    void setFuel(float units) {
        const bl::ClassInfo* info = fuel->classInfo();
        *static_cast<float*>(info->field("currentFuel")->locate(info->self(fuel))) = units;
    }
    void run(double seconds, double frame = 1.0 / 30) {
        for (double left = seconds; left > 1e-9; left -= frame) {
            engine.runFrame(left < frame ? left : frame);
        }
    }
    bool shown(const bl::Component* c) const { return c->object().activeInHierarchy(); }
    bool shown(const bl::ObjectHandle& o) const { return o->activeInHierarchy(); }
    int coins() { return engine.store().readInt("TotalCash", 0); }
    void setCoins(int n) { engine.store().writeInt("TotalCash", n); }

    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    UiManager* ui = nullptr;
    bl::Object* bus = nullptr;
    bl::VehicleController* vehicle = nullptr;
    bl::AudioSource* emptySound = nullptr;
    bl::AudioSource* refuelSound = nullptr;
    AdvancedFuelSystem* fuel = nullptr;
    bl::Button* coinButton = nullptr;
    bl::Button* adButton = nullptr;

private:
    bl::Object* hidden(const std::string& name, bl::Object* parent) {
        bl::Object* o = engine.activeScene().create(name, parent);
        o->setActive(false);
        return o;
    }
};

}  // namespace busline::testing
