#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace bl {

using Json = nlohmann::json;
struct TypeInfo;

// Finds the objects that references name while values are read (from a scene file, a template
// or the console).
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual Object* findObject(std::string_view path) const = 0;
};

// How the values of one C++ type are written to JSON, read back and walked through.
class Codec {
public:
    virtual ~Codec() = default;
    virtual std::string typeName() const = 0;
    virtual Json save(const void* value) const = 0;
    // Empty on success, otherwise the reason the input was refused; the value is then unchanged
    // or partly read, never invalid.
    virtual std::string load(void* value, const Json& in, const RefResolver& refs) const = 0;

    // Arrays and lists.
    virtual size_t length(const void* /*value*/) const { return 0; }
    virtual void* element(void* /*value*/, size_t /*index*/) const { return nullptr; }
    virtual const Codec* elementCodec() const { return nullptr; }
    // Records.
    virtual const TypeInfo* record() const { return nullptr; }
    // References: the object referred to, or null.
    virtual Object* target(const void* /*value*/) const { return nullptr; }
};

// A field's writer through its setter: decodes the value, hands it to the setter and says
// why it was not taken (empty when it was).
using FieldAssign =
    std::function<std::string(void* owner, const Json& in, const RefResolver& refs)>;

struct FieldInfo {
    std::string name;
    const Codec* codec;
    std::function<void*(void*)> locate;  // owner -> field
    FieldAssign assign;                  // null for a plain field

    // Writes a value into the field of `owner`, through its setter when it has one. Empty on
    // success, otherwise why not; a refused value leaves the field as it was.
    std::string write(void* owner, const Json& in, const RefResolver& refs) const {
        return assign ? assign(owner, in, refs) : codec->load(locate(owner), in, refs);
    }
};

struct OperationInfo {
    std::string name;
    const Codec* argument;  // null for an operation without one
    // Empty on success, otherwise why the argument was refused.
    std::function<std::string(void* self, const Json& arg, const RefResolver& refs)> invoke;
    // Whether an argument would be accepted, without calling; empty when it would.
    std::function<std::string(const Json& arg, const RefResolver& refs)> check;
};

// The field-and-operation table of a component class or a record.
struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
    Json save(const void* self) const;
};

struct ClassInfo : TypeInfo {
    std::function<Component*(Object&)> create;
    std::function<void*(Component*)> self;  // the component as its own class
    std::function<bool(const Component*)> is;
    std::function<Component*()> instance;  // the registered singleton, for classes that have one
};

template <class T, class Enable = void>
struct CodecFor;

template <class T>
const Codec& codecOf() {
    static const CodecFor<T> codec;
    return codec;
}

// How a setter's refusal reads where the value was given: "0 is refused: <reason>".
std::string refusal(const Json& value, const std::string& reason);

// Decodes `in` over a copy of the current value (a record keeps the parts the input leaves out)
// and hands it to `setter`, which stores it and returns nothing or says why it refuses it.
template <class V, class Setter>
std::string writeThroughSetter(V value, const Json& in, const RefResolver& refs, Setter&& setter) {
    std::string err = codecOf<V>().load(&value, in, refs);
    if (!err.empty()) return err;
    std::string reason = setter(std::move(value));
    return reason.empty() ? reason : refusal(in, reason);
}

// Builds a table; each class fills it once, in its static describe(Table<T>&).
template <class T>
class Table {
public:
    explicit Table(TypeInfo& info) : m_info(info) {}

    // A member of T or of one of its bases: a class lists the inherited fields it has.
    template <class F, class B>
    requires std::is_base_of_v<B, T> Table& field(std::string name, F B::*member) {
        m_info.fields.push_back({std::move(name), &codecOf<F>(), locator(member), nullptr});
        return *this;
    }

    // A field with a setter that checks each value the loader or the console writes: it
    // stores an accepted value and returns nothing, or keeps the field and says why not. The
    // member and the setter may belong to a base of T.
    template <class F, class B, class S>
    requires std::is_base_of_v<B, T> && std::is_base_of_v<S, T> Table& field(
        std::string name, F B::*member, std::string (S::*setter)(F)) {
        m_info.fields.push_back(
            {std::move(name), &codecOf<F>(), locator(member),
             [member, setter](void* o, const Json& in, const RefResolver& refs) {
                 T& self = *static_cast<T*>(o);
                 return writeThroughSetter(self.*member, in, refs,
                                           [&](F v) { return (self.*setter)(std::move(v)); });
             }});
        return *this;
    }

    // A field with a setter that takes every value, for a class that must hear of each change.
    template <class F, class B, class S>
    requires std::is_base_of_v<B, T> && std::is_base_of_v<S, T> Table& field(std::string name,
                                                                             F B::*member,
                                                                             void (S::*setter)(F)) {
        m_info.fields.push_back(
            {std::move(name), &codecOf<F>(), locator(member),
             [member, setter](void* o, const Json& in, const RefResolver& refs) {
                 T& self = *static_cast<T*>(o);
                 return writeThroughSetter(self.*member, in, refs, [&](F v) {
                     (self.*setter)(std::move(v));
                     return std::string();
                 });
             }});
        return *this;
    }

