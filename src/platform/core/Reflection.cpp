/*
 * Turns typed values into JSON and back through type-erased codecs, and looks up fields,
 * operations and classes by name. A record is read by loadRecord, which finds the field for each
 * key and calls its write; that goes through the field's setter or straight to its codec, which
 * may lead back to loadRecord for a nested record. Failure is returned as text and success as an
 * empty string. Records and lists put the key or index in front of an inner reason, giving for
 * example "tint: [2]: expected a number".
 */
#include "platform/core/Reflection.h"

#include <cmath>
#include <limits>

#include "platform/core/Registry.h"

namespace bl {

// The first entry wins if a name occurs twice. The pointer leads into the vector, so it is good
// only until the table grows.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (const auto& o : operations) {
        if (o.name == n) return &o;
    }
    return nullptr;
}

// The value is dumped as JSON, so text keeps its quotes in the message.
std::string refusal(const Json& value, const std::string& reason) {
    return value.dump() + " is refused: " + reason;
}

// `self` must point to the type the table was built for, because the locators cast it from void*
// unchecked. They take a mutable pointer, hence the const_cast, but the codecs then read through a
// const one.
Json TypeInfo::save(const void* self) const {
    Json out = Json::object();
    for (const auto& f : fields)
        out[f.name] = f.codec->save(f.locate(const_cast<void*>(self)));
    return out;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : it->second.get();
}

template <>
std::string ScalarCodec<bool>::typeName() const {
    return "bool";
}
template <>
std::string ScalarCodec<int>::typeName() const {
    return "int";
}
template <>
std::string ScalarCodec<float>::typeName() const {
    return "float";
}
template <>
std::string ScalarCodec<double>::typeName() const {
    // Same name as the float codec, so the name alone does not tell the stored width.
    return "float";
}
template <>
std::string ScalarCodec<std::string>::typeName() const {
    return "text";
}

template <>
std::string ScalarCodec<bool>::load(void* v, const Json& in, const RefResolver&) const {
    if (!in.is_boolean()) return "expected true or false";
    *static_cast<bool*>(v) = in.get<bool>();
    return {};
}

template <>
std::string ScalarCodec<int>::load(void* v, const Json& in, const RefResolver&) const {
    if (in.is_number_integer()) {
        auto wide = in.get<int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            return "integer " + in.dump() + " is out of range";
        }
        *static_cast<int*>(v) = static_cast<int>(wide);
        return {};
    }
    if (in.is_number_unsigned()) return "integer " + in.dump() + " is out of range";
    // 3.0 ends up here as well: JSON holds it as floating point, and it is not rounded.
    return "expected an integer";
}

// The range is tested in double before narrowing, since casting a double that float cannot hold is
// undefined. 1e39 is refused for float, whose maximum is about 3.4e38, but accepted for double. On
// failure `out` is untouched.
template <class F>
static std::string loadFloat(F* out, const Json& in) {
    if (!in.is_number()) return "expected a number";
    double d = in.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max())) {
        return "number " + in.dump() + " is out of range";
    }
    *out = static_cast<F>(d);
    return {};
}

template <>
std::string ScalarCodec<float>::load(void* v, const Json& in, const RefResolver&) const {
    return loadFloat(static_cast<float*>(v), in);
}

template <>
std::string ScalarCodec<double>::load(void* v, const Json& in, const RefResolver&) const {
    return loadFloat(static_cast<double*>(v), in);
}

template <>
std::string ScalarCodec<std::string>::load(void* v, const Json& in, const RefResolver&) const {
    if (!in.is_string()) return "expected text";
    *static_cast<std::string*>(v) = in.get<std::string>();
    return {};
}

template <int N>
Json FloatsCodec<N>::save(const void* v) const {
    const float* f = static_cast<const float*>(v);
    Json out = Json::array();
    for (int i = 0; i < N; ++i)
        out.push_back(f[i]);
    return out;
}

template <int N>
std::string FloatsCodec<N>::load(void* v, const Json& in, const RefResolver&) const {
    if (!in.is_array() || in.size() != N) {
        return "expected a list of " + std::to_string(N) + " numbers";
    }
    // Numbers are gathered here first, so a bad last element does not leave the stored vector half
    // overwritten.
    float values[N];
    for (int i = 0; i < N; ++i) {
        std::string err = loadFloat(&values[i], in[i]);
        if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
    }
    float* f = static_cast<float*>(v);
    for (int i = 0; i < N; ++i)
        f[i] = values[i];
    return {};
}

