#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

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
        const uint32_t q = queueFor(std::bit_cast<uint64_t>(length));
        std::deque<Entry>& waits = m_queues[q].waits;
        const Entry entry{now + length, order, value};
        if (waits.empty()) {
            waits.push_back(entry);
            m_heads.push_back(q);
            std::push_heap(m_heads.begin(), m_heads.end(), Later{this});
        } else if (!(entry.due < waits.back().due)) {
            waits.push_back(entry);
        } else {
            // The clock was set back: keep the queue sorted, and the heap if its head changed.
            const auto at = std::upper_bound(waits.begin(), waits.end(), entry, earlier);
            const bool newHead = at == waits.begin();
            waits.insert(at, entry);
            if (newHead) std::make_heap(m_heads.begin(), m_heads.end(), Later{this});
        }
    }

    bool empty() const { return m_heads.empty(); }
    // The earliest wait; only when not empty.
    const Entry& front() const { return m_queues[m_heads.front()].waits.front(); }
    void pop() {
        const uint32_t q = m_heads.front();
        std::pop_heap(m_heads.begin(), m_heads.end(), Later{this});
        m_heads.pop_back();
        Queue& queue = m_queues[q];
        queue.waits.pop_front();
        if (queue.waits.empty()) {
            // Lengths come and go (a random pause); an empty queue is kept for reuse.
            m_byLength.erase(queue.key);
            m_freeQueues.push_back(q);
            if (q == m_lastQueue) m_lastQueue = kNone;
        } else {
            m_heads.push_back(q);
            std::push_heap(m_heads.begin(), m_heads.end(), Later{this});
        }
    }

private:
    struct Queue {
        uint64_t key;
        std::deque<Entry> waits;
    };
    static bool earlier(const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    }
    // The heap's order: the queue whose head is due later sinks.
    struct Later {
        const TimedWaits* waits;
        bool operator()(uint32_t a, uint32_t b) const {
            return earlier(waits->m_queues[b].waits.front(), waits->m_queues[a].waits.front());
        }
    };

    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t queueFor(uint64_t key) {
        // Most waits repeat the length of the one before (a loop of one pause).
        if (m_lastQueue != kNone && m_queues[m_lastQueue].key == key) return m_lastQueue;
        auto [it, fresh] = m_byLength.try_emplace(key, 0);
        if (fresh) it->second = newQueue(key);
        m_lastQueue = it->second;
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
    uint32_t m_lastQueue = kNone;
    std::vector<uint32_t> m_heads;  // a heap of the queues that hold waits, earliest head on top
};

}  // namespace bl
