#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/analytics/AnalyticsService.h"

namespace bl {

// Our own analytics: every event is one JSON line appended to a log file beside the save
// ({"time": "2026-12-23T21:15:37Z", "name": "Game_Started", "parameters": {}}), written
// through at once so a crash keeps every logged event. Every line in the file is whole: a line
// the disk took only part of is cut off again, and a broken last line found when the file is
// opened (left by a crash or a full disk in an earlier run) is cut off before anything is
// added. Memory stays bounded however long the game runs: only the latest events are kept to
// look at, and lines the file refuses (a full disk) wait, the latest kMaxUnwritten of them,
// and are tried again every kRetrySeconds. Without a file (a save kept in memory) events are
// only kept in memory. The dependency check's outcome is a setting.
class JsonLinesAnalytics : public AnalyticsService {
public:
    struct Settings {
        Status dependencies = Status::Available;
        double checkSeconds = 0.1;
    };
    static constexpr const char* kFileName = "events.jsonl";
    static constexpr size_t kRecentEvents = 100;
    static constexpr size_t kMaxUnwritten = 1000;
    static constexpr double kRetrySeconds = 5;

    // The "analytics" section: {"dependencies": "Available" | "UnavailableMissing" | ...,
    // "checkSeconds": 0.1}.
    static Settings read(const nlohmann::json& section, std::vector<std::string>& problems);

    JsonLinesAnalytics(Engine& engine, Settings settings,
                       std::optional<std::filesystem::path> file);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void checkDependencies(Checked done) override;
    bool start() override;
    void logEvent(const std::string& name, const nlohmann::json& parameters) override;
    void beforeFrame() override;

    // The latest events, at most kRecentEvents.
    const std::deque<nlohmann::json>& events() const { return m_recent; }
    // Lines waiting for the file to take them.
    size_t unwritten() const { return m_unwritten.size(); }
    bool started() const { return m_started; }

private:
    // Opens the file for appending, cutting off a broken last line; false when it cannot.
    bool openFile();
    bool cutBrokenTail();
    // Appends one whole line, or nothing.
    bool appendLine(const std::string& line);
    // Writes the waiting lines in order; on a refusal says so once and tries again later.
    void writeUnwritten();

    Engine& m_engine;
    Settings m_settings;
    std::optional<std::filesystem::path> m_file;
    int m_fd = -1;
    bool m_failing = false;
    double m_retryAt = 0;
    size_t m_lost = 0;  // lines dropped from a full queue while the file refused them
    bool m_started = false;
    std::deque<nlohmann::json> m_recent;
    std::deque<std::string> m_unwritten;
    std::vector<std::pair<double, Checked>> m_checks;
};

}  // namespace bl