// The header only declares save and load, so other source files link against these instantiations.
// A vector of another size needs its own line here.
template struct FloatsCodec<2>;
template struct FloatsCodec<3>;
template struct FloatsCodec<4>;

Json CodecFor<Color>::save(const void* v) const {
    const Color& c = *static_cast<const Color*>(v);
    return Json::array({c.r, c.g, c.b, c.a});
}

std::string CodecFor<Color>::load(void* v, const Json& in, const RefResolver&) const {
    Color c;
    if (in.is_string()) {
        const std::string s = in.get<std::string>();
        // Length and digits are checked before parsing, so each stoi below gets two hex digits and
        // cannot throw.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            return "expected a colour such as \"#FF8800\" or [1, 0.5, 0]";
        }
        // "#FF8800" gives 255/255 = 1, 136/255 = about 0.53 and 0, with alpha 1 because there is
        // no fourth pair.
        auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    } else if (in.is_array() && (in.size() == 3 || in.size() == 4)) {
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < in.size(); ++i) {
            std::string err = loadFloat(&parts[i], in[i]);
            if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
            if (parts[i] < 0 || parts[i] > 1) return "colour components lie in [0, 1]";
        }
        c = {parts[0], parts[1], parts[2], parts[3]};
    } else {
        return "expected a colour such as \"#FF8800\" or [1, 0.5, 0]";
    }
    *static_cast<Color*>(v) = c;
    return {};
}

Json CodecFor<Handle<Object>>::save(const void* v) const {
    Object* o = static_cast<const ObjectHandle*>(v)->get();
    return o ? Json(o->path()) : Json(nullptr);
}

std::string CodecFor<Handle<Object>>::load(void* v, const Json& in, const RefResolver& refs) const {
    auto& out = *static_cast<ObjectHandle*>(v);
    if (in.is_null()) {
        out = nullptr;
        return {};
    }
    if (!in.is_string()) return "expected an object path such as \"/Root/Child\"";
    // The path is looked up at once, so the object must already be findable when the reference is
    // read. If it is not, the handle keeps its old target.
    Object* o = refs.findObject(in.get<std::string>());
    if (!o) return "no object at '" + in.get<std::string>() + "'";
    out = o;
    return {};
}

// Splits at the last '#': "/Root/Child#Door" returns "/Root/Child" and sets className to "Door".
// Without a '#', className is emptied, which findComponent takes as no restriction on the class.
std::string splitComponentPath(std::string_view in, std::string& className) {
    size_t hash = in.rfind('#');
    if (hash == std::string_view::npos) {
        className.clear();
        return std::string(in);
    }
    className = std::string(in.substr(hash + 1));
    return std::string(in.substr(0, hash));
}

// Returns the first match in the object's component order, or null. A class name narrows the
// search but does not replace `wanted`, so a component of the named class is still passed over if
// its type does not suit the field.
Component* findComponent(Object& object, std::string_view className,
                         const std::function<bool(Component*)>& wanted) {
    for (const auto& c : object.components()) {
        if (c->dying()) continue;
        if (!className.empty() && c->className() != className) continue;
        if (wanted(c.get())) return c.get();
    }
    return nullptr;
}

namespace {

// Unlike the bool codec, this one must never be given a pointer to a bool: it casts the pointer to
// Component and goes through enabled() and setEnabled().
class EnabledFlagCodec : public Codec {
public:
    std::string typeName() const override { return "bool"; }
    Json save(const void* v) const override { return static_cast<const Component*>(v)->enabled(); }
    std::string load(void* v, const Json& in, const RefResolver&) const override {
        if (!in.is_boolean()) return "expected true or false";
        static_cast<Component*>(v)->setEnabled(in.get<bool>());
        return {};
    }
};

}  // namespace

const Codec& enabledFlagCodec() {
    // Field tables keep this codec's address, so it has to be a static and not a temporary.
    static const EnabledFlagCodec codec;
    return codec;
}

// Keys are visited in the sorted order of the JSON object, not as written in the text. Reading
// stops at the first unknown or refused key, and fields written before it keep their new values.
// An empty object succeeds and changes nothing.
std::string loadRecord(const TypeInfo& info, void* value, const Json& in, const RefResolver& refs) {
    if (!in.is_object()) return "expected a " + info.name + " record (a JSON object)";
    for (auto it = in.begin(); it != in.end(); ++it) {
        const FieldInfo* f = info.field(it.key());
        if (!f) return "unknown field '" + it.key() + "' of " + info.name;
        std::string err = f->write(value, it.value(), refs);
        if (!err.empty()) return it.key() + ": " + err;
    }
    return {};
}

}  // namespace bl
