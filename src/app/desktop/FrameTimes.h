#pragma once

#include <string>
#include <vector>

namespace busline {

// Frame durations gathered for a report, with what each frame drew: the mean, the median, a high
// percentile and the slowest, and the draw calls and triangles of an average frame.
class FrameTimes {
public:
    void add(double seconds, size_t drawCalls = 0, size_t triangles = 0) {
        m_seconds.push_back(seconds);
        m_drawCalls += drawCalls;
        m_triangles += triangles;
    }
    size_t count() const { return m_seconds.size(); }
    double mean() const;
    // The duration that this fraction of the frames (0.99 for the 99th percentile) do not
    // exceed, by the nearest-rank rule; 0 with no frames.
    double percentile(double fraction) const;
    // "600 frames at 1280x720: mean 7.41 ms, p50 7.20 ms, p99 11.02 ms, max 12.50 ms; a frame
    // 214 draw calls, 61520 triangles"
    std::string report(int width, int height) const;

private:
    std::vector<double> m_seconds;
    size_t m_drawCalls = 0;
    size_t m_triangles = 0;
};

}  // namespace busline
