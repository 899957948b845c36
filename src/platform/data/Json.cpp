/*
 * Wraps the JSON library's value tree for reading and for writing. A document parses text into a
 * tree it owns, and views are bare pointers into that tree which check the type before each
 * access, so a wrong guess gives an empty result instead of an exception. The writer grows its own
 * tree through a stack of open containers: Begin pushes, End pops, and the writes go to the top
 * one. Text then prints the tree from its root.
 */
#include "platform/data/Json.h"

#include "platform/data/JsonText.h"
#include "platform/data/LoadError.h"

#include <cassert>
#include <cmath>
#include <list>
#include <vector>

using json = nlohmann::ordered_json;

namespace {

// Views hold a void pointer so that the header need not name the library's type; it must have come
// from a json of this same ordered type.
const json* Node(const void* p) {
    return static_cast<const json*>(p);
}

} // namespace

bool JsonView::isNull() const {
    return node_ && Node(node_)->is_null();
}
bool JsonView::isObject() const {
    return node_ && Node(node_)->is_object();
}
bool JsonView::isArray() const {
    return node_ && Node(node_)->is_array();
}
bool JsonView::isString() const {
    return node_ && Node(node_)->is_string();
}
bool JsonView::isBool() const {
    return node_ && Node(node_)->is_boolean();
}
bool JsonView::isNumber() const {
    return node_ && Node(node_)->is_number();
}
bool JsonView::isInteger() const {
    return node_ && Node(node_)->is_number_integer();
}
// Unsigned values are ruled out before the conversion to double. Negative zero is not below zero,
// so -0.0 gives false.
bool JsonView::isNegative() const {
    return isNumber() && !Node(node_)->is_number_unsigned() && Node(node_)->get<double>() < 0;
}
const char* JsonView::typeName() const {
    return node_ ? JsonTypeName(*Node(node_)) : "nothing";
}

// The library counts a plain value as size 1, hence the type check first.
size_t JsonView::size() const {
    return isObject() || isArray() ? Node(node_)->size() : 0;
}

// The library does not check the index on a const array, so it has to be checked here.
JsonView JsonView::operator[](size_t index) const {
    if (!isArray() || index >= size()) return {};
    return JsonView(&(*Node(node_))[index]);
}

JsonView JsonView::Find(std::string_view key) const {
    if (!isObject()) return {};
    auto it = Node(node_)->find(std::string(key));
    return it == Node(node_)->end() ? JsonView() : JsonView(&*it);
}

// The library's object iterators throw on offset arithmetic, so std::next steps from the first
// member; the cost grows with the index.
std::string JsonView::KeyAt(size_t index) const {
    if (!isObject() || index >= size()) return {};
    return std::next(Node(node_)->begin(), static_cast<long>(index)).key();
}

JsonView JsonView::ValueAt(size_t index) const {
    if (!isObject() || index >= size()) return {};
    return JsonView(&*std::next(Node(node_)->begin(), static_cast<long>(index)));
}

// The library's get throws on another type, so the check must come first.
std::string JsonView::String() const {
    return isString() ? Node(node_)->get<std::string>() : std::string();
}
bool JsonView::Bool() const {
    return isBool() && Node(node_)->get<bool>();
}
bool JsonView::ToInt(int& out) const {
    return node_ && JsonToInt(*Node(node_), out);
}
bool JsonView::ToFloat(float& out) const {
    return node_ && JsonToFloat(*Node(node_), out);
}
bool JsonView::ToDouble(double& out) const {
    return node_ && JsonToDouble(*Node(node_), out);
}

struct JsonDocument::Impl {
    json root;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

// Views taken from the earlier content must not be used after this call, whether it succeeds or
// fails.
bool JsonDocument::Parse(std::string_view text, std::string& error) {
    // A document that was moved from has no Impl until it is parsed into again.
    if (!impl_) impl_ = std::make_unique<Impl>();
    json parsed;
    if (!ParseJsonText(text, parsed, error)) {
        // The root becomes a JSON null, so root() then gives a view that isNull() but is not
        // none().
        impl_->root = json();
        return false;
    }
    impl_->root = std::move(parsed);
    return true;
}

JsonView JsonDocument::root() const {
    return impl_ ? JsonView(&impl_->root) : JsonView();
}

// Pointers in `open` stay valid because only the innermost container grows: a parent gets no new
// member until its open child has been popped. The bottom entry points at `root` in this same
// object, so an Impl must not be copied or moved.
struct JsonWriter::Impl {
    json root = json::object();
    std::vector<json*> open{&root};
    // What Begin calls in the wrong place opened, kept apart so that their
    // End calls still close them.
    std::list<json> dropped;