    template <class B>
    requires std::is_base_of_v<B, T> Table& operation(std::string name, void (B::*fn)()) {
        m_info.operations.push_back(
            {std::move(name), nullptr,
             [fn](void* self, const Json&, const RefResolver&) {
                 (static_cast<T*>(self)->*fn)();
                 return std::string();
             },
             [](const Json&, const RefResolver&) { return std::string(); }});
        return *this;
    }

    template <class A, class B>
    requires std::is_base_of_v<B, T> Table& operation(std::string name, void (B::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        m_info.operations.push_back({std::move(name), &codecOf<Arg>(),
                                     [fn](void* self, const Json& arg, const RefResolver& refs) {
                                         Arg value{};
                                         std::string err = codecOf<Arg>().load(&value, arg, refs);
                                         if (err.empty()) (static_cast<T*>(self)->*fn)(value);
                                         return err;
                                     },
                                     [](const Json& arg, const RefResolver& refs) {
                                         Arg value{};
                                         return codecOf<Arg>().load(&value, arg, refs);
                                     }});
        return *this;
    }

    // Takes in the fields and operations of a base class.
    template <class Base>
    Table& inherit() {
        TypeInfo base;
        Table<Base> t(base);
        Base::describe(t);
        auto up = [](void* o) -> void* { return static_cast<Base*>(static_cast<T*>(o)); };
        for (auto& f : base.fields) {
            FieldAssign assign;
            if (f.assign) {
                assign = [a = f.assign, up](void* o, const Json& in, const RefResolver& r) {
                    return a(up(o), in, r);
                };
            }
            m_info.fields.push_back({f.name, f.codec,
                                     [l = f.locate, up](void* o) { return l(up(o)); },
                                     std::move(assign)});
        }
        for (auto& op : base.operations) {
            m_info.operations.push_back(
                {op.name, op.argument,
                 [inv = op.invoke, up](void* self, const Json& a, const RefResolver& r) {
                     return inv(up(self), a, r);
                 },
                 op.check});
        }
        return *this;
    }

private:
    template <class F, class B>
    static std::function<void*(void*)> locator(F B::*member) {
        return [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
    }

    TypeInfo& m_info;
};

template <class T>
concept Described = requires(Table<T>& t) {
    T::describe(t);
};

template <class T>
const TypeInfo& typeInfoOf(std::string name) {
    static const TypeInfo info = [&] {
        TypeInfo i;
        i.name = std::move(name);
        Table<T> t(i);
        T::describe(t);
        return i;
    }();
    return info;
}

// --- codecs of the value types used in tables ---

template <class T>
class ScalarCodec : public Codec {
public:
    std::string typeName() const override;
    Json save(const void* v) const override { return *static_cast<const T*>(v); }
    std::string load(void* v, const Json& in, const RefResolver&) const override;
};

template <>
struct CodecFor<bool> : ScalarCodec<bool> {};
template <>
struct CodecFor<int> : ScalarCodec<int> {};
template <>
struct CodecFor<float> : ScalarCodec<float> {};
template <>
struct CodecFor<double> : ScalarCodec<double> {};
template <>
struct CodecFor<std::string> : ScalarCodec<std::string> {};

template <class E>
struct CodecFor<E, std::enable_if_t<std::is_enum_v<E>>> : Codec {
    std::string typeName() const override { return "int"; }
    Json save(const void* v) const override { return static_cast<int>(*static_cast<const E*>(v)); }
    std::string load(void* v, const Json& in, const RefResolver& refs) const override {
        int i = 0;
        std::string err = codecOf<int>().load(&i, in, refs);
        if (err.empty()) *static_cast<E*>(v) = static_cast<E>(i);
        return err;
    }
};

template <>
struct CodecFor<Json> : Codec {
    std::string typeName() const override { return "any"; }
    Json save(const void* v) const override { return *static_cast<const Json*>(v); }
    std::string load(void* v, const Json& in, const RefResolver&) const override {
        *static_cast<Json*>(v) = in;
        return {};
    }
};

// Vectors are arrays of numbers: [x, y, z].
template <int N>
struct FloatsCodec : Codec {
    std::string typeName() const override { return "vector" + std::to_string(N); }
    Json save(const void* v) const override;
    std::string load(void* v, const Json& in, const RefResolver&) const override;
};
template <>
struct CodecFor<glm::vec2> : FloatsCodec<2> {};
template <>
struct CodecFor<glm::vec3> : FloatsCodec<3> {};
template <>
struct CodecFor<glm::vec4> : FloatsCodec<4> {};

// Colours are [r, g, b] or [r, g, b, a] in [0, 1], or "#RRGGBB" / "#RRGGBBAA".
template <>
struct CodecFor<Color> : Codec {
    std::string typeName() const override { return "colour"; }
    Json save(const void* v) const override;
    std::string load(void* v, const Json& in, const RefResolver&) const override;
};

// An object reference is the object's path, "/Root/Child", or null.
template <>
struct CodecFor<Handle<Object>> : Codec {
    std::string typeName() const override { return "object reference"; }
    Json save(const void* v) const override;
    std::string load(void* v, const Json& in, const RefResolver& refs) const override;
    Object* target(const void* v) const override {
        return static_cast<const ObjectHandle*>(v)->get();
    }
};

// Finds a component on an object: of the named class, or the first of the wanted type.
Component* findComponent(Object& object, std::string_view className,
                         const std::function<bool(Component*)>& wanted);
std::string splitComponentPath(std::string_view in, std::string& className);

// A component reference is "/Path/To/Object#Class", or the object's path alone for its first
// component of the field's type, or null.
template <class C>
struct CodecFor<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> : Codec {
    std::string typeName() const override { return "component reference"; }
    Json save(const void* v) const override {
        C* c = static_cast<const Handle<C>*>(v)->get();
        if (!c) return nullptr;
        return c->object().path() + "#" + c->className();
    }
    std::string load(void* v, const Json& in, const RefResolver& refs) const override {
        auto& out = *static_cast<Handle<C>*>(v);
        if (in.is_null()) {
            out = nullptr;
            return {};
        }
        if (!in.is_string()) return "expected a component path such as \"/Object#Class\"";
        std::string className;
        std::string path = splitComponentPath(in.get<std::string>(), className);
        Object* o = refs.findObject(path);
        if (!o) return "no object at '" + path + "'";
        Component* c =
            findComponent(*o, className, [](Component* x) { return dynamic_cast<C*>(x); });
        if (!c) return "no suitable component on '" + path + "'";
        out = Handle<C>(dynamic_cast<C*>(c));
        return {};
    }
    Object* target(const void* v) const override {
        C* c = static_cast<const Handle<C>*>(v)->get();
        return c ? &c->object() : nullptr;
    }
};

template <class E>
struct CodecFor<std::vector<E>> : Codec {
    std::string typeName() const override { return "list of " + codecOf<E>().typeName(); }
    Json save(const void* v) const override {
        Json out = Json::array();
        for (const E& e : *static_cast<const std::vector<E>*>(v))
            out.push_back(codecOf<E>().save(&e));
        return out;
    }
    std::string load(void* v, const Json& in, const RefResolver& refs) const override {
        if (!in.is_array()) return "expected a list";
        std::vector<E> out(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            std::string err = codecOf<E>().load(&out[i], in[i], refs);
            if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
        }
        *static_cast<std::vector<E>*>(v) = std::move(out);
        return {};
    }
    size_t length(const void* v) const override {
        return static_cast<const std::vector<E>*>(v)->size();
    }
    void* element(void* v, size_t i) const override {
        return &(*static_cast<std::vector<E>*>(v))[i];
    }
    const Codec* elementCodec() const override { return &codecOf<E>(); }
};

// A map from names to values is a JSON object.
template <class V>
struct CodecFor<std::map<std::string, V>> : Codec {
    std::string typeName() const override { return "map of " + codecOf<V>().typeName(); }
    Json save(const void* v) const override {
        Json out = Json::object();
        for (const auto& [k, e] : *static_cast<const std::map<std::string, V>*>(v)) {
            out[k] = codecOf<V>().save(&e);
        }
        return out;
    }
    std::string load(void* v, const Json& in, const RefResolver& refs) const override {
        if (!in.is_object()) return "expected a JSON object";
        std::map<std::string, V> out;
        for (auto it = in.begin(); it != in.end(); ++it) {
            std::string err = codecOf<V>().load(&out[it.key()], it.value(), refs);
            if (!err.empty()) return it.key() + ": " + err;
        }
        *static_cast<std::map<std::string, V>*>(v) = std::move(out);
        return {};
    }
};

// A component's enabled flag as a field: the located value is the component itself.
const Codec& enabledFlagCodec();

std::string loadRecord(const TypeInfo& info, void* value, const Json& in, const RefResolver& refs);

// A record is a JSON object of its fields; fields left out keep their defaults.
template <class R>
struct CodecFor<R, std::enable_if_t<Described<R> && !std::is_base_of_v<Component, R>>> : Codec {
    std::string typeName() const override { return info().name; }
    Json save(const void* v) const override { return info().save(v); }
    std::string load(void* v, const Json& in, const RefResolver& refs) const override {
        return loadRecord(info(), v, in, refs);
    }
    const TypeInfo* record() const override { return &info(); }
    static const TypeInfo& info() { return typeInfoOf<R>(R::recordName); }
};

}  // namespace bl
