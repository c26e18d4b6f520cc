/*
 * Works out the statistics of the gathered frame durations on demand; report() puts them on one
 * line, with seconds turned into milliseconds.
 */
#include "app/desktop/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace busline {

double FrameTimes::mean() const {
    if (m_seconds.empty()) return 0;
    return std::accumulate(m_seconds.begin(), m_seconds.end(), 0.0) /
           static_cast<double>(m_seconds.size());
}

double FrameTimes::percentile(double fraction) const {
    if (m_seconds.empty()) return 0;
    std::vector<double> sorted = m_seconds;
    std::sort(sorted.begin(), sorted.end());
    // The rank counts from 1: the median of 5 frames is ceil(2.5) = 3, so sorted[2]. A fraction of
    // 0 gives rank 0, which is read as the fastest frame.
    auto rank = static_cast<size_t>(
        std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size())));
    return sorted[rank == 0 ? 0 : rank - 1];
}

std::string FrameTimes::report(int width, int height) const {
    // At least 1, so that the divisions below hold with no frames.
    const size_t frames = std::max<size_t>(count(), 1);
    char line[240];
    std::snprintf(line, sizeof line,
                  "%zu frames at %dx%d: mean %.2f ms, p50 %.2f ms, p99 %.2f ms, max %.2f ms; a "
                  "frame %zu draw calls, %zu triangles",
                  count(), width, height, mean() * 1000, percentile(0.5) * 1000,
                  percentile(0.99) * 1000, percentile(1.0) * 1000, m_drawCalls / frames,
                  m_triangles / frames);
    return line;
}

}  // namespace busline
