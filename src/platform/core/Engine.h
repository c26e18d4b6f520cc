#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"

namespace bl {

class KeyStore;

// The context every component reaches: clocks, log, scheduler, scenes, key store and the
// systems of the frame loop. Tests build one of their own.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return m_log; }
    const Clock& clock() const { return m_clock; }
    Scheduler& scheduler() { return m_scheduler; }

    void setTimeScale(double scale) { m_clock.timeScale = scale < 0 ? 0 : scale; }
    double timeScale() const { return m_clock.timeScale; }
    void setFixedStep(double step) { m_clock.fixedStep = step > 0 ? step : m_clock.fixedStep; }
    // The frame rate the front end paces itself to (0: as fast as the display allows).
    void setTargetFrameRate(int fps) { m_targetFrameRate = fps < 0 ? 0 : fps; }
    int targetFrameRate() const { return m_targetFrameRate; }
    // On the virtual clock (headless runs, tests) background work finishes within the next
    // frame, so runs are repeatable.
    void setVirtualClock(bool on) { m_virtualClock = on; }
    bool virtualClock() const { return m_virtualClock; }

    // The persisted key store. An engine starts with an in-memory one.
    KeyStore& store() { return *m_store; }
    void setStore(std::unique_ptr<KeyStore> store);

    // Runs one frame that took this many real seconds: physics steps, frame calls, due
    // sequences, late frame calls, end-of-frame work.
    void runFrame(double realSeconds);

    Scene& activeScene() { return *m_active; }
    Scene& persistentScene() { return *m_persistent; }
    // Replaces the loaded scene at once: the old one's objects are destroyed, the new one's
    // components are all created, and their first frames run before the next frame calls.
    void setActiveScene(std::unique_ptr<Scene> scene);
    // Moves a root object into the persistent scene, where scene loads do not reach it.
    void keepAcrossLoads(Object& root);
    // Work to do once the current frame has ended (scene swaps).
    void atEndOfFrame(std::function<void()> work);

    // The application went to the background or came back.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return m_appPaused; }
    // Asked to quit; the front end ends its loop.
    void quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    template <class T>
    T* system() const {
        auto it = m_systemIndex.find(std::type_index(typeid(T)));
        return it == m_systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The system of that type, made with its default settings the first time it is asked for.
    template <class T>
    T& need() {
        if (T* s = system<T>()) return *s;
        return addSystem(std::make_unique<T>(*this));
    }
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        m_systemIndex[std::type_index(typeid(T))] = system.get();
        m_systems.push_back(std::move(system));
        return ref;
    }

    // Runs a hook, logging instead of letting an exception leave a component.
    template <class F>
    void guarded(Component& component, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            reportFailure(component, hook, e.what());
        } catch (...) {
            reportFailure(component, hook, "unknown error");
        }
    }

    size_t liveComponentCount() const { return m_frameCalls.size(); }

private:
    friend class Object;
    friend class Component;

    void componentCreated(Component& component);
    void queueFirstFrame(Component& component);
    void runFirstFrames();
    void destroyLater(Object& object);
    void destroyDoomed();
    void destroyObjects(const std::vector<Object*>& objects);
    void reportFailure(Component& component, const char* hook, const char* what);

    Log m_log;
    Clock m_clock;
    // Declared before the scenes: components stop their sequences as they are destroyed.
    Scheduler m_scheduler;
    std::unique_ptr<KeyStore> m_store;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    std::unordered_map<std::type_index, EngineSystem*> m_systemIndex;

    std::vector<Component*> m_frameCalls;
    std::vector<Component*> m_physicsCalls;
    std::vector<Component*> m_lateCalls;
    std::vector<Handle<Component>> m_firstFrames;
    std::vector<Handle<Object>> m_doomed;
    std::vector<std::function<void()>> m_endOfFrame;
    double m_physicsTime = 0;
    bool m_appPaused = false;
    bool m_quitRequested = false;
    bool m_virtualClock = true;
    int m_targetFrameRate = 0;

    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_active;
};

}  // namespace bl
