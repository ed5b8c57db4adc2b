/*
 * Builds a keypad panel once, hides it, and shows it again with a fresh question for each link.
 * ask finds or creates the gate and calls show, which draws the digits and places the keys; the
 * keys then call GateKey until the answer is complete or wrong. Every way out runs through close,
 * which hides the panel and forgets the link. Only a complete answer passes the link on to
 * sendLinkOut.
 */
#include "game/monetisation/parental_gate.h"

#include <utility>

#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/monetisation/link_out.h"

namespace game {
namespace {

// Base of the panel's layers: the shade uses it, the card adds 1, texts and keys add 2, and key
// labels add 3 to stay readable on their keys.
constexpr int kOrder = 1100;  // above the test ads, too
constexpr float kKeySize = 0.9f, kKeyStep = 1.1f;
constexpr float kRowY[2] = {-0.55f, -1.6f};
constexpr const char* kWords[10] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
constexpr eng::Color kInk = {0.17f, 0.14f, 0.25f, 1};

eng::GameObject* child(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec3 at) {
    eng::GameObject* o = w.createObject(name, parent);
    o->setLocalPosition(at);
    return o;
}

void sprite(eng::GameObject* o, const char* art, eng::Vec2 size, int order, eng::Color color = {1, 1, 1, 1}) {
    auto* s = o->add<eng::SpriteRenderer>();
    s->art = art;
    s->size = size;
    s->color = color;
    s->sortingOrder = order;
}

eng::TextLabel& label(eng::World& w, const char* name, eng::GameObject* parent, eng::Vec3 at, float height, int order) {
    auto* text = child(w, name, parent, at)->add<eng::TextLabel>();
    text->height = height;
    text->color = kInk;
    text->sortingOrder = order;
    return *text;
}

// Fisher-Yates, from the last place down. The bound i + 1 relies on range leaving out its upper
// end, so a digit may also stay where it is.
void shuffle(std::array<int, 10>& digits, eng::Random& random) {
    for (int i = 9; i > 0; --i) std::swap(digits[size_t(i)], digits[size_t(random.range(0, i + 1))]);
}

// A plain key with a word or a digit on it: no picture a child would want to tap.
eng::GameObject* key(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec3 at, eng::Vec2 size,
                     const std::string& text, eng::GameObject* target, const char* method) {
    eng::GameObject* k = child(w, name, parent, at);
    sprite(k, "gate_key.svg", size, kOrder + 2);
    k->add<eng::BoxCollider>()->size = {size.x, size.y, 1};
    auto* button = k->add<eng::Button>();
    // The press is delivered by method name, so the name must match one registered for
    // ParentalGate.
    button->target = target;
    button->method = method;
    label(w, "Label", k, {0, 0, 0}, size.y * 0.5f, kOrder + 3).text = text;
    return k;
}

}  // namespace

// Reuses the gate by its object name, so at most one question is open; a second call overwrites
// the waiting link and starts over.
void ParentalGate::ask(eng::World& world, const std::string& url) {
    eng::GameObject* root = world.tryFind(kObjectName);
    ParentalGate* gate = root ? root->get<ParentalGate>() : nullptr;
    if (!gate) {
        root = world.createObject(kObjectName);
        // The name given to addBehaviour must be the one registerMonetisation uses, as the cast
        // depends on it.
        root->keepAcrossLoads();
        gate = static_cast<ParentalGate*>(root->addBehaviour("ParentalGate"));
    }
    if (gate) gate->show(url);
}

void ParentalGate::wake() {
    eng::World& w = world();
    panel_ = child(w, "GatePanel", gameObject(), {});
    // The shade covers the whole view and catches every tap meant for the game behind.
    eng::GameObject* shade = child(w, "GateShade", panel_, {});
    sprite(shade, "white.svg", {40, 40}, kOrder, {0.05f, 0.05f, 0.12f, 0.75f});
    shade->sprite().beyondView = true;
    shade->add<eng::BoxCollider>()->size = {40, 40, 1};
    // The card holds every line and key inside its border, the close key in its corner.
    sprite(child(w, "GateCard", panel_, {}), "panel.svg", {6.8f, 5.1f}, kOrder + 1);
    label(w, "GateText", panel_, {0, 1.75f, 0}, 0.36f, kOrder + 2).text = "For grown-ups";
    question_ = label(w, "GateQuestion", panel_, {0, 1.1f, 0}, 0.4f, kOrder + 2).gameObject();
    typed_ = label(w, "GateTyped", panel_, {0, 0.5f, 0}, 0.32f, kOrder + 2).gameObject();
    // keys_ is indexed by digit, not by place on the pad. show only moves the keys, so each one
    // keeps its label and its arg.
    for (int d = 0; d < 10; ++d)
        keys_[size_t(d)] = key(w, "GateKey" + std::to_string(d), panel_, {}, {kKeySize, kKeySize}, std::to_string(d),
                               gameObject(), "GateKey");
    for (int d = 0; d < 10; ++d) keys_[size_t(d)]->get<eng::Button>()->arg = d;
    key(w, "GateClose", panel_, {2.35f, 1.78f, 0}, {1.1f, 0.55f}, "Close", gameObject(), "GateClose");

    // Only the panel is switched off, not the gate's own object, which update keeps centred on the
    // camera.
    panel_->setActive(false);
    // Back is taken only while the panel shows. The callback holds this, so whenDestroyed has to
    // release it.
    w.input().catchBack(this, [this] {
        if (!shown()) return false;
        close("back");
        return true;
    });
}

void ParentalGate::whenDestroyed() { world().input().releaseBack(this); }

// Needs the objects wake has built. All state of an earlier question is overwritten before the
// panel appears.
void ParentalGate::show(const std::string& url) {
    url_ = url;
    entered_ = 0;
    // Three different digits, asked in words, on keys in a new order each time.
    std::array<int, 10> digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    shuffle(digits, random());
    std::string words;
    // The first three places of the shuffled digits are the answer, so no digit repeats: 7, 2, 5
    // gives "seven, two, five".
    for (int i = 0; i < kDigits; ++i) {
        answer_[size_t(i)] = digits[size_t(i)];
        words += std::string(i ? ", " : "") + kWords[answer_[size_t(i)]];
    }
    shuffle(digits, random());  // the keys' places, apart from the question
    for (int slot = 0; slot < 10; ++slot) {
        // Two rows of five, centred on x = 0. Slot 0 lands at (-2.2, -0.55); slot 7 is column 2 of
        // the second row, at (0, -1.6).
        const float x = (slot % 5 - 2) * kKeyStep, y = kRowY[slot / 5];
        keys_[size_t(digits[size_t(slot)])]->setLocalPosition({x, y, 0});
    }
    question_->get<eng::TextLabel>()->text = "Tap " + words;
    typed_->get<eng::TextLabel>()->text = "_ _ _";
    panel_->setActive(true);
    log("grown-ups' check for a link out");
}

bool ParentalGate::shown() const { return panel_ && panel_->activeSelf(); }

void ParentalGate::update() {
    const eng::Camera& cam = world().camera();
    gameObject()->setPosition({cam.position.x, cam.position.y, 0});
}

// Checks one digit at a time against the answer. entered_ stays below kDigits while the panel
// shows, because the last right digit closes it, so the index is in range.
void ParentalGate::GateKey(int digit) {
    if (!shown()) return;
    // One wrong key gives up the link; there is no second try at the same question.
    if (digit != answer_[size_t(entered_)]) return close("wrong");
    ++entered_;
    std::string typed;
    // Shows the progress: after the first digit of 7, 2, 5 the line reads "7 _ _".
    for (int i = 0; i < kDigits; ++i)
        typed += std::string(i ? " " : "") + (i < entered_ ? std::to_string(answer_[size_t(i)]) : "_");
    typed_->get<eng::TextLabel>()->text = typed;
    if (entered_ < kDigits) return;
    // Taken out before close, which clears url_; otherwise an empty link would be sent.
    std::string url = std::move(url_);
    close("passed");
    sendLinkOut(world(), url);
}

void ParentalGate::GateClose() { close("closed"); }

// Does nothing when already hidden. The reason in how goes only to the log.
void ParentalGate::close(const char* how) {
    if (!shown()) return;
    panel_->setActive(false);
    url_.clear();
    entered_ = 0;
    log(std::string("grown-ups' check ") + how);
}

}  // namespace game
