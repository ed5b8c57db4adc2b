#include "engine/scene/object_dump.h"

#include <algorithm>

#include "engine/platform/json_line.h"

namespace eng {

std::string& ObjectDump::slot(std::string_view key) {
    for (size_t i = 0; i < used_; ++i)
        if (fields_[i].first == key) {
            fields_[i].second.clear();
            return fields_[i].second;
        }
    if (used_ == fields_.size()) fields_.emplace_back();
    auto& f = fields_[used_++];
    f.first = key;
    f.second.clear();
    return f.second;
}

bool ObjectDump::has(std::string_view key) const {
    for (size_t i = 0; i < used_; ++i)
        if (fields_[i].first == key) return true;
    return false;
}

void ObjectDump::set(std::string_view key, bool value) { slot(key) = value ? "true" : "false"; }
void ObjectDump::set(std::string_view key, int value) { appendJsonInteger(slot(key), value); }
void ObjectDump::set(std::string_view key, double value) { appendJsonFloat(slot(key), value); }
void ObjectDump::set(std::string_view key, std::string_view text) { appendJsonString(slot(key), text); }

void ObjectDump::setPair(std::string_view key, double a, double b) {
    std::string& s = slot(key);
    s += '[';
    appendJsonFloat(s, a);
    s += ',';
    appendJsonFloat(s, b);
    s += ']';
}

void ObjectDump::setObject(std::string_view key, const std::string& fieldsText) {
    std::string& s = slot(key);
    s += '{';
    s += fieldsText;
    s += '}';
}

void ObjectDump::addBehaviour(std::string_view typeName) {
    behaviours_ += behaviours_.empty() ? '[' : ',';
    appendJsonString(behaviours_, typeName);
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
    // the entry without text.
    order_.clear();
    for (size_t i = 0; i < used_; ++i) order_.emplace_back(fields_[i].first, &fields_[i].second);
    if (!behaviours_.empty()) order_.emplace_back("behaviours", nullptr);
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out += '{';
    for (size_t i = 0; i < order_.size(); ++i) {
        if (i) out += ',';
        appendJsonString(out, order_[i].first);
        out += ':';
        if (order_[i].second) {
            out += *order_[i].second;
        } else {
            out += behaviours_;
            out += ']';
        }
    }
    out += '}';
}

void ObjectDump::clear() {
    used_ = 0;
    behaviours_.clear();
}

}  // namespace eng
