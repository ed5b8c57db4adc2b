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
// order, byte for byte as the trace's JSON writer would write the same object. Values are
// kept as they are given and written only by `writeTo`, so an entry can be compared with
// the one its object had in the dump before (`sameAs`) and that one's text used again:
// most objects stand still from one dump to the next.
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
    // The same fields with the same values, bit for bit (so 0.0 is not -0.0), in the same
    // order, and the same behaviours: `writeTo` would write the same text.
    bool sameAs(const ObjectDump& other) const;
    // Becomes a copy of `other`'s fields, keeping its own buffers.
    void copyFrom(const ObjectDump& other);

private:
    enum class Kind : std::uint8_t { Bool, Int, Float, Pair, Text, Object };
    struct Field {
        std::string_view key;  // the callers' literals
        Kind kind = Kind::Bool;
        double a = 0, b = 0;
        std::string text;  // Text: as given; Object: JSON text
    };
    Field& slot(std::string_view key, Kind kind);

    std::vector<Field> fields_;
    size_t used_ = 0;  // fields_ past this are spare buffers kept for the next object
    std::string behaviours_;  // each name after its length
    mutable std::vector<const Field*> order_;
};

}  // namespace eng
