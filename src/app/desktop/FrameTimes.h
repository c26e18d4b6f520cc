#pragma once

#include <string>
#include <vector>

namespace busline {

// Frame durations gathered for a report: their mean and a high percentile.
class FrameTimes {
public:
    void add(double seconds) { m_seconds.push_back(seconds); }
    size_t count() const { return m_seconds.size(); }
    double mean() const;
    // The duration that this fraction of the frames (0.99 for the 99th percentile) do not
    // exceed, by the nearest-rank rule; 0 with no frames.
    double percentile(double fraction) const;
    // "600 frames at 1280x720: mean 7.41 ms, 99th percentile 11.02 ms"
    std::string report(int width, int height) const;

private:
    std::vector<double> m_seconds;
};

}  // namespace busline
