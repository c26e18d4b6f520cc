#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace bl {

// A route through points, measured by distance along it on the ground (x, z); heights are
// carried along. On a loop, distances beyond the length go round again; on an open path the
// ends carry on straight, so look-ahead points past the end still make sense.
class Polyline {
public:
    Polyline() = default;
    // Points in the same place on the ground as the one before are dropped.
    Polyline(const std::vector<glm::vec3>& points, bool loop);
    static bool samePlace(const glm::vec3& a, const glm::vec3& b);

    // Fewer than two distinct points: nothing to follow.
    bool empty() const { return m_length <= 0; }
    bool loop() const { return m_loop; }
    float length() const { return m_length; }

    glm::vec3 at(float s) const;
    // The point that starts the leg s lies on.
    size_t legAt(float s) const;
    // Unit ground direction at s.
    glm::vec3 direction(float s) const;
    // The distance in [from, to] whose point is nearest to p on the ground.
    float project(const glm::vec3& p, float from, float to) const;
    // How sharply the path turns at point i, radians (0 at the ends of an open path).
    float turnAt(size_t i) const;
    // Length of the shorter of the two legs meeting at point i.
    float shorterLegAt(size_t i) const;
    // Calls visit(i, s) for each point whose distance s (counting laps on a loop) lies in
    // (from, to], in order.
    void eachPoint(float from, float to, const std::function<void(size_t, float)>& visit) const;
    // s brought into [0, length) on a loop; unchanged on an open path.
    float wrap(float s) const;

private:
    size_t segments() const { return m_loop ? m_points.size() : m_points.size() - 1; }
    const glm::vec3& segmentEnd(size_t i) const { return m_points[(i + 1) % m_points.size()]; }
    size_t segmentAt(float s) const;

    std::vector<glm::vec3> m_points;
    std::vector<float> m_along;  // per point; on a loop one more: the whole length
    // The leg found last: whoever follows the line asks about the same leg again and again.
    mutable size_t m_lastLeg = 0;
    float m_length = 0;
    bool m_loop = false;
};

}  // namespace bl
