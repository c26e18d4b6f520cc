/*
 * Drives the frame loop and the lifetime of the objects in two scenes, one replaced by
 * setActiveScene and one that outlives the swaps. runFrame advances the clock, runs first frames,
 * physics steps, frame calls, due sequences and late calls, then frees doomed objects and runs
 * deferred work. Components enter the call lists in componentCreated and leave them in
 * destroyObjects, so the lists can hold raw pointers. First frames and doomed objects wait in
 * queues of handles, which tolerate targets that die early.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/store/MemoryKeyStore.h"

namespace bl {

Engine::Engine()
    : m_scheduler([this](const std::string& message) { m_log.error(message); }),
      m_store(std::make_unique<MemoryKeyStore>()),
      m_persistent(std::make_unique<Scene>(*this, "Persistent", -1)),
      m_active(std::make_unique<Scene>(*this, "Empty", -1)) {
    // setActive and setParent hand a root its scene's live flag as the parent's state, so both
    // starting scenes must be live for their roots to become active.
    m_persistent->m_live = true;
    m_active->m_live = true;
}

Engine::~Engine() {
    // Components are destroyed with their scenes while the scheduler still stands.
    m_active.reset();
    m_persistent.reset();
}

void Engine::setStore(std::unique_ptr<KeyStore> store) { m_store = std::move(store); }

void Engine::componentCreated(Component& c) {
    if (c.m_hooks & kHookFrame) m_frameCalls.push_back(&c);
    if (c.m_hooks & kHookPhysicsStep) m_physicsCalls.push_back(&c);
    if (c.m_hooks & kHookLateFrame) m_lateCalls.push_back(&c);
}

void Engine::queueFirstFrame(Component& c) { m_firstFrames.push_back(c.handle<Component>()); }

void Engine::runFirstFrames() {
    // First frames may activate more objects, whose first frames then run in the same pass.
    for (size_t i = 0; i < m_firstFrames.size(); ++i) {
        Component* c = m_firstFrames[i].get();
        // Enabling, disabling and enabling again before this pass queues a component twice; the
        // first entry sets m_started and the second is skipped. One that is inactive now is
        // dropped here, and bringUp queues it again when it next runs.
        if (!c || c->m_started || !c->m_running) continue;
        c->m_started = true;
        guarded(*c, "first frame", [&] { c->onFirstFrame(); });
    }
    m_firstFrames.clear();
}

void Engine::runFrame(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    m_clock.unscaledDeltaTime = realSeconds;
    m_clock.realTime += realSeconds;
    // A long stall is cut before scaling: 0.5 real seconds with a maximum of 0.1 and a time scale
    // of 0.5 advance game time by 0.05, while realTime takes the full 0.5.
    m_clock.deltaTime = std::min(realSeconds, m_clock.maximumDeltaTime) * m_clock.timeScale;
    m_clock.gameTime += m_clock.deltaTime;
    ++m_clock.frameCount;
    m_scheduler.setNow(m_clock.gameTime, m_clock.realTime);

    for (auto& s : m_systems)
        s->beforeFrame();
    runFirstFrames();

    m_physicsTime += m_clock.deltaTime;
    const double step = m_clock.fixedStep;
    // Leftover time carries over: with a step of 0.02 and 0.05 accumulated, two steps run and 0.01
    // waits for the next frame. The small tolerance lets a step run when rounding leaves the sum
    // just short of it.
    while (m_physicsTime >= step - 1e-9) {
        m_physicsTime -= step;
        for (size_t i = 0; i < m_physicsCalls.size(); ++i) {
            Component* c = m_physicsCalls[i];
            if (c->m_running && c->m_started) {
                guarded(*c, "physics step", [&] { c->onPhysicsStep(); });
            }
        }
        for (auto& s : m_systems)
            s->physicsStep(step);
    }

    // Objects activated by the physics steps get their first frame here; otherwise the m_started
    // check below would hold back their frame calls until the next frame.
    runFirstFrames();
    for (size_t i = 0; i < m_frameCalls.size(); ++i) {
        Component* c = m_frameCalls[i];
        if (c->m_running && c->m_started) guarded(*c, "frame", [&] { c->onFrame(); });
    }
    m_scheduler.resumeDue();
    for (size_t i = 0; i < m_lateCalls.size(); ++i) {
        Component* c = m_lateCalls[i];
        if (c->m_running && c->m_started) guarded(*c, "late frame", [&] { c->onLateFrame(); });
    }
    for (auto& s : m_systems)
        s->afterFrame();

    destroyDoomed();
    // Work queued by the end-of-frame work itself waits for the next frame.
    std::vector<std::function<void()>> work;
    work.swap(m_endOfFrame);
    for (auto& w : work)
        w();
    destroyDoomed();
}

void Engine::atEndOfFrame(std::function<void()> work) { m_endOfFrame.push_back(std::move(work)); }

void Engine::destroyLater(Object& object) {
    // Marked at once so that child lookups skip it and a second destroy does nothing, but its
    // components keep running until the queue is emptied.
    object.m_dying = true;
    m_doomed.push_back(object.handle());
}

void Engine::destroyDoomed() {
    if (m_doomed.empty()) return;
    std::vector<Object*> objects;
    for (auto& h : m_doomed) {
        if (Object* o = h.get()) objects.push_back(o);
    }
    m_doomed.clear();
    // A doomed child of a doomed parent goes with its parent.
    std::erase_if(objects, [&](Object* o) {
        // Freeing the parent frees the child too, so keeping both would leave a dangling pointer
        // in the list.
        for (Object* p = o->parent(); p; p = p->parent()) {
            if (p->m_dying) return true;
        }
        return false;
    });
    destroyObjects(objects);
}

void Engine::destroyObjects(const std::vector<Object*>& objects) {
    std::vector<Object*> tree;
    auto collect = [&](auto& self, Object* o) -> void {
        tree.push_back(o);
        for (auto& c : o->m_children)
            self(self, c.get());
    };
    for (Object* o : objects) {
        o->m_dying = true;
        // The dying flag forces the object inactive whatever is passed, so onDisabled runs through
        // the subtree before onDestroyed does. The tree is collected afterwards because those
        // hooks may change the children.
        o->updateHierarchy(false);
        collect(collect, o);
    }
    for (Object* o : tree) {
        o->m_dying = true;
        for (auto& c : o->m_components) {
            if (c->m_created) guarded(*c, "destroyed", [&] { c->onDestroyed(); });
            c->m_dying = true;
        }
    }
    auto dying = [](Component* c) { return c->m_dying; };
    // The raw pointers must leave the lists before the objects are freed below.
    std::erase_if(m_frameCalls, dying);
    std::erase_if(m_physicsCalls, dying);
    std::erase_if(m_lateCalls, dying);
    for (Object* o : objects)
        o->detach().reset();
}

void Engine::setActiveScene(std::unique_ptr<Scene> scene) {
    for (auto& s : m_systems)
        s->sceneUnloading(*m_active);
    std::vector<Object*> roots;
    for (auto& r : m_active->m_roots)
        roots.push_back(r.get());
    destroyObjects(roots);
    m_active = std::move(scene);
    m_active->m_live = true;
    // A load is a pause the player expects, so the save's log is folded in here, off the frame.
    m_store->flush();
    // A root may move itself to the persistent scene as it starts, which shifts the roots after
    // it; walking a copy keeps the next one from being skipped and left dark.
    std::vector<ObjectHandle> starting;
    for (auto& r : m_active->m_roots)
        starting.push_back(r->handle());
    for (ObjectHandle& h : starting) {
        if (Object* o = h.get()) o->updateHierarchy(true);
    }
}

void Engine::keepAcrossLoads(Object& object) {
    Object* root = &object;
    while (root->parent())
        root = root->parent();
    if (&root->scene() == m_persistent.get()) return;
    m_persistent->adoptRoot(root->scene().detachRoot(root));
}

void Engine::setApplicationPaused(bool paused) {
    m_appPaused = paused;
    std::vector<Handle<Component>> all;
    auto collect = [&](auto& self, Object& o) -> void {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.m_components) {
            // Handles are gathered before the hooks run, since a hook may destroy components or
            // reshape the tree being walked.
            if (c->m_running) all.push_back(c->handle<Component>());
        }
        for (auto& child : o.m_children)
            self(self, *child);
    };
    for (Scene* s : {m_persistent.get(), m_active.get()}) {
        for (auto& r : s->m_roots)
            collect(collect, *r);
    }
    for (auto& h : all) {
        if (Component* c = h.get()) {
            guarded(*c, "application paused", [&] { c->onApplicationPaused(paused); });
        }
    }
}

void Engine::reportFailure(Component& component, const char* hook, const char* what) {
    m_log.error("The " + std::string(hook) + " step of " + component.describe() +
                " failed: " + what);
}

}  // namespace bl
