#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Handle.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Sequence.h"

namespace bl {

class Engine;
class Log;
class Object;
struct Clock;
struct ClassInfo;

// Which hooks a component class overrides; the engine only calls those.
enum Hook : uint32_t {
    kHookFrame = 1u << 0,
    kHookPhysicsStep = 1u << 1,
    kHookLateFrame = 1u << 2,
};

// Base of every behaviour attached to a scene object. The hooks are named after the moment
// they run; a component overrides only the ones it needs.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    // Components are packed together in the block pool; the virtual destructor hands the
    // block back with the size of the class that was made.
    static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* block, std::size_t size) { BlockPool::release(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t align) {
        ::operator delete(block, align);
    }

    // The object is first active in the hierarchy; other components may not be created yet.
    virtual void onCreate() {}
    // The component became active and enabled.
    virtual void onEnabled() {}
    // The component stopped being active and enabled.
    virtual void onDisabled() {}
    // Before the component's first frame; every component of its scene has been created.
    virtual void onFirstFrame() {}
    // Once a frame while active and enabled.
    virtual void onFrame() {}
    // Once a fixed physics step while active and enabled, before the world steps.
    virtual void onPhysicsStep() {}
    // Once a frame after every frame call and every due sequence.
    virtual void onLateFrame() {}
    // Another collider entered or left a trigger of this object, or this object's trigger.
    virtual void onTriggerEntered(Object& /*other*/) {}
    virtual void onTriggerLeft(Object& /*other*/) {}
    // This object's body touched another one.
    virtual void onContact(Object& /*other*/) {}
    // The application was sent to the background (true) or came back (false).
    virtual void onApplicationPaused(bool /*paused*/) {}
    // The component is about to be destroyed (its object or its scene goes away).
    virtual void onDestroyed() {}

    Object& object() const { return *m_object; }
    Engine& engine() const;
    Log& log() const;
    const Clock& clock() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool activeAndEnabled() const;
    bool created() const { return m_created; }
    bool dying() const { return m_dying; }

    // Timed sequences, ended by their last step, by stopAllSequences, or when the object is
    // deactivated or destroyed.
    SequenceId start(Sequence sequence);
    void stop(SequenceId id);
    void stopAllSequences();
    size_t sequenceCount() const { return m_sequences.size(); }

    // A call after some game seconds; it survives deactivation and is dropped with the component.
    DelayedCallId callAfter(double gameSeconds, std::function<void()> call);
    void cancelCall(DelayedCallId id);

    const ClassInfo* classInfo() const { return m_class; }
    std::string className() const;
    // "GameManager on /Managers/GameManager", for messages.
    std::string describe() const;

    template <class T>
    Handle<T> handle() {
        return Handle<T>(static_cast<T*>(this));
    }

private:
    friend class Object;
    friend class Engine;
    friend class Scheduler;

    Object* m_object = nullptr;
    const ClassInfo* m_class = nullptr;
    uint32_t m_hooks = 0;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_running = false;  // active and enabled as last told by onEnabled/onDisabled
    bool m_dying = false;
    std::vector<SequenceId> m_sequences;
};

template <class T>
constexpr uint32_t hooksOf() {
    uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>)
        hooks |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>)
        hooks |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>)
        hooks |= kHookLateFrame;
    return hooks;
}

}  // namespace bl
