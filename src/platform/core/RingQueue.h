#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace bl {

// A first-in first-out queue in one ring of slots that grows by doubling and never shrinks:
// a queue that is filled and emptied every frame reuses the same warm memory, where a deque
// would hand blocks back to the allocator and ask for them again. The front and the back are
// counted apart (ever rising, taken modulo the ring), so a pop and a push, as a resumed wait
// that waits again makes, each write only their own counter.
template <class T>
class RingQueue {
public:
    bool empty() const { return m_head == m_tail; }
    size_t size() const { return m_tail - m_head; }
    const T& front() const { return m_slots[m_head & m_mask]; }
    const T& back() const { return m_slots[(m_tail - 1) & m_mask]; }

    void push_back(const T& value) {
        if (m_tail - m_head == m_capacity) grow();
        m_slots[m_tail & m_mask] = value;
        ++m_tail;
    }
    void pop_front() { ++m_head; }
    // Puts `value` after every element it is not `before`, moving the later ones back; returns
    // its index from the front.
    template <class Before>
    size_t insertSorted(const T& value, Before before) {
        push_back(value);
        size_t i = size() - 1;
        while (i > 0 && before(value, at(i - 1))) {
            at(i) = at(i - 1);
            --i;
        }
        at(i) = value;
        return i;
    }

private:
    const T& at(size_t i) const { return m_slots[(m_head + i) & m_mask]; }
    T& at(size_t i) { return m_slots[(m_head + i) & m_mask]; }

    void grow() {
        const size_t count = size();
        std::vector<T> slots(m_slots.empty() ? 16 : m_slots.size() * 2);
        for (size_t i = 0; i < count; ++i)
            slots[i] = std::move(at(i));
        m_slots = std::move(slots);
        m_capacity = m_slots.size();
        m_mask = m_capacity - 1;
        m_head = 0;
        m_tail = count;
    }

    std::vector<T> m_slots;  // a power of two of them
    size_t m_capacity = 0;   // their number, kept apart: a vector's size costs a division
    size_t m_mask = 0;
    size_t m_head = 0;
    size_t m_tail = 0;
};

}  // namespace bl
