// Reads designer-set fields from JSON. Values are checked against the field's
// kind; references are collected and resolved once the whole file is built.
#pragma once

#include "platform/core/Fields.h"
#include "platform/data/LoadError.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// A reference waiting for the rest of the file: {"ref": id[, "component": T]}
// or a template path.
struct PendingRef {
    FieldRef field;
    nlohmann::ordered_json value;
    std::string pointer;
};

class JsonFieldReader {
public:
    explicit JsonFieldReader(std::string file) : file_(std::move(file)) {}

    // Reads `object`'s members into the fields that `visit` lists. Members named in
    // `reserved` belong to the caller; any other member the fields do not name is an error.
    template <class VisitFn>
    bool ReadObject(const nlohmann::ordered_json& object, const std::string& pointer,
                    VisitFn&& visit, std::initializer_list<const char*> reserved = {});
    bool ReadValue(const nlohmann::ordered_json& value, const FieldRef& field,
                   const std::string& pointer);

    std::vector<PendingRef>& pendingRefs() { return refs_; }
    const LoadError& error() const { return error_; }
    bool failed() const { return failed_; }
    bool Fail(const std::string& pointer, std::string message);
    const std::string& file() const { return file_; }

private:
    class Visitor;
    bool ReadMembers(const nlohmann::ordered_json& object, const std::string& pointer,
                     const std::vector<std::pair<std::string, FieldRef>>& fields,
                     std::initializer_list<const char*> reserved);

    std::string file_;
    std::vector<PendingRef> refs_;
    LoadError error_;
    bool failed_ = false;
};

class FieldListCollector : public FieldVisitor {
public:
    std::vector<std::pair<std::string, FieldRef>> fields;
    void Visit(const char* name, const FieldRef& f) override { fields.emplace_back(name, f); }
};

template <class VisitFn>
bool JsonFieldReader::ReadObject(const nlohmann::ordered_json& object, const std::string& pointer,
                                 VisitFn&& visit, std::initializer_list<const char*> reserved) {
    FieldListCollector c;
    visit(c);
    return ReadMembers(object, pointer, c.fields, reserved);
}
