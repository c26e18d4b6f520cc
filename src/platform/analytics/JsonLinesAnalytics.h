#pragma once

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
// added. Without a file (a save kept in memory) events are only kept in memory. The
// dependency check's outcome is a setting.
class JsonLinesAnalytics : public AnalyticsService {
public:
    struct Settings {
        Status dependencies = Status::Available;
        double checkSeconds = 0.1;
    };
    static constexpr const char* kFileName = "events.jsonl";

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

    const std::vector<nlohmann::json>& events() const { return m_events; }
    bool started() const { return m_started; }

private:
    // Opens the file for appending, cutting off a broken last line; false when it cannot.
    bool openFile();
    // Appends one whole line, or nothing.
    bool appendLine(const std::string& line);

    Engine& m_engine;
    Settings m_settings;
    std::optional<std::filesystem::path> m_file;
    int m_fd = -1;
    bool m_fileFailed = false;
    bool m_started = false;
    std::vector<nlohmann::json> m_events;
    std::vector<std::pair<double, Checked>> m_checks;
};

}  // namespace bl
