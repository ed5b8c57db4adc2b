/*
 * Collects one object's fields in a flat array and its behaviour names in one packed string, and
 * turns them into JSON only in writeTo. All the setters go through slot, which finds or claims an
 * entry by key. clear and copyFrom keep the entries and their string buffers, so one dump can be
 * refilled for object after object with few allocations. The keys are views, so their characters
 * must outlive the dump.
 */
#include "engine/scene/object_dump.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/json_line.h"

namespace eng {
namespace {

// Equal to the bit, so 0.0 and -0.0 differ (they are written differently).
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// A linear search, cheap for so few fields. The returned reference holds only until the next call,
// which may grow the array and move its entries.
ObjectDump::Field& ObjectDump::slot(std::string_view key, Kind kind) {
    Field* f = nullptr;
    for (size_t i = 0; i < used_ && !f; ++i)
        if (fields_[i].key == key) f = &fields_[i];
    if (!f) {
        // Grows only when no spare entry is left from an earlier, larger object.
        if (used_ == fields_.size()) fields_.emplace_back();
        f = &fields_[used_++];
        f->key = key;
    }
    f->kind = kind;
    // Wipes what the entry held before, since sameAs compares both numbers and the text whatever
    // the kind is.
    f->a = f->b = 0;
    f->text.clear();
    return *f;
}

bool ObjectDump::has(std::string_view key) const {
    for (size_t i = 0; i < used_; ++i)
        if (fields_[i].key == key) return true;
    return false;
}

void ObjectDump::set(std::string_view key, bool value) { slot(key, Kind::Bool).a = value; }
// A double holds every 32-bit int exactly, so the cast back in writeTo loses nothing.
void ObjectDump::set(std::string_view key, int value) { slot(key, Kind::Int).a = value; }
void ObjectDump::set(std::string_view key, double value) { slot(key, Kind::Float).a = value; }
void ObjectDump::set(std::string_view key, std::string_view text) { slot(key, Kind::Text).text = text; }

void ObjectDump::setPair(std::string_view key, double a, double b) {
    Field& f = slot(key, Kind::Pair);
    f.a = a;
    f.b = b;
}

void ObjectDump::setObject(std::string_view key, const std::string& fieldsText) {
    // slot has emptied the text, so appending here starts afresh while reusing its buffer.
    std::string& s = slot(key, Kind::Object).text;
    s += '{';
    s += fieldsText;
    s += '}';
}

// Stores the length as four raw bytes, then the name: a name of 6 letters takes 10 bytes. With
// lengths kept, the lists "ab", "c" and "a", "bc" differ, so sameAs can compare the whole string
// at once.
void ObjectDump::addBehaviour(std::string_view typeName) {
    const std::uint32_t size = std::uint32_t(typeName.size());
    behaviours_.append(reinterpret_cast<const char*>(&size), sizeof size);
    behaviours_ += typeName;
}

void ObjectDump::field(std::string& fields, std::string_view key, bool value) {
    if (!fields.empty()) fields += ',';
    appendJsonString(fields, key);
    fields += value ? ":true" : ":false";
}

void ObjectDump::field(std::string& fields, std::string_view key, double value) {
    if (!fields.empty()) fields += ',';
    appendJsonString(fields, key);
    fields += ':';
    appendJsonFloat(fields, value);
}

void ObjectDump::field(std::string& fields, std::string_view key, std::string_view text) {
    if (!fields.empty()) fields += ',';
    appendJsonString(fields, key);
    fields += ':';
    appendJsonString(fields, text);
}

void ObjectDump::writeTo(std::string& out) const {
    // A dozen fields at most: an index sort into a kept buffer. The behaviours' list is
    // the entry without a field.
    static constexpr std::string_view kBehaviours = "behaviours";
    order_.clear();
    for (size_t i = 0; i < used_; ++i) order_.push_back(&fields_[i]);
    // The null entry stands for the behaviours list, so that it is sorted among the fields by its
    // own key. With no behaviours the key is not written at all.
    if (!behaviours_.empty()) order_.push_back(nullptr);
    auto keyOf = [](const Field* f) { return f ? f->key : kBehaviours; };
    std::sort(order_.begin(), order_.end(), [&](const Field* a, const Field* b) { return keyOf(a) < keyOf(b); });
    out += '{';
    for (size_t i = 0; i < order_.size(); ++i) {
        if (i) out += ',';
        const Field* f = order_[i];
        appendJsonString(out, keyOf(f));
        out += ':';
        if (!f) {
            // Opens the list before the first name and turns into the separator for the rest. The
            // list is never empty here, so the bracket is always written.
            char open = '[';
            for (size_t at = 0; at < behaviours_.size();) {
                std::uint32_t size = 0;
                // Copied out byte by byte because a length may start at any offset, where reading
                // it as an integer in place could be misaligned.
                std::memcpy(&size, behaviours_.data() + at, sizeof size);
                at += sizeof size;
                out += open;
                open = ',';
                appendJsonString(out, std::string_view(behaviours_).substr(at, size));
                at += size;
            }
            out += ']';
            continue;
        }
        switch (f->kind) {
            case Kind::Bool: out += f->a != 0 ? "true" : "false"; break;
            case Kind::Int: appendJsonInteger(out, std::int64_t(f->a)); break;
            case Kind::Float: appendJsonFloat(out, f->a); break;
            case Kind::Pair:
                out += '[';
                appendJsonFloat(out, f->a);
                out += ',';
                appendJsonFloat(out, f->b);
                out += ']';
                break;
            case Kind::Text: appendJsonString(out, f->text); break;
            // Already JSON text with its braces, so quoting it would turn the object into a
            // string.
            case Kind::Object: out += f->text; break;
        }
    }
    out += '}';
}

void ObjectDump::clear() {
    // Only the count is reset; slot wipes each entry when it is claimed again.
    used_ = 0;
    behaviours_.clear();
}

bool ObjectDump::sameAs(const ObjectDump& other) const {
    if (used_ != other.used_ || behaviours_ != other.behaviours_) return false;
    // Compares entries by position, so the same fields first set in another order count as
    // different.
    for (size_t i = 0; i < used_; ++i) {
        const Field &x = fields_[i], &y = other.fields_[i];
        if (x.kind != y.kind || x.key != y.key || !sameBits(x.a, y.a) || !sameBits(x.b, y.b) || x.text != y.text)
            return false;
    }
    return true;
}

void ObjectDump::copyFrom(const ObjectDump& other) {
    // Grows but never shrinks, so spare entries past the copied count keep their buffers.
    if (fields_.size() < other.used_) fields_.resize(other.used_);
    for (size_t i = 0; i < other.used_; ++i) {
        const Field& f = other.fields_[i];
        fields_[i].key = f.key;
        fields_[i].kind = f.kind;
        fields_[i].a = f.a;
        fields_[i].b = f.b;
        fields_[i].text = f.text;
    }
    used_ = other.used_;
    behaviours_ = other.behaviours_;
}

}  // namespace eng
