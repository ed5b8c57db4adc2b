#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// One object's entry in the headless dump, written as JSON text with no tree in between:
// fields go in by name (a later one of the same name replaces it), behaviours are listed in
// the order they describe themselves, and `writeTo` puts the fields out in sorted name
// order, byte for byte as the trace's JSON writer would write the same object.
class ObjectDump {
public:
    bool has(std::string_view key) const;
    void set(std::string_view key, bool value);
    void set(std::string_view key, int value);
    void set(std::string_view key, double value);
    void set(std::string_view key, std::string_view text);
    // A literal is text, not the bool it would otherwise convert to.
    void set(std::string_view key, const char* text) { set(key, std::string_view(text)); }
    // Two numbers, as [a,b].
    void setPair(std::string_view key, double a, double b);
    // A small object of fields, already in sorted order, as written by `field` below.
    void setObject(std::string_view key, const std::string& fieldsText);
    void addBehaviour(std::string_view typeName);

    // Appends `"key":value` (with a comma before all but the first) to a small object's text.
    static void field(std::string& fields, std::string_view key, bool value);
    static void field(std::string& fields, std::string_view key, double value);
    static void field(std::string& fields, std::string_view key, std::string_view text);
    static void field(std::string& fields, std::string_view key, const char* text) {
        field(fields, key, std::string_view(text));
    }

    void writeTo(std::string& out) const;
    void clear();

private:
    std::string& slot(std::string_view key);

    // Names are the callers' literals; values are JSON text.
    std::vector<std::pair<std::string_view, std::string>> fields_;
    size_t used_ = 0;  // fields_ past this are spare buffers kept for the next object
    std::string behaviours_;  // "[\"A\",\"B\"" without its closing bracket
    mutable std::vector<std::pair<std::string_view, const std::string*>> order_;
};

}  // namespace eng
