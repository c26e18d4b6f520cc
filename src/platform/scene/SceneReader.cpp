/*
 * Turns scene and template JSON into objects and components of a Scene, in two separate stages.
 * Text is first parsed into a document under limits on nesting, containers and plain values, so a
 * huge input stops early. A Builder, made fresh for each build, then walks the document
 * recursively, pulling in templates as entries name them, and puts off field values to a second
 * pass so references can point at objects built later. A broken rule throws Refused, which the
 * Builder turns into an error text after destroying the roots it had made.
 */
#include "platform/scene/SceneReader.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <system_error>

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

// A document with another key at the top is refused. objectsOf() takes the value of whichever
// listed key it meets as the object list, so a second key here needs a change there too.
constexpr std::string_view kDocumentKeys[] = {"objects"};

// The keys of an object entry, found in one pass over it.
struct EntryKeys {
    // Null means the key is absent. An explicit JSON null gives a non-null pointer, so "name":
    // null is refused as not being text instead of counting as missing.
    const Json* name = nullptr;
    const Json* tag = nullptr;
    const Json* active = nullptr;
    const Json* position = nullptr;
    const Json* rotation = nullptr;
    const Json* scale = nullptr;
    const Json* keepAcrossLoads = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* placed = nullptr;
    const std::string* unknown = nullptr;  // the first key that is none of these
};
// A new key needs a member above and a row here; without the row it is reported as unknown.
constexpr std::pair<std::string_view, const Json * EntryKeys::*> kObjectKeys[] = {
    {"name", &EntryKeys::name},
    {"tag", &EntryKeys::tag},
    {"active", &EntryKeys::active},
    {"position", &EntryKeys::position},
    {"rotation", &EntryKeys::rotation},
    {"scale", &EntryKeys::scale},
    {"keepAcrossLoads", &EntryKeys::keepAcrossLoads},
    {"components", &EntryKeys::components},
    {"children", &EntryKeys::children},
    {"template", &EntryKeys::placed}};

struct ComponentKeys {
    const Json* type = nullptr;
    const Json* enabled = nullptr;
    const Json* fields = nullptr;
    const std::string* unknown = nullptr;
};
constexpr std::pair<std::string_view, const Json * ComponentKeys::*> kComponentKeys[] = {
    {"type", &ComponentKeys::type},
    {"enabled", &ComponentKeys::enabled},
    {"fields", &ComponentKeys::fields}};

// The members of a JSON object under the keys of the table, in one pass; the caller has checked
// that it is an object.
template <class Keys, size_t N>
Keys keysOf(const Json& entry,
            const std::pair<std::string_view, const Json * Keys::*> (&table)[N]) {
    // The results point into the entry itself, so they hold only while the document lives and is
    // not changed.
    Keys keys;
    for (const auto& member : entry.get_ref<const Json::object_t&>()) {
        auto known = std::find_if(std::begin(table), std::end(table),
                                  [&](const auto& k) { return k.first == member.first; });
        if (known != std::end(table)) {
            keys.*(known->second) = &member.second;
        } else if (!keys.unknown) {
            // Unknown keys are collected, not refused here, because the caller can name the object
            // or component in its message.
            keys.unknown = &member.first;
        }
    }
    return keys;
}

