/*
 * Keeps a scene's lanes stocked with AI cars. Enabling only raises a flag; the first frame that
 * finds an active manager with lanes does the filling, and later frames try one lane per interval,
 * in turn. Both paths end in the same building step, which records a handle to each car so that
 * disabling can destroy them.
 */
#include "platform/traffic/TrafficSpawner.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/traffic/TrafficCar.h"

namespace bl {

namespace {

TrafficManager* findManagerIn(const Object& o) {
    // A dying object hides its whole subtree, so a manager about to vanish is not picked.
    if (o.dying()) return nullptr;
    if (TrafficManager* m = o.get<TrafficManager>()) return m;
    for (const auto& c : o.children()) {
        if (TrafficManager* m = findManagerIn(*c)) return m;
    }
    return nullptr;
}

Color darker(Color c) { return {c.r * 0.4f, c.g * 0.4f, c.b * 0.4f, c.a}; }

}  // namespace

void TrafficSpawner::onEnabled() { m_fill = true; }

void TrafficSpawner::onDisabled() {
    for (ObjectHandle& car : m_cars) {
        if (Object* o = car.get()) o->destroy();
    }
    m_cars.clear();
}

size_t TrafficSpawner::carCount() {
    // Cars can be destroyed elsewhere, so empty and dying handles are dropped here; onFrame calls
    // this for that effect alone.
    std::erase_if(m_cars, [](const ObjectHandle& h) { return !h || h->dying(); });
    return m_cars.size();
}

TrafficManager* TrafficSpawner::findManager() {
    // A set manager object is final: if it carries no TrafficManager the result is null, with no
    // search of the scene.
    if (Object* o = manager.get()) return o->get<TrafficManager>();
    if (TrafficManager* m = m_found.get()) return m;
    for (const auto& root : object().scene().roots()) {
        if (TrafficManager* m = findManagerIn(*root)) {
            // Remembered as a handle, so the tree is walked again only once this manager is gone.
            m_found = m->handle<TrafficManager>();
            return m;
        }
    }
    return nullptr;
}

void TrafficSpawner::onFrame() {
    carCount();
    TrafficManager* traffic = findManager();
    if (!traffic || !traffic->activeAndEnabled() || traffic->lanes.empty()) return;
    const double now = clock().gameTime;
    if (m_fill) {
        m_fill = false;
        // Starts the interval at the fill, so the first single car comes a full spawnInterval
        // later.
        m_lastSpawn = now;
        fill(*traffic);
        return;
    }
    if (now - m_lastSpawn < spawnInterval) return;
    // Set before the room check: a blocked lane uses up its turn, and the next lane is tried an
    // interval later.
    m_lastSpawn = now;
    const int lane = m_nextLane++ % int(traffic->lanes.size());
    if (traffic->roomAt(lane, 0)) spawn(*traffic, lane, 0);
}

void TrafficSpawner::fill(TrafficManager& traffic) {
    const int lanes = int(traffic.lanes.size());
    const int limit = std::max(traffic.carLimit, 0);
    for (int lane = 0; lane < lanes; ++lane) {
        const Polyline* shape = traffic.lane(lane);
        if (!shape) continue;
        // This lane's share of the limit, spread evenly, as many as fit with their gaps.
        const int share = limit / lanes + (lane < limit % lanes ? 1 : 0);
        const float room = traffic.minGap + TrafficCar::kLength;
        const int count = std::min(share, int(shape->length() / room));
        for (int i = 0; i < count; ++i) {
            // The half step centres each car in its slot: 4 cars on 100 units stand at 12.5, 37.5,
            // 62.5 and 87.5.
            const float along = shape->length() * (float(i) + 0.5f) / float(count);
            if (traffic.roomAt(lane, along)) spawn(traffic, lane, along);
        }
    }
}

void TrafficSpawner::spawn(TrafficManager& traffic, int lane, float along) {
    const Polyline* shape = traffic.lane(lane);
    Scene& scene = object().scene();
    // One counter picks both paint and model, each by its own list size: with 5 colours and 2
    // models, m_made 7 takes colour 2 and model 1.
    const Color paint = colors.empty() ? Color{} : colors[m_made % colors.size()];
    const std::string look = models.empty() ? "" : models[m_made % models.size()];
    ++m_made;

    // Built inactive, so each component starts with its settings in place.
    Object* car = scene.create("TrafficCar", &object());
    car->setActive(false);
    car->setTag("Traffic");
    auto* ai = car->add<TrafficCar>();
    ai->manager = traffic.handle<TrafficManager>();
    ai->lane = lane;
    ai->distance = along;
    ai->place(*shape);
    auto* body = car->add<RigidBody>();
    body->isKinematic = true;
    body->mass = 1200;
    auto* box = car->add<BoxCollider>();
    box->setCenter({0, 0.8f, 0});
    box->setSize({ai->width, 1.4f, ai->length});

    if (!look.empty()) {
        auto* drawn = car->add<ModelRenderer>();
        drawn->model = look;
        drawn->color = paint;
    } else {
        Object* shell = scene.create("Body", car);
        shell->setLocalPosition({0, 0.55f, 0});
        shell->setLocalScale({ai->width, 0.7f, ai->length});
        shell->add<MeshRenderer>()->color = paint;
        Object* cabin = scene.create("Cabin", car);
        cabin->setLocalPosition({0, 1.2f, -0.3f});
        cabin->setLocalScale({ai->width - 0.2f, 0.6f, ai->length * 0.55f});
        cabin->add<MeshRenderer>()->color = darker(paint);
    }
    // Switched on only after the collider and the visible parts are attached.
    car->setActive(true);

    m_cars.push_back(car->handle());
}

}  // namespace bl
