#include "engine/scene/world.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>

#include "engine/platform/json_line.h"
#include "engine/platform/line_file.h"
#include "engine/platform/log_text.h"
#include "engine/platform/trace.h"
#include "engine/scene/object_dump.h"

// What the world tells: trace events, log and error lines, the headless dump.

namespace eng {
namespace {

double rounded(double v) { return std::round(v * 10000.0) / 10000.0; }

}  // namespace

void World::stamp(nlohmann::json& fields, std::string_view type) const {
    fields["event"] = type;
    fields["t"] = rounded(time_.realTime);
    fields["frame"] = time_.frameCount;
}

void World::traceEvent(std::string_view type, nlohmann::json fields) {
    if (!platform_.trace) return;
    stamp(fields, type);
    platform_.trace->write(fields);
}

void World::log(std::string_view text) {
    std::string safe = escapeLogText(text);
    if (platform_.echoLog) std::cerr << safe << '\n';
    if (platform_.logFile) platform_.logFile->writeLine(safe);
    if (!platform_.trace) return;
    // Written straight as the trace's JSON writer writes {"event","frame","t","text"}: a
    // scene may log every frame.
    std::string& line = logLine_;
    line.assign(R"({"event":"log","frame":)");
    appendJsonInteger(line, time_.frameCount);
    line += R"(,"t":)";
    appendJsonFloat(line, rounded(time_.realTime));
    line += R"(,"text":)";
    appendJsonString(line, safe);
    line += '}';
    platform_.trace->writeLine(line);
}

void World::error(std::string_view text) {
    std::string safe = escapeLogText(text);
    std::cerr << "error: " << safe << '\n';
    if (platform_.logFile) platform_.logFile->writeLine("error: " + safe);
    traceEvent("error", {{"text", safe}});
}

void World::errorOnce(const std::string& text) {
    if (reported_.insert(text).second) error(text);
}

// Every object as its entry of the dump, in hierarchy order, written straight as JSON text:
// a whole road asks for over a hundred dumps of hundreds of objects each. An entry that
// reads as it did in the dump before is not written again.
void World::writeObjects(std::string& out) {
    ObjectDump entry;
    const std::uint64_t dump = ++dumps_;
    std::string path;
    bool first = true;
    out += '[';
    auto visit = [&](auto& self, GameObject* o) -> void {
        if (o->destroyed()) return;
        const size_t parentPath = path.size();
        if (o->parent()) path += '/';
        path += o->name();
        entry.clear();
        entry.set("path", std::string_view(path));
        entry.set("active", o->activeInTree());
        Vec3 p = o->position();
        entry.set("x", rounded(p.x));
        entry.set("y", rounded(p.y));
        Vec3 scale = o->localScale();
        entry.setPair("scale", rounded(scale.x), rounded(scale.y));
        entry.set("rotation", rounded(o->localEulerAngles().z));
        if (float squash = input_.pressFeedback().squashOf(o); squash != 1) entry.set("press", rounded(squash));
        if (auto answer = input_.touchAnswers().answering(o); !answer.empty()) entry.set("answer", answer);
        if (const GameObject* to = input_.touchAnswers().pointsAt(o)) entry.set("pointsAt", to->path());
        for (auto& c : o->components())
            if (!c->destroyed()) c->describe(entry);
        if (!first) out += ',';
        first = false;
        DumpedEntry& kept = dumped_[o];
        if (kept.dump && entry.sameAs(kept.fields)) {
            out += kept.text;
        } else {
            const size_t at = out.size();
            entry.writeTo(out);
            kept.fields.copyFrom(entry);
            kept.text.assign(out, at);
        }
        kept.dump = dump;
        for (GameObject* c : o->children()) self(self, c);
        path.resize(parentPath);
    };
    for (GameObject* r : roots_) visit(visit, r);
    out += ']';
    // Objects gone since (their memory may come back as another object's) are forgotten.
    std::erase_if(dumped_, [dump](const auto& e) { return e.second.dump != dump; });
}

nlohmann::json World::dumpHeader() {
    nlohmann::json d = {{"scene", sceneName_}};
    if (dumpExtras) dumpExtras(d);
    return d;
}

nlohmann::json World::dump() {
    std::string objects;
    writeObjects(objects);
    nlohmann::json d = dumpHeader();
    d["objects"] = nlohmann::json::parse(objects);
    return d;
}

void World::traceDump() {
    if (!platform_.trace) return;
    nlohmann::json d = dumpHeader();
    stamp(d, "dump");
    dumpText_.clear();
    writeObjects(dumpText_);
    platform_.trace->write(d, "objects", dumpText_);
}

}  // namespace eng
