// JSON for code outside the data module: a parsed document, read-only views
// of its values and a writer of compact text. The JSON library stays behind
// this header; parsing has the loaders' limits (depth, number range).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A value inside a JsonDocument, valid while the document lives. Asking for a
// member or element that is not there gives a view that is none().
class JsonView {
public:
    JsonView() = default;
    bool none() const { return node_ == nullptr; }
    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isBool() const;
    bool isNumber() const;
    // A number written without a fraction or an exponent, of any size.
    bool isInteger() const;
    // A number below zero.
    bool isNegative() const;
    // "a string", "an array", "a whole number", ... for messages ("nothing" for none).
    const char* typeName() const;

    // Members of an object or elements of an array; 0 for anything else.
    size_t size() const;
    JsonView operator[](size_t index) const;
    JsonView Find(std::string_view key) const;
    // The name and the value of an object's member at `index`, in file order.
    std::string KeyAt(size_t index) const;
    JsonView ValueAt(size_t index) const;

    // The string, or "" for anything else.
    std::string String() const;
    // The boolean, or false for anything else.
    bool Bool() const;
    // Range-checked: false (`out` untouched) when not a number that fits.
    bool ToInt(int& out) const;
    bool ToFloat(float& out) const;
    bool ToDouble(double& out) const;

private:
    friend class JsonDocument;
    explicit JsonView(const void* node) : node_(node) {}
    const void* node_ = nullptr;
};

class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // Replaces the document with `text`; on failure returns false, leaves an
    // empty document and sets `error` (where and what, one line).
    bool Parse(std::string_view text, std::string& error);
    // The whole document (null when nothing was parsed).
    JsonView root() const;

private:
    friend class JsonWriter;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Builds a document member by member and gives its text, members in the
// order written. Doubles are written in a short form (nearly always the
// shortest) that reads back as the same double: 0.1, 37.3, 1e-07, 1.0, -0.0;
// NaN and the infinities, which JSON cannot hold, are written as null. Text
// that is not UTF-8 is written with replacement characters.
//   JsonWriter w;
//   w.BeginObject("Game");  w.Write("Level", 3);  w.End();
//   w.BeginArray("Scores");  w.Add(12.5);  w.End();
//   w.Text();  // {"Game":{"Level":3},"Scores":[12.5]}
// Keyed calls belong inside an object (the top level is one), Add and the
// keyless Begin calls inside an array; a call in the wrong place is a
// mistake of the caller's, stopped by an assert and otherwise dropped.
class JsonWriter {
public:
    JsonWriter();
    ~JsonWriter();
    // An object or an array as member `key` of the open object.
    void BeginObject(std::string_view key);
    void BeginArray(std::string_view key);
    // An object or an array as the next element of the open array.
    void BeginObject();
    void BeginArray();
    // Closes the innermost open object or array (nothing at the top level).
    void End();

    void Write(std::string_view key, int value);
    void Write(std::string_view key, int64_t value);
    void Write(std::string_view key, double value);
    void Write(std::string_view key, bool value);
    void Write(std::string_view key, std::string_view value);
    // Without it a literal would be written as a bool.
    void Write(std::string_view key, const char* value) { Write(key, std::string_view(value)); }

    void Add(int value);
    void Add(int64_t value);
    void Add(double value);
    void Add(bool value);
    void Add(std::string_view value);
    void Add(const char* value) { Add(std::string_view(value)); }

    // Compact text (no spaces), or with `indent` spaces a level and a line
    // for each member and element.
    std::string Text(int indent = -1) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// `text` as one JSON string, quotes and escapes included (bytes that are not
// UTF-8 become replacement characters).
std::string JsonQuoted(std::string_view text);
