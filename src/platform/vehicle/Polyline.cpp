/*
 * Measures a route in metres along the ground and answers queries by that distance s. The
 * constructor fills m_points and the running totals in m_along; the queries then find a leg
 * through segmentAt and interpolate or measure on it. On a loop, at and direction wrap s, while
 * project and eachPoint count laps, so their distances can exceed the length. Even const queries
 * write m_lastLeg, so they change shared state.
 */
#include "platform/vehicle/Polyline.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

float groundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

glm::vec3 groundDirection(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d(b.x - a.x, 0, b.z - a.z);
    float n = glm::length(d);
    return n > 0 ? d / n : glm::vec3(0, 0, 1);
}

}  // namespace

// Height is ignored, so two points straight above one another count as the same place. The
// tolerance is one millimetre.
bool Polyline::samePlace(const glm::vec3& a, const glm::vec3& b) {
    return groundDistance(a, b) <= 1e-3f;
}

Polyline::Polyline(const std::vector<glm::vec3>& points, bool loop) : m_loop(loop) {
    // Repeated points would make zero-length legs with no direction.
    for (const glm::vec3& p : points) {
        if (m_points.empty() || !samePlace(m_points.back(), p)) m_points.push_back(p);
    }
    // A loop closes itself through segmentEnd, so a last point repeating the first would add a leg
    // of no length.
    if (m_loop && m_points.size() > 1 && samePlace(m_points.back(), m_points.front())) {
        m_points.pop_back();
    }
    // Clearing leaves m_length at 0, which makes empty() true; the queries test that before they
    // touch a leg.
    if (m_points.size() < 2) {
        m_points.clear();
        return;
    }
    m_along.push_back(0);
    // A loop has one leg more than an open path: a 10 m square gives 0, 10, 20, 30, 40.
    for (size_t i = 0; i < segments(); ++i) {
        m_along.push_back(m_along.back() + groundDistance(m_points[i], segmentEnd(i)));
    }
    m_length = m_along.back();
}

float Polyline::wrap(float s) const {
    if (!m_loop || m_length <= 0) return s;
    // fmod keeps the sign: on a 100 m loop, -30 stays -30 and becomes 70 below.
    s = std::fmod(s, m_length);
    return s < 0 ? s + m_length : s;
}

size_t Polyline::segmentAt(float s) const {
    // The last leg whose start is at or before s (the first leg for anything before it).
    const size_t legs = segments();
    const size_t i = m_lastLeg;
    if (i < legs && (i == 0 || m_along[i] <= s) && (i + 1 == legs || s < m_along[i + 1])) {
        return i;
    }
    // Only leg starts are searched, so s at the very end still gives the last leg. With totals 0,
    // 10, 25 on an open path, 12 gives leg 1 and -3 gives leg 0.
    auto it = std::upper_bound(m_along.begin(), m_along.begin() + long(legs), s);
    m_lastLeg = it == m_along.begin() ? 0 : size_t(it - m_along.begin()) - 1;
    return m_lastLeg;
}

glm::vec3 Polyline::at(float s) const {
    if (empty()) return glm::vec3(0.0f);
    s = wrap(s);
    // s is negative here, so this steps back from the first point, at that point's height.
    if (!m_loop && s <= 0) return m_points.front() + direction(0) * s;
    if (!m_loop && s >= m_length) return m_points.back() + direction(m_length) * (s - m_length);
    const size_t i = segmentAt(s);
    const float leg = m_along[i + 1] - m_along[i];
    const float t = leg > 0 ? (s - m_along[i]) / leg : 0.0f;
    return glm::mix(m_points[i], segmentEnd(i), t);
}

size_t Polyline::legAt(float s) const {
    return empty() ? 0 : segmentAt(std::clamp(wrap(s), 0.0f, m_length));
}

glm::vec3 Polyline::direction(float s) const {
    if (empty()) return glm::vec3(0, 0, 1);
    const size_t i = legAt(s);
    return groundDirection(m_points[i], segmentEnd(i));
}

float Polyline::project(const glm::vec3& p, float from, float to) const {
    if (empty()) return from;
    to = std::max(to, from);
    if (!m_loop) {
        from = std::clamp(from, 0.0f, m_length);
        to = std::clamp(to, from, m_length);
    }
    float best = from;
    float bestDistance = groundDistance(at(from), p);
    // Walk the legs that overlap [from, to], counting laps on a loop.
    const float lap = m_loop ? std::floor(from / m_length) * m_length : 0.0f;
    size_t i = segmentAt(from - lap);
    float base = lap;
    // The guard bounds the walk to a little over four laps, however wide the window is.
    for (size_t guard = 0; guard < 4 * segments() + 4; ++guard) {
        const float start = base + m_along[i];
        const float end = base + m_along[i + 1];
        if (start > to) break;
        const glm::vec3& a = m_points[i];
        const glm::vec3& b = segmentEnd(i);
        const glm::vec2 ab(b.x - a.x, b.z - a.z);
        const float len2 = glm::dot(ab, ab);
        float t = len2 > 0 ? glm::dot(glm::vec2(p.x - a.x, p.z - a.z), ab) / len2 : 0.0f;
        float s = std::clamp(start + std::clamp(t, 0.0f, 1.0f) * (end - start), from, to);
        const float d = groundDistance(at(s), p);
        // Strictly nearer, so of two equally near places the one found first stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
        if (++i == segments()) {
            if (!m_loop) break;
            i = 0;
            base += m_length;
        }
    }
    return best;
}

float Polyline::turnAt(size_t i) const {
    if (empty() || (!m_loop && (i == 0 || i + 1 >= m_points.size()))) return 0;
    const size_t n = m_points.size();
    const glm::vec3 in = groundDirection(m_points[(i + n - 1) % n], m_points[i]);
    const glm::vec3 out = groundDirection(m_points[i], m_points[(i + 1) % n]);
    // Rounding can push the dot product just past 1, where acos gives NaN.
    return std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f));
}

float Polyline::shorterLegAt(size_t i) const {
    const size_t n = m_points.size();
    if (empty()) return 0;
    // At an end of an open path the absent leg counts as the whole length, so the real one wins.
    const float before =
        (m_loop || i > 0) ? groundDistance(m_points[(i + n - 1) % n], m_points[i]) : m_length;
    const float after =
        (m_loop || i + 1 < n) ? groundDistance(m_points[i], m_points[(i + 1) % n]) : m_length;
    return std::min(before, after);
}

void Polyline::eachPoint(float from, float to,
                         const std::function<void(size_t, float)>& visit) const {
    if (empty() || to <= from) return;
    const size_t n = m_points.size();
    if (!m_loop) {
        // With from left out and to included, windows that follow on from each other report a
        // point once.
        for (size_t i = 0; i < n; ++i) {
            if (m_along[i] > from && m_along[i] <= to) visit(i, m_along[i]);
        }
        return;
    }
    for (float lap = std::floor(from / m_length) * m_length; lap <= to; lap += m_length) {
        for (size_t i = 0; i < n; ++i) {
            const float s = lap + m_along[i];
            if (s > from && s <= to) visit(i, s);
        }
    }
}

}  // namespace bl
