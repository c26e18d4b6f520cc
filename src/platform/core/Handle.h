#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace bl {

// Base of everything a handle can point at. Each live instance owns a slot in one process-wide
// table; the slot's generation changes when the instance dies, so old handles read as empty.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked();

    uint32_t slot() const { return m_slot; }
    uint32_t generation() const { return m_generation; }

    // Inline: every handle read goes through it.
    static Tracked* lookup(uint32_t slot, uint32_t generation) {
        if (slot >= s_count) return nullptr;
        const Slot& s = s_slots[slot];
        return s.generation == generation ? s.target : nullptr;
    }

    // One entry of the table of live instances.
    struct Slot {
        Tracked* target = nullptr;
        uint32_t generation = 1;
    };

private:
    // The table's storage, owned by Handle.cpp. Plain values, so they hold before any static
    // object is built and after the last one is gone. All game logic runs on the main thread, so
    // the table needs no lock.
    static inline Slot* s_slots = nullptr;
    static inline uint32_t s_count = 0;

    uint32_t m_slot;
    uint32_t m_generation;
};

// A reference that reads as empty once its target is destroyed. Cheap to copy and compare.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            const Tracked* t = target;
            m_slot = t->slot() + 1;
            m_generation = t->generation();
        }
    }
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.get())) {}

    T* get() const {
        if (m_slot == 0) return nullptr;
        return static_cast<T*>(Tracked::lookup(m_slot - 1, m_generation));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const {
        return m_slot == other.m_slot && m_generation == other.m_generation;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // The handle as another type of the same target, empty unless the target is one.
    template <class U>
    Handle<U> as() const {
        return Handle<U>(dynamic_cast<U*>(get()));
    }

private:
    uint32_t m_slot = 0;  // slot + 1, so that 0 means never set
    uint32_t m_generation = 0;
};

}  // namespace bl
