/*
 * Copies JSON values into fields through typed pointers, checking each value against the field's
 * kind. ReadMembers matches members to fields by name and hands them to ReadValue, which calls
 * itself for list elements and ReadMembers for nested structs. References are only queued in
 * refs_, because their targets may not be built yet, and the reader's owner resolves them later. A
 * failure travels up as a chain of false returns, and fields read before it keep their new values.
 */
#include "platform/data/JsonFields.h"

#include "platform/data/JsonText.h"

using json = nlohmann::ordered_json;

// Only the first failure is kept, so a later report cannot replace it. The result is false in
// every case, which lets callers write "return Fail(...)".
bool JsonFieldReader::Fail(const std::string& pointer, std::string message) {
    if (!failed_) error_ = {file_, pointer, std::move(message)};
    failed_ = true;
    return false;
}

bool JsonFieldReader::ReadMembers(const json& object, const std::string& pointer,
                                  const std::vector<std::pair<std::string, FieldRef>>& fields,
                                  std::initializer_list<const char*> reserved) {
    if (!object.is_object())
        return Fail(pointer, std::string("expected an object, found ") + JsonTypeName(object));
    // The loop follows the JSON and not the field list, so a field that the JSON leaves out keeps
    // its present value. Overrides of template instances rely on this.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool isReserved = false;
        for (const char* r : reserved)
            if (key == r) isReserved = true;
        if (isReserved) continue;
        const FieldRef* field = nullptr;
        for (auto& [name, f] : fields)
            if (name == key) field = &f;
        std::string at = PointerChild(pointer, key);
        if (!field) {
            std::string known;
            for (auto& [name, f] : fields)
                known += (known.empty() ? "" : ", ") + name;
            return Fail(at,
                        "unknown field \"" + key + "\"" +
                            (known.empty() ? " (this has no fields)" : " (fields: " + known + ")"));
        }
        if (!ReadValue(it.value(), *field, at)) return false;
    }
    return true;
}

namespace {

// An array of `min` to `max` floats: -1 when read, `max` when it is no such
// array, else the index of the first element that is no number within a float.
size_t ReadFloats(const json& v, float* out, size_t min, size_t max) {
    // `max` cannot be mistaken for an element's index, because the indices below stay under
    // v.size(), which is at most `max`. With `min` and `max` both 3, [1, 2] gives 3 and [1, "x",
    // 3] gives 1.
    if (!v.is_array() || v.size() < min || v.size() > max) return max;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!JsonToFloat(v[i], out[i])) return i;
    }
    return static_cast<size_t>(-1);
}

} // namespace