    // The open object's member `key`, or null (and an assert) inside an array.
    json* Member(std::string_view key) {
        json& parent = *open.back();
        assert(parent.is_object() && "a keyed write inside an array");
        // A key written again keeps its first place and takes the new value: a=1, b=2, a=3 gives
        // {"a":3,"b":2}.
        return parent.is_object() ? &(parent[std::string(key)] = nullptr) : nullptr;
    }
    // The open array's next element, or null (and an assert) inside an object.
    json* Element() {
        json& parent = *open.back();
        assert(parent.is_array() && "an element written inside an object");
        return parent.is_array() ? &parent.emplace_back(nullptr) : nullptr;
    }
    // A null slot comes from a call in the wrong place, and its value is dropped here when asserts
    // are compiled out.
    void Put(json* slot, json value) {
        if (slot) *slot = std::move(value);
    }
    void Open(json* slot, json empty) {
        // A list keeps its elements' addresses as it grows, which the pointers in `open` rely on.
        // Whatever is written inside such a container stays out of the text.
        if (!slot) slot = &dropped.emplace_back();
        *slot = std::move(empty);
        open.push_back(slot);
    }
};

namespace {

// JSON has no NaN or infinity: they become null.
json Number(double value) {
    return std::isfinite(value) ? json(value) : json(nullptr);
}

// Text that is not UTF-8 is written with replacement characters, never refused.
std::string Dump(const json& value, int indent) {
    // The `false` leaves non-ASCII characters unescaped; without the replace handler the library
    // would throw on invalid UTF-8.
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

} // namespace

JsonWriter::JsonWriter() : impl_(std::make_unique<Impl>()) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::BeginObject(std::string_view key) {
    impl_->Open(impl_->Member(key), json::object());
}
void JsonWriter::BeginArray(std::string_view key) {
    impl_->Open(impl_->Member(key), json::array());
}
void JsonWriter::BeginObject() {
    impl_->Open(impl_->Element(), json::object());
}
void JsonWriter::BeginArray() {
    impl_->Open(impl_->Element(), json::array());
}

void JsonWriter::End() {
    // The root entry is never popped, so open.back() is valid even after surplus End calls.
    if (impl_->open.size() > 1) impl_->open.pop_back();
}

void JsonWriter::Write(std::string_view key, int value) {
    impl_->Put(impl_->Member(key), value);
}
void JsonWriter::Write(std::string_view key, int64_t value) {
    impl_->Put(impl_->Member(key), value);
}
void JsonWriter::Write(std::string_view key, double value) {
    impl_->Put(impl_->Member(key), Number(value));
}
void JsonWriter::Write(std::string_view key, bool value) {
    impl_->Put(impl_->Member(key), value);
}
void JsonWriter::Write(std::string_view key, std::string_view value) {
    impl_->Put(impl_->Member(key), std::string(value));
}

void JsonWriter::Add(int value) {
    impl_->Put(impl_->Element(), value);
}
void JsonWriter::Add(int64_t value) {
    impl_->Put(impl_->Element(), value);
}
void JsonWriter::Add(double value) {
    impl_->Put(impl_->Element(), Number(value));
}
void JsonWriter::Add(bool value) {
    impl_->Put(impl_->Element(), value);
}
void JsonWriter::Add(std::string_view value) {
    impl_->Put(impl_->Element(), std::string(value));
}

// May be called while containers are still open: the tree is whole at each step, so they print as
// if closed.
std::string JsonWriter::Text(int indent) const {
    return Dump(impl_->root, indent);
}

std::string JsonQuoted(std::string_view text) {
    return Dump(json(std::string(text)), -1);
}
