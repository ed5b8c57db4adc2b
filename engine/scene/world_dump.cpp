#include "engine/scene/world.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>

#include "engine/platform/line_file.h"
#include "engine/platform/log_text.h"
#include "engine/platform/trace.h"

// What the world tells: trace events, log and error lines, the headless dump.

namespace eng {
namespace {

double rounded(double v) { return std::round(v * 10000.0) / 10000.0; }

}  // namespace

void World::traceEvent(std::string_view type, nlohmann::json fields) {
    if (!platform_.trace) return;
    fields["event"] = type;
    fields["t"] = rounded(time_.realTime);
    fields["frame"] = time_.frameCount;
    platform_.trace->write(fields);
}

void World::log(std::string_view text) {
    std::string safe = escapeLogText(text);
    if (platform_.echoLog) std::cerr << safe << '\n';
    if (platform_.logFile) platform_.logFile->writeLine(safe);
    traceEvent("log", {{"text", safe}});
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

nlohmann::json World::dump() {
    nlohmann::json objects = nlohmann::json::array();
    auto visit = [&](auto& self, GameObject* o) -> void {
        if (o->destroyed()) return;
        nlohmann::json j;
        j["path"] = o->path();
        j["active"] = o->activeInTree();
        Vec3 p = o->position();
        j["x"] = rounded(p.x);
        j["y"] = rounded(p.y);
        Vec3 scale = o->localScale();
        j["scale"] = {rounded(scale.x), rounded(scale.y)};
        j["rotation"] = rounded(o->localEulerAngles().z);
        if (float squash = input_.pressFeedback().squashOf(o); squash != 1) j["press"] = rounded(squash);
        if (auto answer = input_.touchAnswers().answering(o); !answer.empty()) j["answer"] = answer;
        if (const GameObject* to = input_.touchAnswers().pointsAt(o)) j["pointsAt"] = to->path();
        for (auto& c : o->components())
            if (!c->destroyed()) c->describe(j);
        objects.push_back(std::move(j));
        for (GameObject* c : o->children()) self(self, c);
    };
    for (GameObject* r : roots_) visit(visit, r);
    nlohmann::json d = {{"scene", sceneName_}, {"objects", std::move(objects)}};
    if (dumpExtras) dumpExtras(d);
    return d;
}

}  // namespace eng