bool JsonFieldReader::ReadValue(const json& v, const FieldRef& f, const std::string& at) {
    using K = FieldRef::Kind;
    auto expected = [&](const char* what) {
        return Fail(at, std::string("expected ") + what + ", found " + JsonTypeName(v));
    };
    // Which of an array's problems to name: its shape, or the element out of range.
    auto floats = [&](float* out, size_t min, size_t max) {
        // `out` is a local array of the calling case, so a bad element leaves the field itself
        // untouched.
        const size_t bad = ReadFloats(v, out, min, max);
        if (bad == static_cast<size_t>(-1)) return true;
        if (bad == max)
            expected(f.KindName());
        else if (v[bad].is_number())
            Fail(PointerChild(at, bad), "expected a number within the range of a float");
        else
            Fail(PointerChild(at, bad),
                 std::string("expected a number, found ") + JsonTypeName(v[bad]));
        return false;
    };
    switch (f.kind) {
    case K::Bool:
        if (!v.is_boolean()) return expected(f.KindName());
        *static_cast<bool*>(f.ptr) = v.get<bool>();
        return true;
    case K::Int:
        if (!v.is_number()) return expected(f.KindName());
        if (!JsonToInt(v, *static_cast<int*>(f.ptr)))
            return Fail(at, "expected a whole number that fits in 32 bits, found " +
                                std::string(JsonTypeName(v)) + " beyond that or with a fraction");
        return true;
    case K::Float:
        if (!v.is_number()) return expected(f.KindName());
        if (!JsonToFloat(v, *static_cast<float*>(f.ptr)))
            return Fail(at, "expected a number within the range of a float");
        return true;
    case K::Double:
        if (!v.is_number()) return expected(f.KindName());
        if (!JsonToDouble(v, *static_cast<double*>(f.ptr)))
            return Fail(at, "expected a finite number");
        return true;
    case K::String:
        if (!v.is_string()) return expected(f.KindName());
        *static_cast<std::string*>(f.ptr) = v.get<std::string>();
        return true;
    case K::Vector2: {
        float a[2];
        if (!floats(a, 2, 2)) return false;
        *static_cast<Vector2*>(f.ptr) = Vector2(a[0], a[1]);
        return true;
    }
    case K::Vector3: {
        float a[3];
        if (!floats(a, 3, 3)) return false;
        *static_cast<Vector3*>(f.ptr) = Vector3(a[0], a[1], a[2]);
        return true;
    }
    case K::Quaternion: {
        // A rotation is written as three Euler angles, not as the four components of the
        // quaternion.
        float a[3];
        if (!floats(a, 3, 3)) return false;
        *static_cast<Quaternion*>(f.ptr) = Quaternion::Euler(a[0], a[1], a[2]);
        return true;
    }
    case K::Color: {
        if (v.is_string()) {
            bool ok = false;
            Color c = Color::FromHex(v.get<std::string>(), &ok);
            if (!ok) return expected(f.KindName());
            *static_cast<Color*>(f.ptr) = c;
            return true;
        }
        // Alpha starts at 1, so [1, 0, 0] gives an opaque red and [1, 0, 0, 0.5] replaces the
        // default.
        float a[4] = {0, 0, 0, 1};
        if (!floats(a, 3, 4)) return false;
        *static_cast<Color*>(f.ptr) = Color(a[0], a[1], a[2], a[3]);
        return true;
    }
    case K::Enum: {
        // The value is stored through an int pointer, so an enum used as a field must have the
        // size of an int.
        int value = 0;
        if (!v.is_string() || !f.enumInfo->ValueOf(v.get<std::string>(), value)) {
            std::string names;
            for (auto& [n, x] : f.enumInfo->values)
                names += (names.empty() ? "\"" : ", \"") + n + "\"";
            return Fail(at,
                        std::string("expected one of ") + names + " (" + f.enumInfo->typeName +
                            "), found " +
                            (v.is_string() ? "\"" + v.get<std::string>() + "\"" : JsonTypeName(v)));
        }
        *static_cast<int*>(f.ptr) = value;
        return true;
    }
    case K::Ref:
        if (v.is_null()) {
            static_cast<RefBase*>(f.ptr)->reset();
            return true;
        }
        // Only the outer shape is checked here, and Builder::ResolveRef relies on a queued object
        // having "ref". The queue keeps the field's raw pointer, so the field must not move or die
        // before the references are resolved.
        if (!v.is_string() && !(v.is_object() && v.contains("ref"))) return expected(f.KindName());
        refs_.push_back({f, v, at});
        return true;
    case K::List: {
        if (!v.is_array()) return expected(f.KindName());
        // The size is set before any element is read, because a reference queued from an element
        // points into the list's storage.
        f.list->resize(f.ptr, v.size());
        for (size_t i = 0; i < v.size(); ++i)
            if (!ReadValue(v[i], f.list->element(f.ptr, i), PointerChild(at, i))) return false;
        return true;
    }
    case K::Struct: {
        // Nothing is reserved inside a struct, so "type" or "enabled" there is valid only if the
        // struct has such a field.
        FieldListCollector c;
        f.visitStruct(f.ptr, c);
        return ReadMembers(v, at, c.fields, {});
    }
    }
    return false;
}