// Yaw about Y, then pitch about the turned X, then roll about the turned Z.
glm::quat fromEulerDegrees(const glm::vec3& degrees) {
    // Applied to a vector, the rightmost factor acts first, which equals turning about the
    // object's own axes from left to right. For (90, 90, 0) the vector (0, 0, 1) is pitched to (0,
    // -1, 0) and the yaw leaves it there; the reverse order would give (1, 0, 0).
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// References written in one file: its paths start at the roots that file placed.
class Scope : public RefResolver {
public:
    // The name is the one the file uses for its root, which can differ from the object's real name
    // when a placing entry renamed it.
    void addRoot(std::string name, Object* root) { m_roots.emplace_back(std::move(name), root); }

    // For "/Room/Door/Handle" the leading slash is dropped, "Room" is matched against the roots
    // and "Door/Handle" is looked up below that root. Of several roots with one name the first
    // that is not dying decides, even if the rest of the path is not found under it.
    Object* findObject(std::string_view path) const override {
        if (path.starts_with('/')) path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (const auto& [name, root] : m_roots) {
            if (name != first || root->dying()) continue;
            return slash == std::string_view::npos ? root : root->find(path.substr(slash + 1));
        }
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, Object*>> m_roots;
};

// The file an entry was written in: the template it comes from (none for the file being read)
// and the scope its references resolve in.
struct File {
    // A view of text inside a parsed document, kept valid by Builder::m_documents. It is also
    // empty for a template built directly through buildTemplate().
    std::string_view templatePath;  // in a document the build holds
    const Scope* scope;
    // Starts at 1 and grows by one for each "children" list and each template placement on the way
    // down.
    int depth;
};

// Thrown by Builder::refuse() from any depth of the recursion and caught in run(), so the building
// methods need no error returns.
struct Refused {
    std::string message;
};

// Where an entry stands in its file. It is put into words only when a refusal names it.
struct EntryPlace {
    Object* parent;  // null for a root of the scene
    size_t index;
    // When true, the parent must not be null, since unnamed() reads its path without a check.
    bool child;  // in a "children" list, not in "objects"

    std::string parentPath() const { return parent ? parent->path() : std::string(); }
    std::string unnamed() const {
        return child ? parent->path() + ", children[" + std::to_string(index) + "]"
                     : "objects[" + std::to_string(index) + "]";
    }
};

// One build: the first pass makes objects and components and notes their fields, the second
// sets the fields once every object exists.
class Builder {
public:
    // The registry, the template source and the scene are held by reference and must outlive the
    // build. In a live scene the outermost objects are held inactive until everything is set.
    Builder(const Registry& registry, const SceneReader::Templates& templates, Scene& scene,
            Object* parent)
        : m_registry(registry),
          m_templates(templates),
          m_scene(scene),
          m_parent(parent),
          m_hold(scene.live()) {}

    // Runs the given first pass, then the field pass, and turns whatever is thrown into an error
    // text. On failure the result carries no roots and no keep list.
    template <class FirstPass>
    SceneReader::Result run(FirstPass&& firstPass) {
        SceneReader::Result result;
        try {
            firstPass();
            setFields();
        } catch (const Refused& r) {
            result.error = r.message;
        } catch (const std::exception& e) {
            result.error = std::string("unexpected failure: ") + e.what();
        } catch (...) {
            result.error = "unexpected failure";
        }
        if (!result.error.empty()) {
            // Only the outermost objects are recorded, so removing a half-built tree relies on
            // destroy() taking along what hangs below them.
            for (Object* root : m_roots)
                root->destroy();
            return result;
        }
        // Activation comes last, so a held object does not become active before its fields and
        // those of the objects it refers to are set. The handle is asked again for each object
        // because one may be gone by its turn.
        for (auto& [object, active] : m_held) {
            if (Object* o = object.get()) o->setActive(active);
        }
        result.roots = m_roots;
        for (auto& [object, keep] : m_keep) {
            // A noted false means that a placing entry overrode a template's true, so the object
            // is left out.
            if (keep) result.keep.push_back(object->handle());
        }
        return result;
    }

    // Roots join the scope after they are built, yet references between them work in either
    // direction because fields are resolved in the second pass. A document without "objects" gives
    // an empty scene, not an error.
    void scene(const Json& document) {
        Scope& scope = m_scopes.emplace_back();
        const File file{"", &scope, 1};
        const Json& objects = objectsOf(document, file, "", "");
        for (size_t i = 0; i < objects.size(); ++i) {
            Object* root = entry(objects[i], {m_parent, i, false}, file, true);
            scope.addRoot(root->name(), root);
        }
    }

    // Builds all roots of the template, whereas an entry that places a template accepts a single
    // one. An empty template is refused, since the caller would get nothing back.
    void templateRoots(std::string_view path) {
        Scope& scope = m_scopes.emplace_back();
        // The log line names this template already; places inside it need no second mention.
        const File file{"", &scope, 1};
        // The pointer returned by fetch() is a temporary; the reference stays valid because
        // fetch() also stores the document in m_documents.
        const Json& objects = objectsOf(*fetch(path, file, "", ""), file, "", "");
        if (objects.empty()) refuse(file, "", "", "the template has no objects");
        // Pushed after fetch(), which would otherwise find this path on the stack and report the
        // template as including itself. A refusal skips the pop, which does no harm because the
        // build ends there.
        m_including.push_back(includeKey(path));
        for (size_t i = 0; i < objects.size(); ++i) {
            Object* root = entry(objects[i], {m_parent, i, false}, file, true);
            scope.addRoot(root->name(), root);
        }
        m_including.pop_back();
    }

private:
    struct FieldWork {
        Component* component;
        const ClassInfo* info;
        const Json* fields;
        File file;
    };

    // Joins the parts that are present. Place "/Room", template "Prefabs/Door" and detail
    // "position" give "/Room (template 'Prefabs/Door'), position: " followed by the reason.
    [[noreturn]] static void refuse(const File& file, const std::string& where,
                                    const std::string& detail, const std::string& reason) {
        std::string place = where;
        if (!file.templatePath.empty()) {
            place += " (template '" + std::string(file.templatePath) + "')";
        }
        if (!detail.empty()) place += (place.empty() ? "" : ", ") + detail;
        throw Refused{place.empty() ? reason : place + ": " + reason};
    }

    // Normalizes the text of the path without touching the disk, so "Prefabs/./Door" and
    // "Prefabs/Door" count as the same template in the cycle check.
    static std::string includeKey(std::string_view path) {
        return fs::path(path).lexically_normal().generic_string();
    }

    // `where` names the place, when the count is over.
    template <class Where>
    void count(const File& file, const Where& where) {
        // The total runs across all templates of the build, which the parser's limit for one
        // document cannot see. An entry that places a template counts once, and the template's
        // root entry counts again, although they yield one object.
        if (++m_parts > SceneReader::kMaxParts) {
            refuse(
                file, where(), "",
                "more than " + std::to_string(SceneReader::kMaxParts) + " objects and components");
        }
    }

    const Json& objectsOf(const Json& document, const File& file, const std::string& where,
                          const std::string& detail) {
        // Static, because the function returns a reference that has to outlive the call.
        static const Json kNone = Json::array();
        if (!document.is_object()) refuse(file, where, detail, "expected a JSON object at the top");
        const Json* objects = nullptr;
        for (const auto& [key, value] : document.get_ref<const Json::object_t&>()) {
            if (std::find(std::begin(kDocumentKeys), std::end(kDocumentKeys), key) ==
                std::end(kDocumentKeys)) {
                refuse(file, where, detail, "unknown key '" + key + "'");
            }
            objects = &value;
        }
        if (!objects) return kNone;
        if (!objects->is_array()) {
            refuse(file, where, detail.empty() ? "objects" : detail + ", objects",
                   "expected a list");
        }
        return *objects;
    }

    // With A and B being built, a request for A from inside B is refused with the chain "A -> B ->
    // A". The check comes before the template is read, so a cycle ends here and not at the depth
    // limit.
    std::shared_ptr<const Json> fetch(std::string_view path, const File& file,
                                      const std::string& where, const std::string& detail) {
        const std::string key = includeKey(path);
        auto again = std::find(m_including.begin(), m_including.end(), key);
        if (again != m_including.end()) {
            std::string chain;
            for (auto it = again; it != m_including.end(); ++it)
                chain += *it + " -> ";
            refuse(file, where, detail, "the template includes itself (" + chain + key + ")");
        }
        // This text stands when no template source was given; otherwise the source may replace it
        // with its own reason.
        std::string error = "no templates can be read here";
        std::shared_ptr<const Json> document = m_templates ? m_templates(path, error) : nullptr;
        if (!document) refuse(file, where, detail, error);
        // Views of template paths and the queued field values point into the document, so it is
        // kept until the builder goes.
        m_documents.push_back(document);
        return document;
    }

    template <class Where>
    static const std::string& nameOf(const Json& name, const File& file, const Where& where) {
        if (!name.is_string()) refuse(file, where(), "name", "expected text");
        const std::string& text = name.get_ref<const std::string&>();
        if (text.empty()) refuse(file, where(), "name", "an object name cannot be empty");
        // The slash separates names in object paths, so a name containing one could not be found
        // by findObject().
        if (text.find('/') != std::string::npos) {
            refuse(file, where(), "name", "an object name cannot contain '/'");
        }
        return text;
    }

    // Builds one object entry. `rename` is the name given by the entry that placed this file as a
    // template; `ownName` receives the name this file knows the object by.
    Object* entry(const Json& e, const EntryPlace& at, const File& file, bool outermost,
                  const std::string* rename = nullptr, std::string* ownName = nullptr) {
        const auto unnamed = [&] { return at.unnamed(); };
        count(file, unnamed);
        // Template placements count as levels too, so this also bounds the recursion of entry()
        // and placeTemplate().
        if (file.depth > SceneReader::kMaxDepth) {
            refuse(
                file, at.unnamed(), "",
                "objects nest deeper than " + std::to_string(SceneReader::kMaxDepth) + " levels");
        }
        if (!e.is_object()) {
            refuse(file, at.unnamed(), "", "expected an object entry (a JSON object)");
        }
        const EntryKeys keys = keysOf(e, kObjectKeys);
        const Json* name = keys.name;
        const auto where = [&] {
            // A new name from the placing entry wins in messages as well, as it is the name the
            // object will carry.
            if (rename) return at.parentPath() + "/" + *rename;
            if (name && name->is_string()) {
                return at.parentPath() + "/" + name->get_ref<const std::string&>();
            }
            return at.unnamed();
        };
        if (keys.unknown) refuse(file, where(), "", "unknown key '" + *keys.unknown + "'");

        static const std::string kNoName;
        const std::string& own = name ? nameOf(*name, file, where) : kNoName;
        Object* o = nullptr;
        if (keys.placed) {
            // The name comes from the outermost entry that gives one. If a template's root is
            // "Door" and the scene entry says "FrontDoor", the object is created as "FrontDoor",
            // while the template's own references still find it as "Door".
            std::string inner;
            o = placeTemplate(*keys.placed, at, where(), file, outermost,
                              rename ? rename : (name ? &own : nullptr), inner);
            if (ownName) *ownName = name ? own : inner;
        } else {
            if (!name) refuse(file, where(), "", "an object needs a \"name\"");
            o = create(rename ? *rename : own, at.parent, outermost);
            if (ownName) *ownName = own;
        }
        // A placed template has already been through these three steps for its own entry. The
        // placing entry's properties therefore overwrite the template's, while its components and
        // children are added to those already there.
        properties(keys, *o, file);
        components(keys.components, *o, file);
        children(keys.children, *o, file);
        return o;
    }

    // For a placed template the outermost flag is handed down to the entry that really creates the
    // object, so each root is recorded once.
    Object* create(std::string name, Object* parent, bool outermost) {
        Object* o = m_scene.create(std::move(name), parent);
        if (outermost) {
            m_roots.push_back(o);
            if (m_hold) {
                o->setActive(false);
                // The true is the state to apply at the end when no "active" key says otherwise;
                // properties() changes it.
                m_held.emplace_back(o->handle(), true);
            }
        }
        return o;
    }

    // A template entry stands for the template's single root, with the entry's keys on top.
    Object* placeTemplate(const Json& placed, const EntryPlace& at, const std::string& where,
                          const File& file, bool outermost, const std::string* rename,
                          std::string& ownName) {
        if (!placed.is_string()) refuse(file, where, "template", "expected a template path");
        const std::string& path = placed.get_ref<const std::string&>();
        const std::string detail = "template '" + path + "'";
        const Json& objects = objectsOf(*fetch(path, file, where, detail), file, where, detail);
        // The entry stands for one object, with one name and one set of properties, so a list of
        // zero or several roots has no meaning here.
        if (objects.size() != 1) {
            refuse(file, where, detail,
                   "a scene entry places a template with exactly one root object; this one has " +
                       std::to_string(objects.size()));
        }
        // Each placement gets its own scope, so two copies of one template resolve their
        // references to their own objects and not to each other's.
        Scope& scope = m_scopes.emplace_back();
        const File inner{path, &scope, file.depth + 1};
        m_including.push_back(includeKey(path));
        Object* root = entry(objects[0], {at.parent, 0, false}, inner, outermost, rename, &ownName);
        m_including.pop_back();
        // Registered under the template's own name for the root, not root->name(), which may be
        // the new name given from outside.
        scope.addRoot(ownName, root);
        return root;
    }

    bool flag(const Json& value, const File& file, const Object& o, const char* key) {
        if (!value.is_boolean()) refuse(file, o.path(), key, "expected true or false");
        return value.get<bool>();
    }

    glm::vec3 vector(const Json& value, const File& file, const Object& o, const char* key) {
        glm::vec3 v{0.0f};
        // The codec takes a reference resolver for every type, so the scope is passed even though
        // a vector holds no references.
        std::string error = codecOf<glm::vec3>().load(&v, value, *file.scope);
        if (!error.empty()) refuse(file, o.path(), key, error);
        return v;
    }

    void properties(const EntryKeys& e, Object& o, const File& file) {
        if (const Json* tag = e.tag) {
            if (!tag->is_string()) refuse(file, o.path(), "tag", "expected text");
            o.setTag(tag->get<std::string>());
        }
        if (const Json* active = e.active) {
            const bool on = flag(*active, file, o, "active");
            // For a held root only the noted state changes, because activating it now would be too
            // early. A template's false followed by true in the placing entry leaves true, which
            // run() applies.
            auto held = std::find_if(m_held.begin(), m_held.end(),
                                     [&](const auto& h) { return h.first.get() == &o; });
            if (held != m_held.end()) {
                held->second = on;
            } else {
                o.setActive(on);
            }
        }
        if (const Json* p = e.position) o.setLocalPosition(vector(*p, file, o, "position"));
        if (const Json* r = e.rotation) {
            o.setLocalRotation(fromEulerDegrees(vector(*r, file, o, "rotation")));
        }
        if (const Json* s = e.scale) o.setLocalScale(vector(*s, file, o, "scale"));
        if (const Json* keep = e.keepAcrossLoads) {
            const bool on = flag(*keep, file, o, "keepAcrossLoads");
            // Checked against the real parent, so a template root with this key set to true is
            // refused when it is placed under another object. A false is accepted anywhere.
            if (on && o.parent()) {
                refuse(file, o.path(), "keepAcrossLoads",
                       "only a root object can be kept across loads");
            }
            // A template and the entry placing it can both set the key for one object; the placing
            // entry comes later and wins.
            auto known = std::find_if(m_keep.begin(), m_keep.end(),
                                      [&](const auto& k) { return k.first == &o; });
            if (known != m_keep.end()) {
                known->second = on;
            } else {
                m_keep.emplace_back(&o, on);
            }
        }
    }

    void components(const Json* list, Object& o, const File& file) {
        if (!list) return;
        if (!list->is_array()) refuse(file, o.path(), "components", "expected a list");
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& c = (*list)[i];
            const auto numbered = [&] { return "components[" + std::to_string(i) + "]"; };
            if (!c.is_object()) {
                refuse(file, o.path(), numbered(), "expected a component entry (a JSON object)");
            }
            const ComponentKeys keys = keysOf(c, kComponentKeys);
            const Json* type = keys.type;
            const auto detail = [&] {
                return type && type->is_string() ? type->get<std::string>() : numbered();
            };
            if (keys.unknown) {
                refuse(file, o.path(), detail(), "unknown key '" + *keys.unknown + "'");
            }
            if (!type) refuse(file, o.path(), detail(), "a component needs a \"type\"");
            if (!type->is_string()) refuse(file, o.path(), detail() + ", type", "expected text");
            const std::string& typeName = type->get_ref<const std::string&>();
            const ClassInfo* info = m_registry.find(typeName);
            if (!info) refuse(file, o.path(), "", "unknown component class '" + typeName + "'");
            bool enabled = true;
            if (const Json* on = keys.enabled) {
                if (!on->is_boolean()) {
                    refuse(file, o.path(), typeName + ".enabled", "expected true or false");
                }
                enabled = on->get<bool>();
            }
            const Json* fields = keys.fields;
            if (fields && !fields->is_object()) {
                refuse(file, o.path(), typeName + ", fields",
                       "expected a JSON object of field values");
            }
            // Field names are checked in the first pass, which is why setFields() can use the
            // field lookup without testing for null.
            if (fields) {
                for (const auto& [key, value] : fields->get_ref<const Json::object_t&>()) {
                    if (!info->field(key)) {
                        refuse(file, o.path(), typeName, "unknown field '" + key + "'");
                    }
                }
            }
            count(file, [&] { return o.path(); });
            Component* made = nullptr;
            // Only the wrapping adds the object and class to the message; other kinds of exception
            // fall through to run() and end as a general failure.
            try {
                made = info->create(o);
            } catch (const std::exception& ex) {
                refuse(file, o.path(), typeName, std::string("could not be made: ") + ex.what());
            }
            // Switched off before its fields are written and before a held root is activated.
            if (!enabled) made->setEnabled(false);
            // Values wait here because a reference among them may name an object not built yet.
            // The file goes along so that the second pass resolves it in the right scope.
            if (fields && !fields->empty()) m_work.push_back({made, info, fields, file});
        }
    }

    void children(const Json* list, Object& o, const File& file) {
        if (!list) return;
        if (!list->is_array()) refuse(file, o.path(), "children", "expected a list");
        // Children keep the scope and template of their parent but are not added to the scope;
        // references reach them through the root's find().
        const File inner{file.templatePath, file.scope, file.depth + 1};
        for (size_t i = 0; i < list->size(); ++i)
            entry((*list)[i], {&o, i, true}, inner, false);
    }

    // Works in the order the components were made, so those from a template get their values
    // before those added by the entry placing it. The first value that fails ends the whole build.
    void setFields() {
        for (const FieldWork& w : m_work) {
            void* self = w.info->self(w.component);
            for (const auto& [key, value] : w.fields->get_ref<const Json::object_t&>()) {
                const FieldInfo* f = w.info->field(key);
                std::string error = f->write(self, value, *w.file.scope);
                if (!error.empty()) {
                    refuse(w.file, w.component->object().path(), w.info->name + "." + key, error);
                }
            }
        }
    }

    const Registry& m_registry;
    const SceneReader::Templates& m_templates;
    Scene& m_scene;
    Object* m_parent;
    const bool m_hold;
    size_t m_parts = 0;
    // A deque, because File keeps pointers to scopes and adding at the end of a deque leaves
    // existing elements where they are; a vector could move them.
    std::deque<Scope> m_scopes;
    std::vector<std::shared_ptr<const Json>> m_documents;
    // The templates being built right now, outermost first: a stack, not a list of all used, so
    // placing one template twice side by side is allowed.
    std::vector<std::string> m_including;
    std::vector<Object*> m_roots;
    std::vector<std::pair<ObjectHandle, bool>> m_held;
    std::vector<std::pair<Object*, bool>> m_keep;
    std::vector<FieldWork> m_work;
};

// Builds the document as the parser reads it, in one pass: the nesting depth and the number of
// parts (every list and object) are checked as each container opens, and the number of other
// values as each is read, so an absurd file is refused before it is read through. (The library's
// parse callback rescans each parent at every close, which makes large files take time with the
// square of their size.)
class DocumentReader {
public:
    // What an open container is in the scene layout; parts are counted where they appear.
    enum class Role { Document, Entries, Entry, Components, Component, Value };

    // Moves the document out, so it is meant for one call after a successful parse.
    Json take() { return std::move(m_root); }
    const std::string& error() const { return m_error; }

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool value) { return put(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return put(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return put(Json(value));
    }
    bool string(Json::string_t& value) { return put(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t& name) {
        // One key is enough without a stack: a container is put in its parent's slot as it opens,
        // so keys read inside it may overwrite this.
        m_key = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t byte, const std::string&, const Json::exception& e) {
        // The library's message carries the line and column; keep it from there on.
        const std::string what = e.what();
        const std::string marker = "parse error at ";
        const size_t at = what.find(marker);
        m_error = at == std::string::npos ? "at byte " + std::to_string(byte) + ": " + what
                                          : what.substr(at + marker.size());
        return false;
    }

private:
    struct Open {
        // Points into the tree under construction. It stays valid because just the innermost open
        // container grows, so a parent array cannot reallocate while one of its elements is open.
        Json* value;
        Role role;
    };

    // The role of a container opening inside the innermost open one.
    Role roleOfNew(bool isObject) const {
        // A list at the top is parsed as a plain value; objectsOf() refuses it later.
        if (m_open.empty()) return isObject ? Role::Document : Role::Value;
        const Role parent = m_open.back().role;
        if (isObject) {
            if (parent == Role::Entries) return Role::Entry;
            if (parent == Role::Components) return Role::Component;
            return Role::Value;
        }
        // The key is consulted only when the parent is a document or an entry, both of which are
        // objects, so it is the key just read. In {"objects":[{"children":[{}]}]} the roles are
        // Document, Entries, Entry, Entries, Entry.
        if ((parent == Role::Document && m_key == "objects") ||
            (parent == Role::Entry && m_key == "children")) {
            return Role::Entries;
        }
        if (parent == Role::Entry && m_key == "components") return Role::Components;
        return Role::Value;
    }

    Json* place(Json value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& parent = *m_open.back().value;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A key repeated in one object reuses its slot, so the last value wins, though each
        // occurrence still counts towards the limits.
        Json& slot = parent[m_key];
        slot = std::move(value);
        return &slot;
    }

    bool put(Json value) {
        // Containers are counted in open() instead. An entry with the name "A" and the position
        // [0, 0, 0] adds four values here and two parts there, the entry and its position list.
        if (++m_values > SceneReader::kMaxValues) {
            m_error = "more than " + std::to_string(SceneReader::kMaxValues) + " values";
            return false;
        }
        place(std::move(value));
        return true;
    }

    bool open(Json container) {
        if (m_open.size() >= static_cast<size_t>(SceneReader::kMaxJsonDepth)) {
            m_error = "the JSON nests deeper than " + std::to_string(SceneReader::kMaxJsonDepth) +
                      " levels";
            return false;
        }
        const Role role = roleOfNew(container.is_object());
        // A list or object in a field's value costs as much memory as an entry, so it counts
        // as a part too. (The document and its lists of entries and components come one an
        // entry at most.)
        const bool part =
            role != Role::Document && role != Role::Entries && role != Role::Components;
        if (part && ++m_parts > SceneReader::kMaxParts) {
            m_error = "more than " + std::to_string(SceneReader::kMaxParts) +
                      (role == Role::Entry || role == Role::Component
                           ? " objects and components"
                           : " objects, components and lists or objects in their fields");
            return false;
        }
        // The argument is evaluated before the push, so place() still sees the parent as the
        // innermost open container.
        m_open.push_back({place(std::move(container)), role});
        return true;
    }

    bool close() {
        // The parser reports an end only for a container whose opening was accepted, so the stack
        // is not empty here.
        m_open.pop_back();
        return true;
    }

    Json m_root;
    std::vector<Open> m_open;
    std::string m_key;
    std::string m_error;
    size_t m_parts = 0;
    size_t m_values = 0;
};

}  // namespace

// An empty function is allowed for templates; documents that place none still build, and the
// others are refused in fetch().
SceneReader::SceneReader(const Registry& registry, Templates templates)
    : m_registry(registry), m_templates(std::move(templates)) {}

bool SceneReader::readFile(const fs::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    // The size is checked before memory is set aside for the text. The error_code form reports a
    // missing file without throwing.
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        error = "the file cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > kMaxFileBytes) {
        // Shifting by 20 bits divides by 1048576, so 67108864 bytes would read as 64 MiB.
        error = "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    // Binary mode keeps the byte count equal to the file size; newline translation could deliver
    // fewer bytes and make the read below fail. A file that shrinks in between fails the same way.
    std::ifstream in(file, std::ios::binary);
    text.assign(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = "the file cannot be read";
        return false;
    }
    return true;
}

std::optional<Json> SceneReader::parse(std::string_view text, std::string& error) {
    DocumentReader reader;
    try {
        // The result is false both for malformed text and when the reader stops at one of its
        // limits; either way the reader holds the reason.
        if (Json::sax_parse(text.begin(), text.end(), &reader)) return reader.take();
        error = reader.error();
    } catch (const std::exception& e) {
        error = std::string("the text is not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

// The queued fields point into the document, so it must stay unchanged during the call; nothing of
// the builder remains afterwards.
SceneReader::Result SceneReader::buildScene(const Json& document, Scene& scene) const {
    Builder builder(m_registry, m_templates, scene, nullptr);
    return builder.run([&] { builder.scene(document); });
}

// With a null parent the template's roots become roots of the scene.
SceneReader::Result SceneReader::buildTemplate(std::string_view path, Scene& scene,
                                               Object* parent) const {
    Builder builder(m_registry, m_templates, scene, parent);
    return builder.run([&] { builder.templateRoots(path); });
}

}  // namespace bl
