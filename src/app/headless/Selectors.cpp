/*
 * Turns the selector texts of a script into live objects, components and fields of the running
 * game. A small reader scans the text once into a Parsed record, which says how to find the object
 * and which class and field steps follow. The three public lookups, for an object, a component or
 * a field, all parse first, then check that the selector has the shape they need, and only then
 * search the scenes. Field steps are followed through the registry's type information. Nothing
 * found is cached here, and a failure comes back as error text that callers test for before they
 * use the value.
 */
#include "app/headless/Selectors.h"

#include <cctype>
#include <optional>
#include <vector>

#include "platform/core/Scene.h"

namespace busline {

// A selector taken apart: which object, then the component class after '#', then field steps.
struct Selectors::Parsed {
    // Path is a selector that opens with '/', Instance one with '@', Tag one with 'tag:' and Type
    // one with 'type:'.
    enum class Kind { Path, Instance, Tag, Type } kind = Kind::Path;
    std::string text;  // the path, the class of @Class and type:C, or the tag
    // Counts from 1 among the matching active objects. Only Tag and Type read it from the text;
    // the other kinds keep 1.
    int ordinal = 1;
    std::vector<Step> steps;  // after @Class, before any '#'
    // Unset when the selector has no '#Class' part, which is how the lookups tell an object from a
    // component on it.
    std::optional<std::string> className;
    std::vector<Step> fieldSteps;  // after '#Class'
};

namespace {

// The selector in quotes, then what is wrong with it. Built by appending, so that no
// temporary string is inserted into itself (which some optimisers warn about).
std::string quoted(std::string_view text, std::string_view complaint) {
    std::string out;
    out.reserve(text.size() + complaint.size() + 2);
    out.append("'").append(text).append("'").append(complaint);
    return out;
}

// The cast matters because std::isalnum is undefined for negative values, which a plain char can
// hold for bytes outside ASCII.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// Empty text is not a number, so "[]" and a bare trailing '#' are refused before anything is
// converted.
bool isDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Reads one selector from left to right, remembering the first thing that is wrong.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool done() const { return m_at >= m_text.size(); }
    // Gives '\0' at the end, so callers can compare the next character without checking for the
    // end first.
    char peek() const { return done() ? '\0' : m_text[m_at]; }
    // Moves on only when the whole prefix is there; on a mismatch the position stays put, so the
    // caller can try another form at the same place.
    bool take(std::string_view prefix) {
        if (m_text.substr(m_at).starts_with(prefix)) {
            m_at += prefix.size();
            return true;
        }
        return false;
    }
    std::string name() {
        size_t from = m_at;
        while (!done() && isNameChar(m_text[m_at]))
            ++m_at;
        return std::string(m_text.substr(from, m_at - from));
    }
    // Stops in front of the stop character without consuming it, or at the end of the text when
    // there is none. The caller must take the stop character itself.
    std::string until(char stop) {
        size_t from = m_at;
        while (!done() && m_text[m_at] != stop)
            ++m_at;
        return std::string(m_text.substr(from, m_at - from));
    }
    // "#2" when what follows the '#' is a number that ends the selector or comes before '#Class'.
    std::optional<int> ordinal() {
        // In "tag:Stop#2#Door" the text between the two '#' is "2", so the position moves past
        // "#2" and "#Door" is left for the class. In "tag:Stop#Door" that text is no number, so
        // nothing is consumed and the '#' still opens the class part.
        if (peek() != '#') return std::nullopt;
        size_t end = m_text.find('#', m_at + 1);
        std::string_view digits = m_text.substr(
            m_at + 1, end == std::string_view::npos ? std::string_view::npos : end - m_at - 1);
        // Six digits at most keep std::stoi from overflowing and throwing.
        if (!isDigits(digits) || digits.size() > 6) return std::nullopt;
        m_at += 1 + digits.size();
        return std::stoi(std::string(digits));
    }
    // .field and [index] steps, up to a '#' or the end.
    bool steps(std::vector<Selectors::Step>& out, std::string& error) {
        while (!done() && peek() != '#') {
            if (take(".")) {
                std::string n = name();
                if (n.empty()) return fail(error, "a field name after '.'");
                out.push_back({n, false});
            } else if (take("[")) {
                // A missing ']' lets this run to the end of the text, where the take below fails.
                // Nine digits at most keep the later std::stoul in walk within range even where
                // unsigned long has 32 bits.
                std::string digits = until(']');
                if (!take("]") || !isDigits(digits) || digits.size() > 9) {
                    return fail(error, "an index such as [0]");
                }
                out.push_back({digits, true});
            } else {
                return fail(error, "'.field', '[index]' or '#Class'");
            }
        }
        return true;
    }
    // Always returns false, so a parsing step can report and give up in one statement. Columns are
    // counted from 1.
    bool fail(std::string& error, const std::string& wanted) const {
        error = "expected " + wanted + " at column " + std::to_string(m_at + 1) + " of '" +
                std::string(m_text) + "'";
        return false;
    }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

// Writes only the first count steps after the head, so a message can name just the part that was
// reached. With the steps doors, [2] and open, a count of 2 gives "Bus.doors[2]" for the head
// "Bus".
std::string describeSteps(const std::string& head, const std::vector<Selectors::Step>& steps,
                          size_t count) {
    std::string out = head;
    for (size_t i = 0; i < count; ++i) {
        out += steps[i].index ? "[" + steps[i].name + "]" : "." + steps[i].name;
    }
    return out;
}

// "an int", "a float", "an event binding".
std::string withArticle(const std::string& typeName) {
    bool vowel =
        !typeName.empty() && std::string_view("aeiou").find(typeName[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + typeName;
}

std::string fieldNames(const bl::TypeInfo& info) {
    std::string out;
    for (const auto& f : info.fields)
        out += (out.empty() ? "" : ", ") + f.name;
    return out.empty() ? "none" : out;
}

std::string classNamesOn(const bl::Object& object) {
    std::string out;
    for (const auto& c : object.components()) {
        if (!c->dying()) out += (out.empty() ? "" : ", ") + c->className();
    }
    return out.empty() ? "none" : out;
}

}  // namespace

Selectors::Selectors(bl::Engine& engine, const bl::Registry& registry)
    : m_engine(engine), m_registry(registry) {}

// The active scene wins when both scenes have an object at the same path.
bl::Object* Selectors::findPath(std::string_view path) const {
    if (bl::Object* o = m_engine.activeScene().find(path)) return o;
    return m_engine.persistentScene().find(path);
}

// Visits parents before their children, and the active scene before the persistent one. The
// ordinals of tag: and type: selectors count in this order, so changing it changes which object
// "#2" means. Inactive objects are visited too; callers that want active ones must filter.
void Selectors::forEachObject(const std::function<void(bl::Object&)>& visit) const {
    // A lambda cannot name itself, so it receives itself as its first argument in order to
    // recurse.
    auto walkTree = [&](auto& self, bl::Object& o) -> void {
        // Leaving here skips the whole subtree, so the children of a dying object are not visited
        // either.
        if (o.dying()) return;
        visit(o);
        for (const auto& child : o.children())
            self(self, *child);
    };
    for (bl::Scene* scene : {&m_engine.activeScene(), &m_engine.persistentScene()}) {
        for (const auto& root : scene->roots())
            walkTree(walkTree, *root);
    }
}

// Reads the object part first, then an optional '#Class' with field steps. On an error the value
// may be half filled, so callers must test the result before using it.
Found<Selectors::Parsed> Selectors::parse(std::string_view text) const {
    Found<Parsed> out;
    Parsed& p = out.value;
    Reader r(text);
    if (r.peek() == '/') {
        // The path keeps its leading '/'.
        p.kind = Parsed::Kind::Path;
        // Everything up to the '#' belongs to the path, including dots, spaces and brackets.
        p.text = r.until('#');
    } else if (r.take("@")) {
        p.kind = Parsed::Kind::Instance;
        p.text = r.name();
        if (p.text.empty()) {
            r.fail(out.error, "a class name after '@'");
            return out;
        }
        if (!r.steps(p.steps, out.error)) return out;
    } else if (r.take("tag:")) {
        p.kind = Parsed::Kind::Tag;
        p.text = r.until('#');
        if (p.text.empty()) {
            r.fail(out.error, "a tag after 'tag:'");
            return out;
        }
        p.ordinal = r.ordinal().value_or(1);
    } else if (r.take("type:")) {
        p.kind = Parsed::Kind::Type;
        p.text = r.name();
        if (p.text.empty()) {
            r.fail(out.error, "a class name after 'type:'");
            return out;
        }
        p.ordinal = r.ordinal().value_or(1);
    } else {
        out.error = quoted(
            text, " is not a selector: write /Path/To/Object, @Class, tag:Tag or type:Class");
        return out;
    }
    // Catches "#0", which reads as a valid number but would never equal a count that starts at 1.
    if (p.ordinal < 1) {
        out.error = quoted(text, ": objects are counted from #1");
        return out;
    }
    if (r.take("#")) {
        p.className = r.name();
        if (p.className->empty()) {
            r.fail(out.error, "a class name after '#'");
            return out;
        }
        if (!r.steps(p.fieldSteps, out.error)) return out;
        // The steps stop only at the end or at a '#', so what is left here is a second '#', as in
        // "/Bus#Door.open#Lamp".
        if (!r.done()) r.fail(out.error, "the end of the selector");
    } else if (!r.done()) {
        // Reached by text such as "type:Bus.speed": the class name ends at the dot, and fields may
        // only follow a '#Class'.
        r.fail(out.error, "'#Class' or the end of the selector");
    }
    return out;
}

Found<const bl::ClassInfo*> Selectors::findClass(const std::string& name) const {
    Found<const bl::ClassInfo*> out;
    out.value = m_registry.find(name);
    if (!out.value) out.error = "no class '" + name + "' is registered";
    return out;
}

// Prefers the instance the class registers. Without a live one it searches both scenes, inactive
// objects included, and succeeds only when exactly one component matches, so a script never gets
// an arbitrary pick.
Found<ComponentRef> Selectors::resolveInstance(const std::string& className) const {
    Found<ComponentRef> out;
    auto info = findClass(className);
    if (!info) {
        out.error = info.error;
        return out;
    }
    out.value.info = info.value;
    if (info.value->instance) {
        bl::Component* c = info.value->instance();
        if (c && !c->dying()) {
            out.value.component = c;
            return out;
        }
    }
    int count = 0;
    forEachObject([&](bl::Object& o) {
        for (const auto& c : o.components()) {
            if (!c->dying() && info.value->is(c.get())) {
                // Keeps the first match but goes on counting, since the message for an ambiguous
                // class gives the total.
                if (++count == 1) out.value.component = c.get();
            }
        }
    });
    if (count == 0) {
        out.error = "no live " + className + " component" +
                    (info.value->instance ? " (and none is registered as its instance)" : "");
    } else if (count > 1) {
        out.error = std::to_string(count) + " live " + className +
                    " components; pick one with /Path/To/Object#" + className;
    }
    return out;
}

// Takes the first live match in the object's component order; unlike resolveInstance, it does not
// treat several matches as an error.
Found<ComponentRef> Selectors::resolveOn(bl::Object& object, const std::string& className) const {
    Found<ComponentRef> out;
    auto info = findClass(className);
    if (!info) {
        out.error = info.error;
        return out;
    }
    out.value.info = info.value;
    for (const auto& c : object.components()) {
        if (!c->dying() && info.value->is(c.get())) {
            out.value.component = c.get();
            return out;
        }
    }
    out.error =
        "no " + className + " on " + object.path() + " (it has: " + classNamesOn(object) + ")";
    return out;
}

// Follows the steps from a component to one value. Along the way, at points to the current value,
// codec describes its type, and record lists its fields or is null when it has none. For
// doors[2].open it locates the list doors, moves to entry 2, then locates open inside that entry.
Found<FieldRef> Selectors::walk(const ComponentRef& from, const std::vector<Step>& steps) const {
    Found<FieldRef> out;
    void* at = from.self();
    const bl::TypeInfo* record = from.info;
    // Stays null until the first step, while the current value is still the component itself; the
    // messages below rely on that.
    const bl::Codec* codec = nullptr;
    const bl::FieldInfo* field = nullptr;
    void* owner = nullptr;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        std::string where = describeSteps(from.info->name, steps, i);
        if (step.index) {
            if (!codec || !codec->elementCodec()) {
                out.error = where + " is " +
                            (codec ? withArticle(codec->typeName()) : "a component") +
                            ", not a list";
                return out;
            }
            size_t index = std::stoul(step.name);
            size_t length = codec->length(at);
            // Must come before the entry is fetched. An empty list refuses even [0], with "has 0
            // entries".
            if (index >= length) {
                out.error = where + " has " + std::to_string(length) + " entries, so [" +
                            step.name + "] is past its end";
                return out;
            }
            at = codec->element(at, index);
            codec = codec->elementCodec();
            record = codec->record();
            // A list entry is not a field of its own, so a selector ending in an index returns no
            // field. The owner stays the record that holds the list.
            field = nullptr;
            continue;
        }
        // The codec is set here: the walk starts with the component's own record, so record can
        // only become null after a step has set both.
        if (!record) {
            out.error = where + " is " + withArticle(codec->typeName()) + "; it has no field '" +
                        step.name + "'" +
                        (codec->elementCodec() ? " (pick an entry with [index] first)" : "");
            return out;
        }
        const bl::FieldInfo* f = record->field(step.name);
        if (!f) {
            out.error = record->name + " has no field '" + step.name +
                        "' (its fields: " + fieldNames(*record) + ")";
            return out;
        }
        // The owner has to be taken before at moves on to the field's own value.
        owner = at;
        field = f;
        at = f->locate(at);
        codec = f->codec;
        record = codec->record();
    }
    out.value = {at, codec, field, owner};
    return out;
}

// Paths and instances are found whether or not the object is active, while tag: and type: consider
// active objects only.
Found<bl::Object*> Selectors::resolveObject(const Parsed& p) const {
    Found<bl::Object*> out;
    switch (p.kind) {
        case Parsed::Kind::Path:
            out.value = findPath(p.text);
            if (!out.value) out.error = "no object at " + p.text;
            return out;
        case Parsed::Kind::Instance: {
            auto c = resolveInstance(p.text);
            if (!c) {
                out.error = c.error;
                return out;
            }
            if (p.steps.empty()) {
                out.value = &c.value.component->object();
                return out;
            }
            auto f = walk(c.value, p.steps);
            if (!f) {
                out.error = f.error;
                return out;
            }
            // With steps, as in "@Game.bus", the field must refer to an object, and that object is
            // the result rather than the one holding the component.
            out.value = f.value.codec->target(f.value.value);
            if (!out.value) {
                std::string where = describeSteps("@" + p.text, p.steps, p.steps.size());
                // A null target has two causes. A value that saves as JSON null is reported as
                // empty; one that saves as anything else is reported by its type as no reference.
                out.error = f.value.codec->save(f.value.value).is_null()
                                ? where + " is empty"
                                : where + " is " + withArticle(f.value.codec->typeName()) +
                                      ", not a reference to an object";
            }
            return out;
        }
        case Parsed::Kind::Tag:
        case Parsed::Kind::Type: {
            const bl::ClassInfo* info = nullptr;
            if (p.kind == Parsed::Kind::Type) {
                auto found = findClass(p.text);
                if (!found) {
                    out.error = found.error;
                    return out;
                }
                info = found.value;
            }
            int seen = 0;
            forEachObject([&](bl::Object& o) {
                // The walk cannot be stopped early, so once the object is found the remaining
                // visits do nothing.
                if (out.value || !o.activeInHierarchy()) return;
                bool match = false;
                if (info) {
                    // Combines all components into one answer, so an object with two matching
                    // components still counts once.
                    for (const auto& c : o.components())
                        match |= !c->dying() && info->is(c.get());
                } else {
                    match = o.compareTag(p.text);
                }
                if (match && ++seen == p.ordinal) out.value = &o;
            });
            if (!out.value) {
                std::string what =
                    (info ? "with a " + p.text + " component" : "tagged '" + p.text + "'");
                // Without a result, seen is the total number of matches. For "tag:Stop#3" with two
                // tagged objects the message says only 2 active objects are tagged 'Stop', so not
                // #3.
                out.error = seen == 0 ? "no active object " + what
                                      : "only " + std::to_string(seen) + " active object" +
                                            (seen == 1 ? " " : "s ") + what + ", so not #" +
                                            std::to_string(p.ordinal);
            }
            return out;
        }
    }
    return out;
}

Found<bl::Object*> Selectors::object(std::string_view text) const {
    Found<bl::Object*> out;
    auto p = parse(text);
    if (!p) {
        out.error = p.error;
        return out;
    }
    if (p.value.className) {
        out.error = quoted(text, " names a component; name the object alone");
        return out;
    }
    return resolveObject(p.value);
}

Found<ComponentRef> Selectors::component(std::string_view text) const {
    Found<ComponentRef> out;
    auto p = parse(text);
    if (!p) {
        out.error = p.error;
        return out;
    }
    if (p.value.className) {
        if (!p.value.fieldSteps.empty()) {
            out.error = quoted(text, " names a field; name the component alone");
            return out;
        }
        auto o = resolveObject(p.value);
        if (!o) {
            out.error = o.error;
            return out;
        }
        return resolveOn(*o.value, *p.value.className);
    }
    // Only a plain @Class works without a '#'. With steps, "@Game.bus" names a field or the object
    // it refers to, so it falls through to the error.
    if (p.value.kind == Parsed::Kind::Instance && p.value.steps.empty()) {
        return resolveInstance(p.value.text);
    }
    out.error = quoted(text, " names an object; name a component as @Class or ") +
                std::string(text) + "#Class";
    return out;
}

// Accepts OBJ#Class.field and @Class.field. The same text "@Game.bus" that object() follows to the
// object referred to is here the field itself, so it can be read or written.
Found<FieldRef> Selectors::field(std::string_view text) const {
    Found<FieldRef> out;
    auto p = parse(text);
    if (!p) {
        out.error = p.error;
        return out;
    }
    Found<ComponentRef> c;
    // Points into p, so p must outlive the walk at the end. With a '#Class', the steps before the
    // '#' have already served to find the object, and only those after it lead to the field.
    const std::vector<Step>* steps = nullptr;
    if (p.value.className) {
        auto o = resolveObject(p.value);
        if (!o) {
            out.error = o.error;
            return out;
        }
        c = resolveOn(*o.value, *p.value.className);
        steps = &p.value.fieldSteps;
    } else if (p.value.kind == Parsed::Kind::Instance) {
        c = resolveInstance(p.value.text);
        steps = &p.value.steps;
    } else {
        out.error =
            quoted(text, " names an object; name a field as OBJ#Class.field or @Class.field");
        return out;
    }
    if (!c) {
        out.error = c.error;
        return out;
    }
    if (steps->empty()) {
        out.error = quoted(text, " names a component; add .field");
        return out;
    }
    return walk(c.value, *steps);
}

}  // namespace busline
