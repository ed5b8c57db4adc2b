// Per-frame cost of the engine and the game, and scene loads (the whole road is in road_bench).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/backend/headless/driver.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "game/core/state/state_dump.h"
#include "game/core/state/test_reset.h"
#include "game/register_types.h"
#include "game/stations/repair/tyre/tyre_drag.h"

namespace {

const std::filesystem::path content = std::filesystem::path(CARSERVICE_SOURCE_DIR) / "content";

// A few hundred sprites, each with a running tween, the way a busy scene pulses and slides.
void BM_FrameManyTweens(benchmark::State& state) {
    eng::World w;
    w.platform().echoLog = false;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        eng::GameObject* o = w.createObject("Obj" + std::to_string(i));
        o->setLocalPosition({float(i % 20) * 0.5f - 5, float(i / 20) * 0.4f - 3, 0});
        auto* s = o->add<eng::SpriteRenderer>();
        s->art = "star.svg";
        s->sortingOrder = i % 7;
        if (i % 2) w.tweens().scale(o).x(1.05f).y(1.05f).time(0.5f).ease(eng::Ease::EaseOutElastic).loop(eng::LoopType::PingPong);
        else w.tweens().rotate(o).z(-1080).speed(45).loop(eng::LoopType::Loop);
    }
    for (auto _ : state) w.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameManyTweens)->Arg(100)->Arg(300);

void setUp(eng::World& w) {
    game::resetGameForTests();
    game::registerGameTypes(eng::Registry::global());
    game::installStateDump(w);
    w.platform().echoLog = false;
    w.setContentDir(content);
    w.setBuildOrder({"1Menu", "2Selection", "3Washing", "8TyreRepair"});
}

// The washing station while the shower sprays over the car: drag steps, trigger steps,
// tweens, the station's per-frame work.
void BM_WashingFrameWhileSpraying(benchmark::State& state) {
    eng::World w;
    setUp(w);
    w.loadSceneNow("3Washing");
    eng::HeadlessDriver d(w);
    d.wait(4);
    d.tap("Board");
    d.wait(0.6);
    d.tap("WaterBtn");
    d.wait(1.2);
    d.press(w.find("Shower")->position());
    d.move({0.5f, -0.7f, 0}, 0.3);
    // The shower's spray shows only while it works over the car.
    if (!w.find("Shower")->child(0)->activeInTree()) {
        state.SkipWithError("the shower is not spraying: the station did not get to the rinse");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        float dx = (i++ % 2) ? 0.01f : -0.01f;
        w.pushPointer({eng::PointerEvent::Type::Move, w.camera().worldToScreen({0.5f + dx, -0.7f, 0})});
        w.frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_WashingFrameWhileSpraying);

// The tyre station while the heater gun heats over the puncture: the gun's drag step, the
// hot air's trigger on the mark, tweens and both controllers' per-frame work.
void BM_TyreFrameWhileHeating(benchmark::State& state) {
    eng::World w;
    setUp(w);
    w.loadSceneNow("8TyreRepair");
    eng::HeadlessDriver d(w);
    auto place = [&](const std::string& tool) {
        d.press(eng::HeadlessDriver::centre(w.find(tool)));
        d.move(eng::HeadlessDriver::centre(w.find("P" + tool)), 0.3);
        d.release();
        d.tap("P" + tool);
    };
    d.wait(3.6);
    d.tap("Board");
    d.wait(2.0);
    place("Plaier");
    d.wait(1.3);
    d.tap("PPlaier");
    d.wait(2.6);
    place("RubberTool");
    d.wait(3.2);
    place("Tool1");
    d.wait(3.2);
    eng::GameObject* gun = w.find("Gun");
    if (!gun) {
        state.SkipWithError("the heater gun was not handed out");
        return;
    }
    eng::Vec3 grip = eng::HeadlessDriver::centre(gun);
    eng::Vec3 held = grip - gun->position() + eng::Vec3{0.62f, -1.15f, 0};
    d.press(grip);
    d.move(held, 0.1);
    if (!gun->child(0)->activeInTree()) {
        state.SkipWithError("the heater gun is not blowing hot air over the tyre");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // Short of sealing: the heat never reaches its end while measured.
        if (auto* drag = gun->get<game::TyreDrag>()) drag->Aval = 0;
        float dx = (i++ % 2) ? 0.01f : -0.01f;
        w.pushPointer({eng::PointerEvent::Type::Move, w.camera().worldToScreen(held + eng::Vec3{dx, 0, 0})});
        w.frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_TyreFrameWhileHeating);

void BM_DrawListWashing(benchmark::State& state) {
    eng::World w;
    setUp(w);
    w.loadSceneNow("3Washing");
    for (auto _ : state) benchmark::DoNotOptimize(w.drawList());
}
BENCHMARK(BM_DrawListWashing);

void BM_SceneLoad(benchmark::State& state) {
    eng::World w;
    setUp(w);
    const char* scenes[] = {"1Menu", "2Selection", "3Washing"};
    int i = 0;
    for (auto _ : state) w.loadSceneNow(scenes[i++ % 3]);
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
