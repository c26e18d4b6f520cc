#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/RingQueue.h"

namespace bl {

// Waits of a length in seconds, handed out earliest first (by due time, then by the order they
// were made in). Waits of one length are made as the clock runs forward, so each length's queue
// is already in that order: adding appends, and only the queues' heads are kept in a heap. The
// cost of a wait grows with the number of distinct lengths waiting, not with the number of waits.
template <class T>
class TimedWaits {
public:
    struct Entry {
        double due;
        uint64_t order;
        T value;
    };

    // A wait of `length` from `now`; `order` rises with every wait made.
    void add(double now, double length, uint64_t order, T value) {
        const uint64_t key = std::bit_cast<uint64_t>(length);
        const double due = now + length;
        // Most waits repeat the length of the one before (a loop of one pause) and end no
        // earlier than the last of their length: they go on the end of its queue. The entry is
        // written straight into its slot (one made on the stack first and copied over stalls
        // the copy until the stack writes land).
        if (m_lastQueue != kNone && key == m_lastKey) {
            RingQueue<Entry>& waits = m_queues[m_lastQueue].waits;
            if (!(due < waits.back().due)) {
                waits.push_back(Entry{due, order, value});
                return;
            }
        }
        addSlow(key, due, order, value);
    }

    bool empty() const { return m_heads.empty(); }
    // The earliest wait; only when not empty.
    const Entry& front() const { return m_queues[m_heads.front()].waits.front(); }
    void pop() { dropFront(); }
    // Takes the earliest wait's value when it is due by `dueBy` and was made before `madeBefore`.
    bool popDue(double dueBy, uint64_t madeBefore, T& value) {
        if (m_heads.empty()) return false;
        const uint32_t q = m_heads.front();
        RingQueue<Entry>& waits = m_queues[q].waits;
        const Entry& first = waits.front();
        if (first.due > dueBy || first.order >= madeBefore) return false;
        value = first.value;
        waits.pop_front();
        if (waits.empty()) {
            dropHead(q);
        } else if (m_heads.size() > 1) {
            siftDown(0);
        }
        return true;
    }

private:
    struct Queue {
        uint64_t key;
        RingQueue<Entry> waits;
    };
    static bool earlier(const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    }
    // The heap keeps the queue whose head is due first on top; with one length waiting, as
    // is usual, it never moves.
    bool before(uint32_t a, uint32_t b) const {
        return earlier(m_queues[a].waits.front(), m_queues[b].waits.front());
    }
    void siftUp(size_t i) {
        while (i > 0) {
            const size_t parent = (i - 1) / 2;
            if (!before(m_heads[i], m_heads[parent])) return;
            std::swap(m_heads[i], m_heads[parent]);
            i = parent;
        }
    }
    void siftDown(size_t i) {
        const size_t n = m_heads.size();
        for (;;) {
            size_t least = i;
            for (size_t child = 2 * i + 1; child <= 2 * i + 2 && child < n; ++child) {
                if (before(m_heads[child], m_heads[least])) least = child;
            }
            if (least == i) return;
            std::swap(m_heads[i], m_heads[least]);
            i = least;
        }
    }
    void dropFront() {
        const uint32_t q = m_heads.front();
        RingQueue<Entry>& waits = m_queues[q].waits;
        waits.pop_front();
        if (waits.empty()) {
            dropHead(q);
        } else {
            siftDown(0);
        }
    }
    // The heap's top queue ran empty. Lengths come and go (a random pause); an empty queue is
    // kept for reuse.
    void dropHead(uint32_t q) {
        m_byLength.erase(m_queues[q].key);
        m_freeQueues.push_back(q);
        if (q == m_lastQueue) m_lastQueue = kNone;
        m_heads.front() = m_heads.back();
        m_heads.pop_back();
        if (!m_heads.empty()) siftDown(0);
    }

    void addSlow(uint64_t key, double due, uint64_t order, T value) {
        const Entry entry{due, order, value};
        const uint32_t q = queueFor(key);
        RingQueue<Entry>& waits = m_queues[q].waits;
        if (waits.empty()) {
            waits.push_back(entry);
            m_heads.push_back(q);
            siftUp(m_heads.size() - 1);
        } else if (!(entry.due < waits.back().due)) {
            waits.push_back(entry);
        } else if (waits.insertSorted(entry, earlier) == 0) {
            // The clock was set back and the queue's head changed: the heap is made again.
            for (size_t i = m_heads.size(); i-- > 0;)
                siftDown(i);
        }
    }

    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t queueFor(uint64_t key) {
        if (m_lastQueue == kNone || m_lastKey != key) {
            auto [it, fresh] = m_byLength.try_emplace(key, 0);
            if (fresh) it->second = newQueue(key);
            m_lastQueue = it->second;
            m_lastKey = key;
        }
        return m_lastQueue;
    }

    uint32_t newQueue(uint64_t key) {
        uint32_t q;
        if (m_freeQueues.empty()) {
            q = static_cast<uint32_t>(m_queues.size());
            m_queues.push_back({});
        } else {
            q = m_freeQueues.back();
            m_freeQueues.pop_back();
        }
        m_queues[q].key = key;
        return q;
    }

    std::vector<Queue> m_queues;
    std::vector<uint32_t> m_freeQueues;
    std::unordered_map<uint64_t, uint32_t> m_byLength;
    uint32_t m_lastQueue = kNone;  // the queue of the last length added, while it holds waits
    uint64_t m_lastKey = 0;
    std::vector<uint32_t> m_heads;  // a heap of the queues that hold waits, earliest head on top
};

}  // namespace bl
