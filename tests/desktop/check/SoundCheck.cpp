// Checks a capture of the game's sound (SDL's disk audio driver: raw 16-bit stereo at 44.1 kHz)
// against the marks the run wrote (--sound-marks: a line a frame, the game time and the sample
// frames mixed by then), so each span below is measured where the game played it:
//   sound_check menu CAPTURE MARKS    the menu is not silent
//   sound_check startup CAPTURE MARKS the start-up screens' tune is heard from the splash on,
//                                     the Start button's click (Return at 5 s) stands out,
//                                     and nothing comes near full scale
//   sound_check drive CAPTURE MARKS   the idling engine is heard over the music, grows louder
//                                     with the throttle, and the crash into a building stands
//                                     out as a peak, without the mix clipping
// The drive's spans follow the keys of its CTest: the opening is skipped at 2 s, the starter
// turns at 4 s and the engine runs from 7 s, full throttle from 8 s, and the bus swerves into
// a building between 11 and 14 s.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kRate = 44100;

struct Capture {
    std::vector<int16_t> samples;                  // interleaved stereo
    std::vector<std::pair<double, double>> marks;  // game time, frames mixed

    // The capture's frame at a game time, between the marks around it.
    size_t frameAt(double t) const {
        if (marks.empty()) return 0;
        auto it = std::lower_bound(marks.begin(), marks.end(), t,
                                   [](const auto& m, double x) { return m.first < x; });
        if (it == marks.end()) return static_cast<size_t>(marks.back().second);
        if (it == marks.begin()) return static_cast<size_t>(it->second);
        auto before = std::prev(it);
        double f = (t - before->first) / std::max(it->first - before->first, 1e-9);
        return static_cast<size_t>(before->second + f * (it->second - before->second));
    }
};

struct Level {
    double rms = -INFINITY;  // dBFS
    double peak = -INFINITY;
};

double dB(double x) { return x > 0 ? 20 * std::log10(x / 32768.0) : -INFINITY; }

Level measure(const Capture& c, size_t from, size_t to) {
    to = std::min(to, c.samples.size() / 2);
    if (from >= to) return {};
    double sum = 0, peak = 0;
    for (size_t i = 2 * from; i < 2 * to; ++i) {
        double s = c.samples[i];
        sum += s * s;
        peak = std::max(peak, std::abs(s));
    }
    return {dB(std::sqrt(sum / double(2 * (to - from)))), dB(peak)};
}

Level span(const Capture& c, double from, double to) {
    return measure(c, c.frameAt(from), c.frameAt(to));
}

// The loudest 50 ms of a span.
Level loudest(const Capture& c, double from, double to) {
    const size_t window = static_cast<size_t>(0.05 * kRate);
    Level best;
    for (size_t f = c.frameAt(from); f + window <= c.frameAt(to); f += window / 2) {
        Level l = measure(c, f, f + window);
        if (l.rms > best.rms) best = l;
    }
    return best;
}

bool read(const char* raw, const char* marksFile, Capture& c) {
    std::ifstream in(raw, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the capture\n", raw);
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    c.samples.resize(bytes.size() / 2);
    for (size_t i = 0; i < c.samples.size(); ++i)
        c.samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                            static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    std::ifstream marks(marksFile);
    double t = 0, frames = 0;
    while (marks >> t >> frames)
        c.marks.emplace_back(t, frames);
    if (c.marks.empty()) {
        std::fprintf(stderr, "%s: no marks\n", marksFile);
        return false;
    }
    return true;
}

void report(const char* what, const Level& l) {
    std::printf("%-14s rms %6.1f dBFS  peak %6.1f dBFS\n", what, l.rms, l.peak);
}

bool check(bool ok, const char* message) {
    if (!ok) std::fprintf(stderr, "sound_check: %s\n", message);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: sound_check menu|startup|drive CAPTURE MARKS\n");
        return 2;
    }
    const std::string mode = argv[1];
    Capture c;
    if (!read(argv[2], argv[3], c)) return 1;
    bool ok = true;
    if (mode == "menu") {
        Level menu = span(c, 1.0, 3.0);
        report("menu", menu);
        ok &= check(menu.rms > -40, "the menu is silent");
    } else if (mode == "startup") {
        Level splash = span(c, 0.5, 4.5);
        Level click = loudest(c, 5.0, 5.4);
        Level whole = measure(c, 0, c.samples.size() / 2);
        report("splash, title", splash);
        report("click", click);
        report("whole start-up", whole);
        ok &= check(splash.rms > -40, "the start-up is silent");
        ok &= check(click.peak > splash.peak + 3, "the click does not stand out");
        ok &= check(whole.peak < -3, "the start-up peaks above -3 dBFS");
    } else if (mode == "drive") {
        Level music = span(c, 2.3, 3.9);
        Level idle = span(c, 7.3, 7.9);
        Level throttle = span(c, 9.0, 10.5);
        Level crash = loudest(c, 11.0, 14.0);
        report("music alone", music);
        report("idling", idle);
        report("full throttle", throttle);
        report("crash", crash);
        ok &= check(idle.rms > music.rms + 3, "the idling engine is not heard over the music");
        ok &= check(throttle.rms > idle.rms + 2, "the engine grows no louder with the throttle");
        ok &= check(crash.rms > throttle.rms + 4, "the crash does not stand out");
        // The limiter keeps the loudest moment under full scale, which a clipped mix reaches.
        const Level whole = measure(c, 0, c.samples.size() / 2);
        report("whole drive", whole);
        ok &= check(whole.peak < -0.1, "the mix clips");
    } else {
        std::fprintf(stderr, "sound_check: no check called '%s'\n", mode.c_str());
        return 2;
    }
    return ok ? 0 : 1;
}
