/*
 * Logs analytics events as JSON lines and answers dependency checks with a configured status.
 * logEvent() keeps each event in m_recent and queues its line in m_unwritten, which
 * writeUnwritten() empties through openFile() and appendLine(). After a refusal m_failing holds
 * back further writes until beforeFrame() reaches m_retryAt. m_fd is -1 while the file is closed,
 * and each opening checks the file's tail before anything is added.
 */
#include "platform/analytics/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    // A missing status keeps the default without a report; an unknown one keeps it too but is
    // refused.
    if (!status.empty()) {
        bool known = false;
        for (Status st : {Status::Available, Status::UnavailableMissing,
                          Status::UnavailableDisabled, Status::UnavailableOther}) {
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

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (m_fd >= 0) ::close(m_fd);
}

// Needs m_file to be set, which logEvent() checks. A failure to create the directory is not
// handled here, as the open below then fails.
bool JsonLinesAnalytics::openFile() {
    std::error_code ec;
    if (m_file->has_parent_path()) std::filesystem::create_directories(m_file->parent_path(), ec);
    // Reading is needed to inspect the tail, and O_APPEND puts each write at the current end, also
    // after a truncation.
    m_fd = ::open(m_file->c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0) return false;
    if (cutBrokenTail()) return true;
    // Opened again at the next try, so that the tail is looked at again.
    ::close(m_fd);
    m_fd = -1;
    return false;
}

// Scans backwards in blocks of up to 4096 bytes, with end as the number of bytes to keep. For the
// six bytes of "{a}", a newline and "{b", end goes from 6 to 4, just past the newline. A file with
// no newline is cut to nothing.
bool JsonLinesAnalytics::cutBrokenTail() {
    // Back to the end of the last whole line: a broken tail would join the next event.
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return false;
    off_t end = st.st_size;
    for (bool found = false; end > 0 && !found;) {
        char block[4096];
        const off_t from = std::max<off_t>(0, end - static_cast<off_t>(sizeof block));
        const ssize_t got = ::pread(m_fd, block, static_cast<size_t>(end - from), from);
        if (got != end - from) return false;
        while (end > from && !found) {
            found = block[end - 1 - from] == '\n';
            if (!found) --end;
        }
    }
    if (end != st.st_size) {
        if (::ftruncate(m_fd, end) != 0) return false;
        m_engine.log().warning("[Analytics] Cut off a broken last line of " + m_file->string() +
                               ".");
    }
    return true;
}

bool JsonLinesAnalytics::appendLine(const std::string& line) {
    struct stat st {};
    // The size before the write is the length to return to if only part of the line goes in, so
    // nothing else may append to the file meanwhile.
    if (::fstat(m_fd, &st) != 0) return false;
    const ssize_t written = ::write(m_fd, line.data(), line.size());
    if (written == static_cast<ssize_t>(line.size())) return true;
    // A full disk took part of the line, or none: take the part back.
    if (::ftruncate(m_fd, st.st_size) != 0) {
        m_engine.log().error("[Analytics] Could not cut a broken line off " + m_file->string() +
                             ".");
        // Opened again at the next try, which cuts the broken tail before writing on.
        ::close(m_fd);
        m_fd = -1;
    }
    return false;
}

// The answer waits for beforeFrame() even when checkSeconds is 0.
void JsonLinesAnalytics::checkDependencies(Checked done) {
    m_checks.emplace_back(m_engine.clock().realTime + m_settings.checkSeconds, std::move(done));
}

bool JsonLinesAnalytics::start() {
    m_started = m_settings.dependencies == Status::Available;
    return m_started;
}

void JsonLinesAnalytics::logEvent(const std::string& name, const nlohmann::json& parameters) {
    if (!m_started) throw std::runtime_error("Analytics is not started; \"" + name + "\" dropped.");
    if (name.empty()) throw std::runtime_error("An analytics event needs a name.");
    nlohmann::json line = {{"time", utcNow()}, {"name", name}, {"parameters", parameters}};
    if (m_file) {
        // Room is made before adding, so the queue never exceeds the limit: the 1001st waiting
        // line pushes out the first.
        if (m_unwritten.size() == kMaxUnwritten) {
            m_unwritten.pop_front();
            ++m_lost;
        }
        m_unwritten.push_back(line.dump() + '\n');
    }
    // Moved only after the line was serialised above, as the move gives up its contents.
    m_recent.push_back(std::move(line));
    if (m_recent.size() > kRecentEvents) m_recent.pop_front();
    // While the file is failing, events only queue up, so a full disk is not tried again at every
    // event.
    if (m_file && !m_failing) writeUnwritten();
}

void JsonLinesAnalytics::writeUnwritten() {
    const bool open = m_fd >= 0 || openFile();
    // A line leaves the queue only once it is wholly written, so a refused one stays in front and
    // the order holds. appendLine() may close the file, but it then returns false and ends the
    // loop.
    while (open && !m_unwritten.empty() && appendLine(m_unwritten.front()))
        m_unwritten.pop_front();
    if (m_unwritten.empty()) {
        if (m_failing) {
            m_engine.log().info(
                "[Analytics] " + m_file->string() + " takes events again" +
                (m_lost ? "; " + std::to_string(m_lost) + " were lost meanwhile" : "") + ".");
        }
        m_failing = false;
        m_lost = 0;
        return;
    }
    if (!m_failing) {
        // The player hears once, not at every retry.
        m_engine.log().error("[Analytics] Could not write " + m_file->string() +
                             "; events are kept in memory only, the latest " +
                             std::to_string(kMaxUnwritten) + ", and written when it can be.");
    }
    m_failing = true;
    m_retryAt = m_engine.clock().realTime + kRetrySeconds;
}

void JsonLinesAnalytics::beforeFrame() {
    const double now = m_engine.clock().realTime;
    if (m_failing && now >= m_retryAt) writeUnwritten();
    // Collected first and called afterwards, because a callback may ask for another check and so
    // change m_checks during the walk.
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
