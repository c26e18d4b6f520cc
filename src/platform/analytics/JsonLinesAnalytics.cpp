/*
 * Records analytics events in memory and, when given a path, as JSON lines in a file.
 * checkDependencies() queues a callback that beforeFrame() answers with the configured status,
 * while start() decides from that same setting whether logEvent() accepts events. A write failure
 * turns the file off for the rest of the run, but events keep collecting in memory.
 */
#include "platform/analytics/JsonLinesAnalytics.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/SettingsReader.h"

namespace bl {

namespace {

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

}  // namespace

JsonLinesAnalytics::Settings JsonLinesAnalytics::read(const nlohmann::json& section,
                                                      std::vector<std::string>& problems) {
    Settings s;
    SettingsReader r(section, "analytics", problems);
    r.number("checkSeconds", s.checkSeconds, 0, 600);
    std::string status;
    r.text("dependencies", status);
    if (!status.empty()) {
        bool known = false;
        for (Status st : {Status::Available, Status::UnavailableMissing,
                          Status::UnavailableDisabled, Status::UnavailableOther}) {
            // Compared with statusName(), so the accepted spellings follow that function.
            if (status == statusName(st)) {
                s.dependencies = st;
                known = true;
            }
        }
        if (!known) r.refuse("dependencies", "\"" + status + "\" is not a dependency status");
    }
    return s;
}

JsonLinesAnalytics::JsonLinesAnalytics(Engine& engine, Settings settings,
                                       std::optional<std::filesystem::path> file)
    : m_engine(engine), m_settings(settings), m_file(std::move(file)) {}

void JsonLinesAnalytics::checkDependencies(Checked done) {
    m_checks.emplace_back(m_engine.clock().realTime + m_settings.checkSeconds, std::move(done));
}

// Does not need an earlier checkDependencies() call, as it reads the setting directly.
bool JsonLinesAnalytics::start() {
    m_started = m_settings.dependencies == Status::Available;
    return m_started;
}

void JsonLinesAnalytics::logEvent(const std::string& name, const nlohmann::json& parameters) {
    if (!m_started) throw std::runtime_error("Analytics is not started; \"" + name + "\" dropped.");
    if (name.empty()) throw std::runtime_error("An analytics event needs a name.");
    nlohmann::json line = {{"time", utcNow()}, {"name", name}, {"parameters", parameters}};
    // Stored before any file work, so a failed write cannot lose the event from memory.
    m_events.push_back(line);
    if (!m_file || m_fileFailed) return;
    if (!m_out.is_open()) {
        std::error_code ec;
        // An error here is not examined: if the directory is missing, the open fails and the
        // stream test below reports it.
        if (m_file->has_parent_path())
            std::filesystem::create_directories(m_file->parent_path(), ec);
        m_out.open(*m_file, std::ios::app);
    }
    m_out << line.dump() << '\n';
    // Flushed before the test, since a buffered write error may show only then.
    m_out.flush();
    if (!m_out) {
        // The events stay in memory; the player hears once.
        m_fileFailed = true;
        m_engine.log().error("[Analytics] Could not write " + m_file->string() +
                             "; events are kept in memory only.");
    }
}

void JsonLinesAnalytics::beforeFrame() {
    const double now = m_engine.clock().realTime;
    // Callbacks run after the loop, because one that calls checkDependencies() again would grow
    // m_checks and invalidate the iterator.
    std::vector<Checked> due;
    for (auto it = m_checks.begin(); it != m_checks.end();) {
        if (it->first <= now + 1e-9) {
            due.push_back(std::move(it->second));
            it = m_checks.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& done : due) {
        if (done) done(m_settings.dependencies);
    }
}

}  // namespace bl
