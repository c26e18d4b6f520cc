#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/traffic/TrafficManager.h"

namespace bl {

// Puts AI cars on the manager's lanes as children of its object: when it becomes active it
// spreads cars along the lanes up to the manager's limit, and later brings new ones in at the
// start of a lane as cars leave open lanes. Deactivating it removes its cars.
class TrafficSpawner : public Component {
public:
    // The manager's object; when empty, the first TrafficManager of the loaded scene.
    ObjectHandle manager;
    std::vector<Color> colors = {{0.8f, 0.1f, 0.1f, 1},
                                 {0.1f, 0.3f, 0.8f, 1},
                                 {0.9f, 0.9f, 0.9f, 1},
                                 {0.2f, 0.2f, 0.2f, 1},
                                 {0.9f, 0.7f, 0.1f, 1}};
    float spawnInterval = 2;  // game seconds between new cars
    // Models the cars are drawn with, in turn (painted in the colours); plain boxes when empty.
    std::vector<std::string> models;

    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;
    size_t carCount();

    static void describe(Table<TrafficSpawner>& t) {
        t.field("manager", &TrafficSpawner::manager)
            .field("colors", &TrafficSpawner::colors)
            .field("spawnInterval", &TrafficSpawner::spawnInterval)
            .field("models", &TrafficSpawner::models);
    }

private:
    TrafficManager* findManager();
    void fill(TrafficManager& traffic);
    void spawn(TrafficManager& traffic, int lane, float along);

    Handle<TrafficManager> m_found;
    std::vector<ObjectHandle> m_cars;
    bool m_fill = false;
    double m_lastSpawn = 0;
    int m_nextLane = 0;
    size_t m_made = 0;
};

}  // namespace bl
