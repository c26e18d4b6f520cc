#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyStore.h"
#include "rules/PlayerCollision.h"
#include "support/ModeLevel.h"
#include "support/SceneBuilder.h"

namespace busline {
namespace {

using testing::ModeLevel;

// A level of one mode handed over to the player, with the two ways it can end: the finish
// (the flow controller's completion, the city's last stop, the parking bay) and a failure
// (the countdown running out, or three obstacle hits).
struct EndingLevel {
    std::function<void()> finish;
    std::function<void()> fail;
    std::function<void(double)> run;
    UiManager* ui = nullptr;
    bl::Engine* engine = nullptr;
    const char* progressKey = nullptr;
    std::shared_ptr<void> keep;  // the level itself
};

// The bus enters a finish zone as the physics tells it: the zone hears, then the bus.
bl::Object* finishZone(bl::Scene* scene) {
    testing::SceneBuilder build(scene);
    bl::Object* zone = build.tagged("Finish", "Finish");
    build.add<bl::BoxCollider>(zone);
    build.add<bl::MeshRenderer>(zone);
    scene->create("Flag", zone);
    return zone;
}

template <class Manager>
EndingLevel handedOver(int level, Modes mode, bool withHitRules) {
    auto l = std::make_shared<ModeLevel<Manager>>(level);
    CommonInfo::currentMode = mode;
    if (withHitRules) bl::Registry::attach<PlayerCollision>(*l->manager->players[0].get());
    l->start();
    l->manager->Skip();
    l->manager->EngineStartBtn();
    l->run(3.1);
    l->ui->vehicleControlsCanvas->setActive(true);
    EndingLevel e;
    e.ui = l->ui;
    e.engine = &l->engine;
    e.progressKey = mode == Modes::CityMode ? "PlayedLevels" : "PlayedLevel";
    l->engine.store().writeInt(e.progressKey, level);
    e.run = [raw = l.get()](double seconds) { raw->run(seconds); };
    e.keep = l;
    return e;
}

void enter(bl::Object* bus, bl::Object* zone) {
    zone->sendTriggerEntered(*bus);
    bus->sendTriggerEntered(*zone);
}

EndingLevel flowControllerAlone() {
    EndingLevel e = handedOver<GameManager>(2, Modes::CityMode, false);
    UiManager* ui = e.ui;
    e.finish = [ui] { ui->Complete(); };
    e.fail = [ui] { ui->OnTimeRunOut(); };
    return e;
}

EndingLevel cityLastStop() {
    EndingLevel e = handedOver<GameManager>(3, Modes::CityMode, false);
    auto* l = static_cast<ModeLevel<GameManager>*>(e.keep.get());
    bl::Object* bus = l->manager->player.get();
    bl::Object* zone = finishZone(l->s);
    UiManager* ui = e.ui;
    e.finish = [bus, zone] { enter(bus, zone); };
    e.fail = [ui] { ui->OnTimeRunOut(); };
    return e;
}

EndingLevel parkingBay(bool failOnHits) {
    EndingLevel e = handedOver<ParkingManager>(2, Modes::ParkingMode, true);
    auto* l = static_cast<ModeLevel<ParkingManager>*>(e.keep.get());
    bl::Object* bus = l->manager->player.get();
    bl::Object* zone = finishZone(l->s);
    bl::Object* cone = testing::SceneBuilder(l->s).tagged("Cone", "Obstacle");
    UiManager* ui = e.ui;
    e.finish = [bus, zone] { enter(bus, zone); };
    if (failOnHits) {
        // Three knocks, each more than half a second after the one before.
        e.fail = [bus, cone, l] {
            for (int i = 0; i < 3; ++i) {
                if (i > 0) l->run(0.6);
                bus->sendContact(*cone);
            }
        };
    } else {
        e.fail = [ui] { ui->OnTimeRunOut(); };
    }
    return e;
}

// Whichever end comes first holds, in every mode: a finished level cannot fail (no sad panel,
// no fail panel, the completion paid, time running), and a failed one cannot be finished
// (no victory, no completion, nothing paid, progress unchanged).
TEST(LevelEnds, TheFirstEndHolds) {
    struct Row {
        const char* name;
        std::function<EndingLevel()> make;
        double failAfterFinish;  // seconds; the city's countdown runs out under the banner
    };
    const Row rows[] = {
        {"the flow controller alone", flowControllerAlone, 0},
        {"city, last stop and countdown", cityLastStop, 23},
        {"parking, bay and hits", [] { return parkingBay(true); }, 0},
        {"parking, bay and countdown", [] { return parkingBay(false); }, 1},
    };
    for (const Row& row : rows) {
        for (bool finishFirst : {true, false}) {
            SCOPED_TRACE(std::string(row.name) +
                         (finishFirst ? ", finished first" : ", failed first"));
            EndingLevel e = row.make();
            bl::KeyStore& store = e.engine->store();
            const int progress = store.readInt(e.progressKey, 0);
            if (finishFirst) {
                e.finish();
                e.run(row.failAfterFinish);
                e.fail();
            } else {
                e.fail();
                e.finish();
            }
            e.run(40);
            auto shown = [](const bl::ObjectHandle& o) { return o && o->activeInHierarchy(); };
            if (finishFirst) {
                EXPECT_FALSE(shown(e.ui->sadPanel));
                EXPECT_FALSE(shown(e.ui->FailPanel));
                EXPECT_TRUE(shown(e.ui->completeGame));
                EXPECT_EQ(store.readInt("TotalCash", 0), 1200);
                EXPECT_DOUBLE_EQ(e.engine->timeScale(), 1);
            } else {
                EXPECT_TRUE(shown(e.ui->FailPanel));
                EXPECT_FALSE(shown(e.ui->victoryPanel));
                EXPECT_FALSE(shown(e.ui->completeGame));
                EXPECT_EQ(store.readInt("TotalCash", 0), 0);
                EXPECT_EQ(store.readInt(e.progressKey, 0), progress);
            }
        }
    }
}

}  // namespace
}  // namespace busline
