/*
 * Reads the build list, turns scene files and templates into objects, and swaps a new scene in at
 * the end of a frame. A direct load reads and builds at once; a background load reads and parses
 * on a worker, then beforeFrame builds the scene and holds it until activation is allowed. Both
 * meet in requestSwap, which has room for one waiting scene, so the latest request wins. Loads by
 * index or name search the entries that readBuildList stored, so it has to run first. Templates
 * stay in memory by path once read, and a large background load can have them read ahead.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <map>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/scene/ContentPath.h"
#include "platform/scene/SceneReader.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBuildList = "build.json";

// The log keeps one line per failure, whatever names and paths the content holds.
std::string oneLine(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Taken as unsigned so that bytes from 0x80 up, such as those of UTF-8 text, pass the test
    // below instead of counting as negative.
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // The byte 0x1b, for example, gives the digits 1 and b and is written as \x1b.
            out += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        }
    }
    return out;
}

std::string sceneFailure(std::string_view file, const std::string& reason) {
    return oneLine("Scene '" + std::string(file) + "' could not be loaded: " + reason);
}

// Runs a public entry point so that nothing it meets can leave it as an exception.
template <class R, class F>
R shielded(Log& log, R failed, F&& body) {
    // R comes from the failure value alone and the body's result converts to it, which is why
    // callers spell out the type of a null result.
    try {
        return body();
    } catch (const std::exception& e) {
        log.error(oneLine(std::string("The scene loader failed: ") + e.what()));
    } catch (...) {
        log.error("The scene loader failed.");
    }
    return failed;
}

const Json* member(const Json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool validIndex(const Json& index) {
    // Asked first because an unsigned value above the signed range would turn negative if read as
    // int64_t. Passing either test means that the later get<int>() loses nothing; 1.0 is a
    // floating number and is refused.
    if (index.is_number_unsigned()) return index.get<uint64_t>() <= INT_MAX;
    return index.is_number_integer() && index.get<int64_t>() >= 0 &&
           index.get<int64_t>() <= INT_MAX;
}

// The entries of build.json; empty on success, otherwise the place and the reason.
std::string readBuildEntries(const Json& document, std::vector<BuildEntry>& out) {
    // Entries found before a mistake stay in the output, so the caller must drop the list when a
    // reason is returned.
    if (!document.is_object()) return "expected a JSON object at the top";
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "scenes") return "unknown key '" + it.key() + "'";
    }
    const Json* scenes = member(document, "scenes");
    // A document without the key is an empty build list, not a failure.
    if (!scenes) return {};
    if (!scenes->is_array()) return "scenes: expected a list";
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& e = (*scenes)[i];
        const std::string place = "scenes[" + std::to_string(i) + "]";
        if (!e.is_object()) return place + ": expected a JSON object";
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() != "index" && it.key() != "name" && it.key() != "file") {
                return place + ": unknown key '" + it.key() + "'";
            }
        }
        BuildEntry entry;
        const Json* index = member(e, "index");
        if (!index) return place + ": an entry needs an \"index\"";
        if (!validIndex(*index)) return place + ", index: expected a whole number from 0 up";
        entry.index = index->get<int>();
        const Json* name = member(e, "name");
        if (!name) return place + ": an entry needs a \"name\"";
        if (!name->is_string() || name->get<std::string>().empty()) {
            return place + ", name: expected a scene name";
        }
        entry.name = name->get<std::string>();
        // A missing or null file leaves the entry's file empty. Such an entry is valid in the
        // list, but loadable refuses it when it is asked for.
        if (const Json* file = member(e, "file"); file && !file->is_null()) {
            if (!file->is_string() || file->get<std::string>().empty()) {
                return place + ", file: expected a path under content/, or null";
            }
            entry.file = file->get<std::string>();
        }
        // With both the index and the name unique, a search by either has at most one match.
        for (const BuildEntry& seen : out) {
            if (seen.index == entry.index) {
                return place + ": build index " + std::to_string(entry.index) + " is listed twice";
            }
            if (seen.name == entry.name)
                return place + ": the name '" + entry.name + "' is listed twice";
        }
        out.push_back(std::move(entry));
    }
    return {};
}

// The scene read for the end of the frame. The work queued with the engine holds it weakly, so
// a loader that is gone leaves nothing to swap.
struct PendingSwap {
    std::unique_ptr<Scene> scene;
    std::vector<ObjectHandle> keep;
    std::shared_ptr<LoadOperation> operation;
    // True from handing the swap to the engine until it runs, so several requests in one frame
    // queue it once.
    bool queued = false;
};

// What the worker hands back: a document, or no document and the reason.
struct Parsed {
    std::optional<Json> document;
    std::string error;
};

// One load from its request until it is handed to requestSwap or fails. Whether the scene is set
// tells advance which stage it is in: reading, or waiting for permission.
struct BackgroundLoad {
    BuildEntry entry;
    std::shared_ptr<LoadOperation> operation;
    std::shared_ptr<std::atomic<float>> progress;  // written by the worker
    std::future<Parsed> parsing;
    std::unique_ptr<Scene> scene;  // once built, waiting to be allowed in
    std::vector<ObjectHandle> keep;
};

// Templates read ahead, by their paths under resources/.
using ReadAhead = std::vector<std::pair<std::string, std::shared_ptr<const Json>>>;
// A content folder with more templates than this has the rest read when first placed.
constexpr size_t kReadAheadFiles = 64;
// 16 << 20 is 16777216 bytes of file text in total; the file that crosses the limit is not kept.
constexpr std::uintmax_t kReadAheadBytes = 16u << 20;
// The size of a scene file whose background load starts the reading ahead.
constexpr std::uintmax_t kReadAheadBeside = 256u << 10;

// How far a background load has come at each step.
constexpr float kReadProgress = 0.3f;
// The worker reports 0.3 once the text is read and 0.6 once it is parsed; building then takes the
// load to the held value.
constexpr float kParsedProgress = 0.6f;

}  // namespace

// Holds the state behind the loader's public calls. The reader's callback captures this object's
// address, so it must not be moved; the loader keeps it behind a unique_ptr.
struct SceneLoader::Impl {
    Impl(Engine& e, const Registry& registry, const fs::path& root)
        : engine(e),
          content(root),
          reader(registry, [this](std::string_view path, std::string& error) {
              return fetchTemplate(path, error);
          }) {}

    // Looks among the templates already read, then in what was read ahead, and only then on disk.
    // The first miss after a read-ahead has started waits for that worker to finish. Failures are
    // not remembered, so a template that could not be read is tried again next time.
    std::shared_ptr<const Json> fetchTemplate(std::string_view path, std::string& error) {
        if (auto it = templates.find(path); it != templates.end()) return it->second;
        if (takeReadAhead()) {
            if (auto it = templates.find(path); it != templates.end()) return it->second;
        }
        // Checks the bare path before the prefix is added; "/x" would become "resources//x.json"
        // and no longer look absolute.
        error = ContentPath::refuse(path);
        if (!error.empty()) return nullptr;
        std::optional<fs::path> file = content.resolve(resourceFile(path), error);
        std::string text;
        if (!file || !SceneReader::readFile(*file, text, error)) return nullptr;
        std::optional<Json> document = SceneReader::parse(text, error);
        if (!document) return nullptr;
        auto shared = std::make_shared<const Json>(std::move(*document));
        templates.emplace(std::string(path), shared);
        return shared;
    }

    static std::string resourceFile(std::string_view path) {
        // The path "town/house" gives "resources/town/house.json".
        return "resources/" + std::string(path) + ".json";
    }

    // Every template under resources/, read on a worker while the first background load of a
    // large scene reads its file, so that placing a town later does not wait for its file. A
    // template is kept only when it would be taken as it is when first placed: its path is allowed,
    // it resolves inside the content folder and it reads cleanly. Any other is read when placed and
    // refused then, with its reason.
    void readAhead() {
        // One read-ahead per loader, whether it is still running or already taken. If no thread
        // could be started neither flag is set, so the next large load tries again.
        if (readingAhead.valid() || readAheadTaken) return;
        // Works on its own copy of the content path and returns its result, so the worker shares
        // no state with the loader.
        auto work = [content = content] {
            ReadAhead out;
            const fs::path resources = content.root() / "resources";
            std::error_code ec;
            std::uintmax_t bytes = 0;
            size_t files = 0;
            // A missing resources folder sets the error code, and the loop ends at once with
            // nothing read.
            for (fs::recursive_directory_iterator it(resources, ec), end; !ec && it != end;
                 it.increment(ec)) {
                if (it->path().extension() != ".json") continue;
                // Counts every .json file met, including those skipped below, so the 65th ends the
                // walk.
                if (++files > kReadAheadFiles) break;
                // Turns the file's place back into the key that fetchTemplate looks up:
                // "resources/town/house.json" becomes "town/house", with '/' on every platform.
                std::string path =
                    it->path().lexically_relative(resources).replace_extension().generic_string();
                std::string error = ContentPath::refuse(path);
                if (!error.empty()) continue;
                std::optional<fs::path> file = content.resolve(resourceFile(path), error);
                std::string text;
                if (!file || !SceneReader::readFile(*file, text, error)) continue;
                bytes += text.size();
                if (bytes > kReadAheadBytes) break;
                if (std::optional<Json> document = SceneReader::parse(text, error)) {
                    out.emplace_back(std::move(path),
                                     std::make_shared<const Json>(std::move(*document)));
                }
            }
            return out;
        };
        try {
            readingAhead = std::async(std::launch::async, work);
        } catch (const std::system_error&) {
            // No thread to be had: each template is read when first placed.
        }
    }

    // Adds what was read ahead to the templates, once; false when there was nothing to take.
    bool takeReadAhead() {
        // The future is valid from the start of the reading until get() below empties it, so the
        // merge happens at most once.
        if (!readingAhead.valid()) return false;
        // Set before get(), which can throw; a failed read-ahead counts as used up and is not
        // started again.
        readAheadTaken = true;
        try {
            // Blocks until the worker is done. A template already in the map keeps its place,
            // since emplace does not overwrite.
            for (auto& [path, document] : readingAhead.get())
                templates.emplace(std::move(path), std::move(document));
        } catch (const std::exception&) {
            // Nothing read ahead: each template is read when first placed.
        }
        return true;
    }

    std::optional<Json> readDocument(std::string_view file, std::string& error) const {
        std::optional<fs::path> path = content.resolve(file, error);
        std::string text;
        if (!path || !SceneReader::readFile(*path, text, error)) return std::nullopt;
        return SceneReader::parse(text, error);
    }

    // Builds a scene apart from the active one. On an error the partly built scene is destroyed
    // with its pointer and the keep list is left untouched.
    std::unique_ptr<Scene> build(const Json& document, std::string name, int index,
                                 std::vector<ObjectHandle>& keep, std::string& error) {
        auto scene = std::make_unique<Scene>(engine, std::move(name), index);
        SceneReader::Result built = reader.buildScene(document, *scene);
        if (!built.error.empty()) {
            error = built.error;
            return nullptr;
        }
        keep = std::move(built.keep);
        return scene;
    }

    std::unique_ptr<Scene> readScene(std::string_view file, std::string name, int index,
                                     std::vector<ObjectHandle>& keep, std::string& error) {
        std::optional<Json> document = readDocument(file, error);
        return document ? build(*document, std::move(name), index, keep, error) : nullptr;
    }

    // Leaves a built scene to be swapped in at the end of the frame. If A and then B are asked for
    // in one frame, A is dropped with a warning, its operation (if it has one) ends with an error,
    // and B goes in through the work already queued for A.
    void requestSwap(std::unique_ptr<Scene> scene, std::vector<ObjectHandle> keep,
                     std::shared_ptr<LoadOperation> operation) {
        PendingSwap& p = *pending;
        if (p.scene) {
            const std::string why =
                "scene '" + scene->name() + "' was asked for later in the same frame";
            engine.log().warning(
                oneLine("The load of scene '" + p.scene->name() + "' was dropped: " + why + "."));
            if (p.operation) finish(*p.operation, "dropped: " + why);
        }
        // From here the new scene's pointer is empty; the warning above had to read its name
        // first.
        p.scene = std::move(scene);
        p.keep = std::move(keep);
        p.operation = std::move(operation);
        if (p.queued) return;
        p.queued = true;
        // Only the weak pointer ties this work to the loader; the engine is held by reference
        // because it runs the work itself.
        engine.atEndOfFrame([weak = std::weak_ptr<PendingSwap>(pending), &e = engine] {
            if (auto shared = weak.lock()) swapIn(e, *shared);
        });
    }

    static void swapIn(Engine& e, PendingSwap& p) {
        // The flag is cleared and the slot emptied before the scene changes, so a load asked for
        // while setActiveScene runs finds a free slot and queues a swap of its own.
        p.queued = false;
        if (!p.scene) return;
        std::unique_ptr<Scene> scene = std::move(p.scene);
        std::vector<ObjectHandle> keep = std::move(p.keep);
        std::shared_ptr<LoadOperation> operation = std::move(p.operation);
        e.setActiveScene(std::move(scene));
        keepAll(e, keep);
        // Only background loads carry an operation. It is marked done after the scene is active
        // and its kept objects are registered, so whoever sees it done finds the new scene in
        // place.
        if (operation) {
            operation->m_progress = 1;
            operation->m_done = true;
        }
    }

    // The list holds handles, not pointers, since an object may be destroyed between building and
    // this call; those gone or dying are passed over.
    static void keepAll(Engine& e, const std::vector<ObjectHandle>& keep) {
        for (const ObjectHandle& h : keep) {
            if (Object* o = h.get(); o && !o->dying()) e.keepAcrossLoads(*o);
        }
    }

    // Ends an operation without its scene becoming active. The operation is done in this case too,
    // so done alone does not mean success; the error text tells the two apart.
    static void finish(LoadOperation& operation, std::string error) {
        operation.m_error = std::move(error);
        operation.m_done = true;
    }

    // Puts the same line in the log and in the operation. The caller must then take the load off
    // the list.
    void fail(BackgroundLoad& load, const std::string& reason) {
        const std::string line = sceneFailure(load.entry.file, reason);
        engine.log().error(line);
        finish(*load.operation, line);
    }

    // One frame's step of a background load; true once the loader is done with it.
    bool advance(BackgroundLoad& load) {
        LoadOperation& operation = *load.operation;
        if (!load.scene) {
            using namespace std::chrono_literals;
            // Normally a load still being read only reports its progress and tries again at the
            // next call. Under a virtual clock the check is skipped and get() waits, so the frame
            // on which reading ends does not depend on thread speed. A deferred reading reports
            // deferred, not timeout, and so runs inside get() on this thread.
            if (!engine.virtualClock() &&
                load.parsing.wait_for(0s) == std::future_status::timeout) {
                operation.m_progress = load.progress->load();
                return false;
            }
            Parsed parsed;
            try {
                // Rethrows whatever the worker threw; it becomes an ordinary failure of this one
                // load.
                parsed = load.parsing.get();
            } catch (const std::exception& e) {
                parsed.error = std::string("reading failed: ") + e.what();
            }
            operation.m_progress = kParsedProgress;
            if (parsed.document) {
                // Building happens here and not on the worker, since it creates objects in a scene
                // tied to the engine. Its failure reason lands in the same string as a parse
                // error.
                load.scene = build(*parsed.document, load.entry.name, load.entry.index, load.keep,
                                   parsed.error);
            }
            if (!load.scene) {
                fail(load, parsed.error);
                return true;
            }
            operation.m_progress = LoadOperation::kHeldProgress;
        }
        // A scene held back stays in the load, so later calls skip the reading stage and come
        // straight here. If activation was allowed from the start, building and requesting the
        // swap happen in the same call.
        if (!operation.allowSceneActivation) return false;
        // The load leaves the list now, but its operation is not done until the swap runs or a
        // later request drops it.
        requestSwap(std::move(load.scene), std::move(load.keep), load.operation);
        return true;
    }

    Engine& engine;
    ContentPath content;
    SceneReader reader;
    // The transparent comparison lets a string_view be looked up without making a string.
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> templates;
    // Shared so that the work queued with the engine can tell whether the loader still exists.
    std::shared_ptr<PendingSwap> pending = std::make_shared<PendingSwap>();
    std::vector<BackgroundLoad> background;
    std::future<ReadAhead> readingAhead;
    bool readAheadTaken = false;
};

SceneLoader::SceneLoader(Engine& engine, const Registry& registry, fs::path contentRoot)
    : m_impl(std::make_unique<Impl>(engine, registry, contentRoot)),
      m_engine(engine),
      m_registry(registry),
      m_root(std::move(contentRoot)) {}

// Waits for the workers still reading, as their futures go.
SceneLoader::~SceneLoader() = default;

// Replaces the build list only when the whole file reads; after a failure the previous list stays
// in use.
bool SceneLoader::readBuildList() {
    return shielded(m_engine.log(), false, [&] {
        std::string error;
        std::vector<BuildEntry> entries;
        if (std::optional<Json> document = m_impl->readDocument(kBuildList, error)) {
            error = readBuildEntries(*document, entries);
        }
        if (!error.empty()) {
            m_engine.log().error(oneLine(std::string("The build list '") + kBuildList +
                                         "' could not be read: " + error));
            return false;
        }
        m_build = std::move(entries);
        return true;
    });
}

// Null when no entry matches. The pointer leads into the stored list, so reading the build list
// again makes it invalid.
const BuildEntry* SceneLoader::entry(int index) const {
    auto it = std::find_if(m_build.begin(), m_build.end(),
                           [&](const BuildEntry& e) { return e.index == index; });
    return it == m_build.end() ? nullptr : &*it;
}

const BuildEntry* SceneLoader::entry(std::string_view name) const {
    auto it = std::find_if(m_build.begin(), m_build.end(),
                           [&](const BuildEntry& e) { return e.name == name; });
    return it == m_build.end() ? nullptr : &*it;
}

// Passes an entry through only when it exists and names a file; otherwise logs why and gives null.
// The second argument is the wording of the request, used in the message.
const BuildEntry* SceneLoader::loadable(const BuildEntry* e, const std::string& asked) const {
    if (!e) {
        m_engine.log().error(oneLine("There is no scene " + asked + " in the build list."));
        return nullptr;
    }
    if (e->file.empty()) {
        m_engine.log().error(oneLine("Scene '" + e->name + "' (build index " +
                                     std::to_string(e->index) +
                                     ") is not part of this build yet."));
        return nullptr;
    }
    return e;
}

// True means that the scene was read, built and queued; the active scene stays the same until the
// end of the frame.
bool SceneLoader::load(int buildIndex) {
    return shielded(m_engine.log(), false, [&] {
        const BuildEntry* e =
            loadable(entry(buildIndex), "with build index " + std::to_string(buildIndex));
        return e && loadEntry(*e);
    });
}

bool SceneLoader::load(std::string_view name) {
    return shielded(m_engine.log(), false, [&] {
        const BuildEntry* e = loadable(entry(name), "named '" + std::string(name) + "'");
        return e && loadEntry(*e);
    });
}

// Reads and builds before returning, so a bad file is reported at once and leaves the active scene
// and any swap already waiting as they were.
bool SceneLoader::loadEntry(const BuildEntry& e) {
    std::string error;
    std::vector<ObjectHandle> keep;
    std::unique_ptr<Scene> scene = m_impl->readScene(e.file, e.name, e.index, keep, error);
    if (!scene) {
        m_engine.log().error(sceneFailure(e.file, error));
        return false;
    }
    // There is no operation to inform here; if a later request drops this scene, only the log
    // tells.
    m_impl->requestSwap(std::move(scene), std::move(keep), nullptr);
    return true;
}

// Tells only of a scene waiting for the end of the frame. Background loads still reading, or held
// until activation is allowed, do not count.
bool SceneLoader::swapPending() const { return m_impl->pending->scene != nullptr; }

// Null when the entry cannot be loaded or an exception was caught. Later failures are reported
// through the operation instead, so callers need to check both.
std::shared_ptr<LoadOperation> SceneLoader::loadInBackground(int buildIndex) {
    return shielded(m_engine.log(), std::shared_ptr<LoadOperation>(), [&] {
        const BuildEntry* e =
            loadable(entry(buildIndex), "with build index " + std::to_string(buildIndex));
        return e ? loadEntryInBackground(*e) : nullptr;
    });
}

std::shared_ptr<LoadOperation> SceneLoader::loadInBackground(std::string_view name) {
    return shielded(m_engine.log(), std::shared_ptr<LoadOperation>(), [&] {
        const BuildEntry* e = loadable(entry(name), "named '" + std::string(name) + "'");
        return e ? loadEntryInBackground(*e) : nullptr;
    });
}

std::shared_ptr<LoadOperation> SceneLoader::loadEntryInBackground(const BuildEntry& e) {
    // Copies the entry, so the load does not depend on the build list staying unchanged while it
    // runs.
    BackgroundLoad load{e,
                        std::make_shared<LoadOperation>(),
                        std::make_shared<std::atomic<float>>(0.0f),
                        {},
                        nullptr,
                        {}};
    std::string error;
    std::optional<fs::path> file = m_impl->content.resolve(e.file, error);
    if (!file) {
        // The caller gets an operation that is already done and carries the error; it never joins
        // the background list.
        m_impl->fail(load, error);
        return load.operation;
    }
    // Captures only the resolved path and the shared progress. The worker touches neither engine
    // nor log; its failures travel back in the result for advance to report.
    auto work = [file = *file, progress = load.progress] {
        Parsed out;
        std::string text;
        if (SceneReader::readFile(file, text, out.error)) {
            progress->store(kReadProgress);
            out.document = SceneReader::parse(text, out.error);
            progress->store(kParsedProgress);
        }
        return out;
    };
    try {
        load.parsing = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        // No thread to be had: the first frame does the reading instead.
        load.parsing = std::async(std::launch::deferred, work);
    }
    // A scene this large takes long enough to read that the templates are read beside it; a
    // small one would be in before them, and a short run would wait for them at its end.
    std::error_code ec;
    // When the size cannot be read, file_size returns the largest value, which would pass the
    // comparison; the error code rules that out.
    if (fs::file_size(*file, ec) >= kReadAheadBeside && !ec) m_impl->readAhead();
    // Copied out first, because the load is moved into the list on the next line.
    std::shared_ptr<LoadOperation> operation = load.operation;
    m_impl->background.push_back(std::move(load));
    return operation;
}

// Gives each background load one step, oldest first. Two that become ready in the same call both
// request a swap, and the later one wins. An exception ends the pass, leaving the remaining loads
// for the next call.
void SceneLoader::beforeFrame() {
    shielded(m_engine.log(), false, [&] {
        auto& loads = m_impl->background;
        for (size_t i = 0; i < loads.size();) {
            // After an erase the next load slides into this position, so the index moves on only
            // when nothing was removed.
            if (m_impl->advance(loads[i])) {
                loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        return true;
    });
}

// Places a template at once, without waiting for the end of the frame: into the parent's scene, or
// into the active scene when there is no parent.
Object* SceneLoader::instantiate(std::string_view resourcePath, Object* parent) {
    return shielded(m_engine.log(), static_cast<Object*>(nullptr), [&]() -> Object* {
        Scene& scene = parent ? parent->scene() : m_engine.activeScene();
        SceneReader::Result built = m_impl->reader.buildTemplate(resourcePath, scene, parent);
        if (!built.error.empty()) {
            m_engine.log().error(oneLine("Template '" + std::string(resourcePath) +
                                         "' could not be loaded: " + built.error));
            return nullptr;
        }
        Impl::keepAll(m_engine, built.keep);
        // A result without an error is taken to hold at least one root; the first is returned.
        return built.roots.front();
    });
}

// Answers without parsing, logging or waiting for a read-ahead. A file that is present but holds
// broken JSON therefore counts as existing, though placing it would fail.
bool SceneLoader::resourceExists(std::string_view resourcePath) const {
    try {
        if (m_impl->templates.count(resourcePath)) return true;
        std::string error = ContentPath::refuse(resourcePath);
        return error.empty() &&
               m_impl->content.resolve(Impl::resourceFile(resourcePath), error).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

// Builds a scene for the caller to own without activating it or consulting the build list. The
// path is still taken relative to the content folder and checked like any other.
std::unique_ptr<Scene> SceneLoader::read(const fs::path& file, std::string name, int buildIndex,
                                         std::string& error) {
    try {
        // Filled by the build and then discarded, so no object of this scene is marked to outlive
        // a load.
        std::vector<ObjectHandle> keep;
        // The generic form uses '/', as the spelling check refuses backslashes.
        return m_impl->readScene(file.generic_string(), std::move(name), buildIndex, keep, error);
    } catch (const std::exception& e) {
        error = std::string("the scene loader failed: ") + e.what();
        return nullptr;
    }
}

}  // namespace bl
