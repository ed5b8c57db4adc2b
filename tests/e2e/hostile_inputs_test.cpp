// Inputs a hostile or careless user can give the game: broken scene numbers, files that are
// folders or FIFOs, names that leave the content folder, endless durations, damaged
// preferences, full disks. Each plays the real binary on a copy of the real content and
// must end with the exit code and a message naming the file and field, never a crash, a
// sanitizer report or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixture_support.h"
#include "promo_service.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One run of the game: a fresh copy of the content, a data folder, the command line.
struct Stage {
    // Both content and data lie under dir, so a case can edit or damage them freely and removing
    // dir clears the whole run.
    fs::path dir, content, data;
    // Added to the end of the command line. A --trace or --screenshot given here also keeps the
    // test from adding its own.
    std::vector<std::string> args;
    std::string script;  // played with --script when not empty
    bool check = false;  // --check-content instead of a headless run
    bool leaks = false;  // the sanitizer build reports leaks too
    bool window = false;  // a window run (SDL's offscreen driver) instead of a headless one

    json read(const fs::path& file) const { return json::parse(fixture::readFile(file)); }
    void write(const fs::path& file, const json& j) const { std::ofstream(file) << j.dump(1); }
    void writeText(const fs::path& file, const std::string& text) const {
        // Binary, so line ends, NULs and broken image bytes reach the disk exactly as the case
        // spelt them.
        std::ofstream(file, std::ios::binary) << text;
    }
    // Edits scene NAME; `object` finds an object of it by path ("Splash/HatAnim").
    void scene(const std::string& name, const std::function<void(json&)>& edit) const {
        fs::path file = content / "scenes" / (name + ".json");
        // The scene is parsed, changed in memory and written back whole, so the result is
        // well-formed JSON; a case that needs broken or very deep text uses writeText() instead.
        json doc = read(file);
        edit(doc);
        write(file, doc);
    }
    void sounds(const std::function<void(json&)>& edit) const {
        json doc = read(content / "sounds" / "sounds.json");
        edit(doc);
        write(content / "sounds" / "sounds.json", doc);
    }
    void build(const json& order) const { write(content / "scenes" / "build.json", order); }
    // Puts a folder or a FIFO where a file should be.
    void folderAt(const fs::path& file) const {
        // A file that is not there is no error for remove(), so this also serves data files the
        // game has not yet made; create_directories() would fail on a file left in place.
        fs::remove(file);
        fs::create_directories(file);
    }
    void fifoAt(const fs::path& file) const {
        fs::remove(file);
        // Opening a FIFO for reading normally blocks until a writer comes, so a game that opened
        // it like a plain file would hang. A failed assertion leaves only this helper, not the
        // test that called it.
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    }
    void piece(const std::string& name, const json& objects) const {
        write(content / "pieces" / (name + ".json"), {{"objects", objects}});
    }
    // The first scene uses a piece (at its end, so its own objects keep their places).
    void menuUses(const json& use) const {
        scene("1Menu", [&](json& d) { d["objects"].push_back(use); });
    }
    // The house-ad fixture scene against the reference web service, answering `link`; the
    // script plays after the answers have arrived and the dialog was asked for.
    void houseAd(const std::string& link, const std::string& then) {
        // The promo fixture replaces the copied game content, so edits made to content before this
        // call are lost.
        fs::remove_all(content);
        fs::copy(fixture::source("tests/fixtures/promo"), content, fs::copy_options::recursive);
        fs::path answers = dir / "answers";
        fs::create_directories(answers);
        fs::copy(fixture::source("services/promo/answers/7"), answers / "7", fs::copy_options::recursive);
        writeText(answers / "7" / "link", link);
        // Held by the stage because the service must still run when the game starts, after arrange
        // has returned.
        promo = std::make_unique<fixture::PromoService>(dir / "nginx", answers);
        ASSERT_TRUE(promo->started) << fixture::readFile(dir / "nginx.out");
        write(dir / "config.json", {{"crossPromotionBase", promo->base()}, {"internet", true}});
        // Both args and script are replaced, not extended; a case that wants more must add it
        // after this call.
        args = {"--scene", "Promo", "--config", (dir / "config.json").string()};
        script = "wait 0.5\ntap AskBtn\nwait 1.2\n" + then;
    }
    std::vector<json> traced(const std::string& event) const {
        std::vector<json> out;
        // Reads the default trace path, so a case that passes its own --trace finds nothing here.
        // A missing file gives an empty list, while a line that is not JSON throws.
        for (json& e : fixture::readTrace(dir / "trace.jsonl"))
            if (e.value("event", "") == event) out.push_back(e);
        return out;
    }
    std::unique_ptr<fixture::PromoService> promo;
};

// Finds an object by names joined with slashes: for Splash/HatAnim it looks for Splash in the top
// list, then for HatAnim among its children. The result refers into doc, so an edit through it is
// what scene() writes back, and adding objects to a list may invalidate it. A missing name throws,
// so a case whose target was renamed fails instead of running on an unchanged scene.
json& object(json& doc, const std::string& path) {
    json* list = &doc["objects"];
    json* found = nullptr;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        found = nullptr;
        if (!list) throw std::runtime_error("no object " + path);
        // No break: among objects of the same name the last one wins.
        for (json& o : *list)
            if (o.value("name", "") == part) found = &o;
        if (!found) throw std::runtime_error("no object " + path);
        list = found->contains("children") ? &(*found)["children"] : nullptr;  // a leaf stays one
    }
    return *found;
}

// One row of the table: arrange prepares the stage before the command line is built, and after,
// where given, looks at files and output while the run's folder still exists.
struct Hostile {
    const char* name;
    std::function<void(Stage&)> arrange;
    int code;             // the exit code the run must end with
    const char* message;  // on standard error or in an error event; "" when none is asked for
    std::function<void(const Stage&, const std::string& said)> after = {};
};

// Opening brackets only, so text built from it is not valid JSON until a case adds the 100000
// closing ones.
const std::string kDeep(100000, '[');

// Objects nested `levels` deep, the innermost holding `inner`.
json nested(int levels, const json& inner) {
    json o = {{"name", "L"}, {"children", json::array({inner})}};
    // Starts at 1 because the innermost L is already made: levels = 40 gives 40 objects named L,
    // with inner as the 41st level.
    for (int i = 1; i < levels; ++i) o = {{"name", "L"}, {"children", json::array({o})}};
    return json::array({o});
}

std::string repeated(const std::string& word, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += word;
    return s;
}

// An SVG whose paths hold `points` points in all, in `paths` paths.
std::string svgOfPoints(int points, int paths) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)";
    // With as many paths as points, the division below gives one point to a path.
    for (int p = 0; p < paths; ++p) {
        svg += R"(<path fill="red" d="M)";
        // Coordinates stay within 0 to 99: point 3 is 11,83 (111 and 183 modulo 100). Over 100
        // points a coordinate averages 1.9 digits, so with comma and space a point takes 5.8
        // bytes; 100000 points plus 118 bytes of markup make the 580118 bytes one row expects, so
        // a change to this text changes that number. The largest product, about 61 million, fits
        // an int.
        for (int i = 0; i < points / paths; ++i) svg += std::to_string(i * 37 % 100) + "," + std::to_string(i * 61 % 100) + " ";
        svg += R"(Z"/>)";
    }
    return svg + "</svg>";
}

// 74 bytes of PNG whose header claims 30000 x 30000 pixels.
std::string hugePngHeader() {
    std::string png = "\x89PNG\r\n\x1a\n";
    // The length is given because the text holds NULs, at which a plain literal would end. Width
    // and height are both 0x7530, which is 30000.
    png += std::string("\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0", 21);
    return png + std::string(74 - png.size(), '\0');
}

// The first part of the road's dent station: welded, hammered, finished (the rate-us check).
std::string dentStationToItsFinish() {
    std::string road = fixture::readFile(fixture::source("tests/e2e/road/04_dent_engine.script"));
    // Ends just before the tap on BtnNo. Were that text not in the script, find() would give npos
    // and substr() the whole of it.
    return road.substr(0, road.find("tap BtnNo"));
}

// The rows share one test. In them, code 0 means the game ran on, with a report or without; 1 that
// a scene, the build list, the content check or a trace file was refused; 2 that the script or a
// command-line number was; 3 that an output could not be saved. The first member names the row's
// test and its folder, so it must be unique and hold only letters, digits and underscores.
const Hostile kCases[] = {
    // Scene numbers out of their range: the first scene cannot start, the field is named.
    {"RotationOf1e39", [](Stage& r) { r.scene("1Menu", [](json& d) { object(d, "Splash/Star1")["rotation"] = 1e39; }); },
     1, "1Menu.json: Splash/Star1: \"rotation\" must be from"},
    {"SpriteSizeOf1e30", [](Stage& r) { r.scene("1Menu", [](json& d) { object(d, "Splash/SplashBg")["sprite"]["size"] = {1e30, 1}; }); },
     1, "1Menu.json: Splash/SplashBg: \"size\": every number must be from"},
    {"ScaleOf1e30", [](Stage& r) { r.scene("1Menu", [](json& d) { object(d, "Splash/Plomb")["scale"] = 1e30; }); },
     1, "1Menu.json: Splash/Plomb: \"scale\" must be from"},
    {"ButtonArgOf2147483648", [](Stage& r) { r.scene("2Selection", [](json& d) { object(d, "Car1")["button"]["arg"] = 2147483648LL; }); r.args = {"--scene", "2Selection"}; },
     1, "2Selection.json: Car1: \"arg\" must be from"},
    {"FloatOrder", [](Stage& r) { r.scene("1Menu", [](json& d) { object(d, "Splash/SplashBg")["sprite"]["order"] = 1e10; }); },
     1, "1Menu.json: Splash/SplashBg: \"order\" must be from"},
    {"FractionalOrder", [](Stage& r) { r.scene("1Menu", [](json& d) { object(d, "Splash/SplashBg")["sprite"]["order"] = 2.5; }); },
     1, "\"order\" must be a whole number"},
    {"FloatParticleCount", [](Stage& r) { r.scene("1Menu", [](json& d) { object(d, "Splash/SplashBg")["particles"] = {{"count", 1e10}}; }); },
     1, "1Menu.json: Splash/SplashBg: \"count\" must be from"},
    {"AnimationAt1e10Fps", [](Stage& r) { r.scene("1Menu", [](json& d) { auto& a = object(d, "Splash/HatAnim")["animation"]; a["fps"] = 1e10; a["loop"] = true; }); },
     1, "1Menu.json: Splash/HatAnim: \"fps\" must be from 1 to 120"},
    {"AnimationAt0Fps", [](Stage& r) { r.scene("1Menu", [](json& d) { object(d, "Splash/HatAnim")["animation"]["fps"] = 0; }); },
     1, "\"fps\" must be from 1 to 120"},
    {"AnimationAtTinyFps", [](Stage& r) { r.scene("1Menu", [](json& d) { object(d, "Splash/HatAnim")["animation"]["fps"] = 1e-40; }); },
     1, "\"fps\" must be from 1 to 120"},
    {"CameraHalfHeight1e300", [](Stage& r) { r.scene("1Menu", [](json& d) { d["camera"]["halfHeight"] = 1e300; }); },
     1, "1Menu.json: camera: \"halfHeight\" must be from"},
    {"CameraHalfHeightTiny", [](Stage& r) { r.scene("1Menu", [](json& d) { d["camera"]["halfHeight"] = 1e-45; }); },
     1, "1Menu.json: camera: \"halfHeight\" must be from"},
    {"ChildrenNested20000Deep", [](Stage& r) {
         // Each object adds two levels, itself and its children list: 20000 of them make 40000,
         // plus the two outer ones, far past the 96 in the message.
         std::string deep = R"({"camera": {}, "objects": [)";
         for (int i = 0; i < 20000; ++i) deep += R"({"name": "N", "children": [)";
         for (int i = 0; i < 20000; ++i) deep += "]}";
         r.writeText(r.content / "scenes" / "1Menu.json", deep + "]}");
     }, 1, "1Menu.json: nested more than 96 levels deep"},
    // Sound recipes: reported by name, the game still starts.
    {"RecipeSeedMinus1", [](Stage& r) { r.sounds([](json& s) { s["click"]["layers"][0]["seed"] = -1; }); },
     0, "sounds.json: click: layer 1: seed must not be negative"},
    {"RecipeRepeat1e300", [](Stage& r) { r.sounds([](json& s) { s["click"]["layers"][0]["repeat"] = 1e300; }); },
     0, "sounds.json: click: layer 1: repeat is too large"},
    {"LoopNoteLongerThanItsLength", [](Stage& r) {
         // Only the loop's length is 1 s; its note lasts 600 s and is repeated 1000 times, so the
         // limit has to look at the notes too. The report counts layers from 1.
         r.sounds([](json& s) { s["click"] = json::parse(R"({"loop": true, "length": 1, "layers": [{"wave": "sine", "duration": 600, "repeat": 1000}]})"); });
     }, 0, "sounds.json: click: layer 1: its notes last longer than 60 seconds"},
    // Files that are not files.
    {"SceneFileIsAFolder", [](Stage& r) { r.folderAt(r.content / "scenes" / "1Menu.json"); },
     1, "1Menu.json: cannot open the scene file (it is a folder, not a file)"},
    {"SceneFileIsAFifo", [](Stage& r) { r.fifoAt(r.content / "scenes" / "1Menu.json"); },
     1, "1Menu.json: cannot open the scene file (it is not a regular file)"},
    {"SoundsFileIsAFolder", [](Stage& r) { r.folderAt(r.content / "sounds" / "sounds.json"); },
     0, "sounds.json: cannot open"},
    {"DataSettingsIsAFolder", [](Stage& r) { r.folderAt(r.data / "settings.json"); },
     0, "settings.json: is a folder, not a file; ignored"},
    {"ArtFileIsAFolder", [](Stage& r) { r.folderAt(r.content / "art" / "white.svg"); },
     0, "art white.svg cannot be drawn: is a folder, not a file"},
    {"PrefsIsAFifo", [](Stage& r) { r.fifoAt(r.data / "prefs.txt"); },
     0, "prefs.txt: is not a regular file"},
    {"ScriptIsAFifo", [](Stage& r) { r.fifoAt(r.dir / "input.script"); r.args = {"--script", (r.dir / "input.script").string()}; },
     2, "input.script: is not a regular file"},
    // Settings nested 100 000 deep in the data folder: ignored, and the game starts.
    {"DataSettingsNested100000Deep", [](Stage& r) { r.writeText(r.data / "settings.json", "{\"a\":" + kDeep); },
     0, "settings.json: not a JSON object of settings; ignored"},
    {"DataSettingsNested100000DeepAndClosed", [](Stage& r) {
         // Closed properly, so depth is what is left to complain about; the row above, left open,
         // gets the message for text that is not JSON.
         r.writeText(r.data / "settings.json", "{\"a\":" + kDeep + std::string(100000, ']') + "}");
     }, 0, "settings.json: nested more than 16 levels deep; ignored"},
    // Names that leave the content folder.
    {"BuildEntryOf5000Characters", [](Stage& r) { r.build({std::string(5000, 'x')}); },
     1, "build.json: entry 1 \"xxxx"},
    {"BuildEntryWithDotDot", [](Stage& r) { r.build({"../scenes/1Menu"}); },
     1, "build.json: entry 1 \"../scenes/1Menu\" holds \"..\""},
    {"BuildEntryEmpty", [](Stage& r) { r.build({""}); }, 1, "build.json: entry 1 \"\" is empty"},
    {"BuildEntryWithNul", [](Stage& r) { r.build({std::string("1Me\0nu", 6)}); }, 1, "holds a control character"},
    {"SceneNameWithDotDot", [](Stage& r) { r.args = {"--scene", "../scenes/1Menu"}; },
     1, "scene name \"../scenes/1Menu\" holds \"..\""},
    {"AbsoluteSceneName", [](Stage& r) { r.args = {"--scene", "/etc/passwd"}; }, 1, "is an absolute path"},
    {"ArtPathWithDotDot", [](Stage& r) { r.scene("1Menu", [](json& d) { object(d, "Splash/SplashBg")["sprite"]["art"] = "../scenes/build.json"; }); },
     1, "1Menu.json: Splash/SplashBg: art \"../scenes/build.json\" holds \"..\""},
    // Durations that never end.
    {"WaitInf", [](Stage& r) { r.script = "wait inf\n"; }, 2, "script:1: wait: seconds must be from 0 to 3600"},
    {"Wait1e300", [](Stage& r) { r.script = "wait 1\nwait 1e300\n"; }, 2, "script:2: wait: seconds must be from"},
    {"WaitSceneNan", [](Stage& r) { r.script = "wait-scene 2Selection nan\n"; }, 2, "script:1: wait-scene: seconds must be from"},
    {"MoveToInfinity", [](Stage& r) { r.script = "press 0 0\nmove 1e300 0\n"; }, 2, "script:2: move: coordinate must be from"},
    {"FrameTime1e30", [](Stage& r) { r.args = {"--frame-time", "1e30"}; }, 2, "--frame-time must be from"},
    {"FrameTimeInf", [](Stage& r) { r.args = {"--frame-time", "inf"}; }, 2, "--frame-time must be from"},
    {"SecondsInf", [](Stage& r) { r.args = {"--seconds", "inf"}; }, 2, "--seconds must be from"},
    // Preferences: nothing lost.
    {"PrefsWithCrLf", [](Stage& r) { r.writeText(r.data / "prefs.txt", "rateUsCheck=3\r\nrated=1\r\n"); }, 0, "",
     [](const Stage& r, const std::string& said) {
         EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
         EXPECT_FALSE(fs::exists(r.data / "prefs.txt.damaged"));
     }},
    {"PrefsOver64KbKeepsItsLastKey", [](Stage& r) {
         std::string text;
         // Runs on size, not on i: it stops just past 102400 bytes, above 64 KB and well below the
         // 1048576 that the next row exceeds. The key that matters comes last, where a reader that
         // stopped early would miss it.
         for (int i = 0; text.size() < 100 * 1024; ++i) text += "filler" + std::to_string(i) + "=" + std::to_string(i) + "\n";
         r.writeText(r.data / "prefs.txt", text + "rateUsCheck=3\n");
     }, 0, "", [](const Stage& r, const std::string& said) {
         EXPECT_EQ(said.find("prefs.txt:"), std::string::npos) << said;
     }},
    {"PrefsOf2MbKeptAside", [](Stage& r) { r.writeText(r.data / "prefs.txt", std::string(2 * 1024 * 1024, 'x')); },
     0, "is larger than 1048576 bytes; all values 0; the file is kept as",
     [](const Stage& r, const std::string&) { EXPECT_EQ(fs::file_size(r.data / "prefs.txt.damaged"), 2u * 1024 * 1024); }},
    // Files in the data folder that point elsewhere.
    {"DanglingAnalyticsLink", [](Stage& r) { fs::create_symlink(r.dir / "outside.jsonl", r.data / "analytics.jsonl"); }, 0, "",
     [](const Stage& r, const std::string&) { EXPECT_FALSE(fs::exists(r.dir / "outside.jsonl")); }},
    {"TraceThroughALink", [](Stage& r) {
         // The target does not exist, so writing through the link would create it; its absence
         // afterwards shows that the link was not followed.
         fs::create_symlink(r.dir / "outside.jsonl", r.dir / "link.jsonl");
         r.args = {"--trace", (r.dir / "link.jsonl").string()};
     }, 1, "link.jsonl: is a symbolic link; not followed",
     [](const Stage& r, const std::string&) { EXPECT_FALSE(fs::exists(r.dir / "outside.jsonl")); }},
    // A full disk is a failure, not a success.
    {"TraceOnAFullDisk", [](Stage& r) { r.args = {"--trace", "/dev/full"}; }, 3, "trace /dev/full: write failed"},
    {"ScreenshotOnAFullDisk", [](Stage& r) { r.args = {"--screenshot", "/dev/full"}; }, 3, "screenshot /dev/full cannot be saved"},
    // Second round: each row of the hardening list, as a hostile user gave it.
    {"SettingsWindowIsAList", [](Stage& r) { r.writeText(r.data / "settings.json", R"({"window":[1,2]})"); },
     0, "settings.json: setting window must be an object; ignored"},
    {"PieceChainOf250Pieces40Deep", [](Stage& r) {
         // Two pieces already nest 80 objects, past 64, so the run ends on object depth before the
         // chain reaches the limit of 8 pieces.
         for (int i = 0; i < 250; ++i)
             r.piece("p" + std::to_string(i), i < 249 ? nested(40, {{"piece", "p" + std::to_string(i + 1)}})
                                                      : nested(40, {{"name", "End"}}));
         r.menuUses({{"piece", "p0"}});
     }, 1, "1Menu.json: nests objects more than 64 levels deep (pieces expanded)"},
    {"PiecesEachUsingTheNextTwice", [](Stage& r) {
         // A piece holds the next one twice, so full expansion would make 2 to the 22nd, about 4.2
         // million, copies of p22. The limit of 8 stops it at p8.
         for (int i = 0; i < 23; ++i) {
             json next = {{"piece", "p" + std::to_string(i + 1)}};
             r.piece("p" + std::to_string(i), i < 22 ? json{{{"name", "A"}, {"children", {next, next}}}} : json{{{"name", "A"}}});
         }
         r.menuUses({{"piece", "p0"}});
     }, 1, "1Menu.json: piece \"p8\": pieces use pieces more than 8 deep (p0 -> p1"},
    {"WithWordDoubledAt34Levels", [](Stage& r) {
         // The word doubles from piece to piece: 2 characters in p0, 4 in p1, 512 in p8. That is
         // still under the 4096 cap, so the depth limit is the one that answers.
         for (int i = 0; i < 34; ++i)
             r.piece("p" + std::to_string(i), {{{"name", "T{x}"}, {"children", {{{"piece", "p" + std::to_string(i + 1)}, {"with", {{"x", "{x}{x}"}}}}}}}});
         r.piece("p34", {{{"name", "End"}}});
         r.menuUses({{"piece", "p0"}, {"with", {{"x", "ab"}}}});
     }, 1, "1Menu.json: piece \"p8\": pieces use pieces more than 8 deep"},
    {"WithWordGrowingPastItsCap", [](Stage& r) {
         // Sixteen copies a step: 2 characters in p0, 32 in p1, 512 in p2, and 8192 on the way to
         // p3, which passes 4096 while p2 is being expanded. Seven pieces stay within the depth
         // limit, so the text cap is what answers.
         for (int i = 0; i < 6; ++i)
             r.piece("p" + std::to_string(i), {{{"name", "T{x}"}, {"children", {{{"piece", "p" + std::to_string(i + 1)}, {"with", {{"x", repeated("{x}", 16)}}}}}}}});
         r.piece("p6", {{{"name", "End"}}});
         r.menuUses({{"piece", "p0"}, {"with", {{"x", "ab"}}}});
     }, 1, "1Menu.json: piece \"p2\": a text grows past 4096 characters"},
    {"AnalyticsLogIsAFifo", [](Stage& r) { r.fifoAt(r.data / "analytics.jsonl"); },
     0, "analytics.jsonl: is not a regular file"},
    {"TraceIsAFifo", [](Stage& r) { r.fifoAt(r.dir / "trace.fifo"); r.args = {"--trace", (r.dir / "trace.fifo").string()}; },
     1, "trace.fifo: is not a regular file"},
    {"SceneOfAMillionObjects", [](Stage& r) {
         std::string text = R"({"objects":[)";
         // Thirteen bytes an object make about 13 MB, so the file's size is refused first, before
         // its objects are counted.
         for (int i = 0; i < 1000000; ++i) text += i ? R"(,{"name":"o"})" : R"({"name":"o"})";
         r.writeText(r.content / "scenes" / "1Menu.json", text + "]}");
     }, 1, "1Menu.json: cannot open the scene file (it is larger than 1048576 bytes)"},
    {"SceneOfOneObjectPastTheCap", [](Stage& r) {
         r.scene("1Menu", [](json& d) {
             // Fills the top list up to 20001, one past the cap, counting what the scene already
             // holds. At about 24 bytes an object in the layout of dump(1) this adds at most 480
             // KB, which leaves room under the file limit of 1048576 bytes for the object cap to
             // answer.
             for (size_t i = d["objects"].size(); i <= 20000; ++i) d["objects"].push_back({{"name", "o"}});
         });
     }, 1, "1Menu.json: has more than 20000 objects (pieces expanded)"},
    {"SceneOfTriggersPastTheCap", [](Stage& r) {
         r.scene("1Menu", [](json& d) {
             for (int i = 0; i < 65; ++i) d["objects"].push_back({{"name", "t"}, {"collider", {{"trigger", true}}}});
         });
     }, 1, "1Menu.json: has more than 64 trigger colliders"},
    {"RateUsCounterAtTheLargestInt", [](Stage& r) {
         // The largest 32-bit int: one more would overflow, so the counter must stay as it is when
         // the station's finish counts again.
         r.writeText(r.data / "prefs.txt", "rateUsCheck=2147483647\n");
         r.args = {"--scene", "4DentRepairing", "--internet", "online"};
         r.script = dentStationToItsFinish();
     }, 0, "", [](const Stage& r, const std::string&) {
         // The line end is part of the search, so a longer number that merely begins with these
         // digits would not match.
         EXPECT_NE(fixture::readFile(r.data / "prefs.txt").find("rateUsCheck=2147483647\n"), std::string::npos)
             << fixture::readFile(r.data / "prefs.txt");
     }},
    {"HouseAdInstallTappedTwice", [](Stage& r) { r.houseAd(fixture::readFile(fixture::source("services/promo/answers/7/link")), "tap Install\nwait 0.033\ntap Install\nwait 1.2\n"); },
     0, "", [](const Stage& r, const std::string&) { EXPECT_EQ(r.traced("url").size(), 1u); }},
    {"HouseAdInstallAfterCross", [](Stage& r) { r.houseAd(fixture::readFile(fixture::source("services/promo/answers/7/link")), "tap Cross\ntap Install\nwait 1.2\n"); },
     0, "", [](const Stage& r, const std::string&) { EXPECT_TRUE(r.traced("url").empty()); }},
    {"HouseAdLinkToTheGameItself", [](Stage& r) { r.houseAd("MARKET://details?id=com.plombwixo.carservice&hl=en\n", "wait 0.2\n"); },
     0, "", [](const Stage& r, const std::string&) {
         std::vector<std::string> ids;
         for (const json& e : r.traced("analytics")) ids.push_back(e.value("id", ""));
         // An ad for the game itself must be treated as no ad: the first id has to be logged and
         // the dialog's must not.
         EXPECT_NE(std::find(ids.begin(), ids.end(), "Ad is not come:Ad is not come:1"), ids.end());
         EXPECT_EQ(std::find(ids.begin(), ids.end(), "The People Who see Ad:Dialog Appearance:1"), ids.end());
     }},
    {"ScreenshotThroughALink", [](Stage& r) {
         // Unlike the trace case the target exists, so a followed link would show as changed
         // content rather than as a new file.
         r.writeText(r.dir / "outside.png", "keep");
         fs::create_symlink(r.dir / "outside.png", r.dir / "link.png");
         r.args = {"--screenshot", (r.dir / "link.png").string()};
     }, 3, "link.png cannot be saved: is a symbolic link; not followed",
     [](const Stage& r, const std::string&) { EXPECT_EQ(fixture::readFile(r.dir / "outside.png"), "keep"); }},
    {"ConfigNamesAMissingFile", [](Stage& r) { r.args = {"--config", (r.dir / "missing.json").string()}; },
     0, "missing.json: no such file; the settings named by --config are not applied"},
    {"ScriptStartsWithAByteOrderMark", [](Stage& r) { r.script = "\xEF\xBB\xBFwait 0.1\n"; }, 0, ""},
    {"SvgPathOf100kPoints", [](Stage& r) { r.writeText(r.content / "art" / "white.svg", svgOfPoints(100000, 1)); },
     0, "art white.svg cannot be drawn: an SVG of 580118 bytes; at most 524288"},
    {"SvgPathOf1MPoints", [](Stage& r) { r.writeText(r.content / "art" / "white.svg", svgOfPoints(1000000, 1)); },
     0, "art white.svg cannot be drawn: an SVG of"},
    {"SvgOf100kPaths", [](Stage& r) { r.writeText(r.content / "art" / "white.svg", svgOfPoints(100000, 100000)); },
     0, "art white.svg cannot be drawn: an SVG of"},
    {"PngClaiming30000Squared", [](Stage& r) {
         // Nothing but the header is filled in, so the size in the message can only come from
         // there, not from decoded pixels.
         r.writeText(r.content / "art" / "huge.png", hugePngHeader());
         r.scene("1Menu", [](json& d) { object(d, "Splash/SplashBg")["sprite"]["art"] = "huge.png"; });
     }, 0, "art huge.png cannot be drawn: a picture of 30000x30000 pixels; at most 4096x4096"},
    {"GarbageSvg", [](Stage& r) { r.leaks = true; r.writeText(r.content / "art" / "white.svg", "<<<garbage>>>"); },
     0, "art white.svg cannot be drawn: not an SVG image"},
    {"JpegNamedSvg", [](Stage& r) { r.leaks = true; r.writeText(r.content / "art" / "white.svg", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11)); },
     0, "art white.svg cannot be drawn: not an SVG image"},
    {"SvgLinkToANonImage", [](Stage& r) {
         r.leaks = true;
         r.writeText(r.dir / "note.txt", "not a picture\n");
         // create_symlink() throws when the path exists, so the picture has to go first.
         fs::remove(r.content / "art" / "white.svg");
         fs::create_symlink(r.dir / "note.txt", r.content / "art" / "white.svg");
     }, 0, "art white.svg cannot be drawn: not an SVG image"},
    {"FontIsAFifo", [](Stage& r) { r.fifoAt(r.content / "fonts" / "DejaVuSans-Bold.ttf"); },
     0, "DejaVuSans-Bold.ttf cannot be opened: is not a regular file"},
    {"CheckCallAfterUnknownMethod", [](Stage& r) {
         r.check = true;
         // Index 1 must be the CallAfter behaviour, as the message names it; reordering Splash's
         // behaviours would put the field on another one.
         r.scene("1Menu", [](json& d) { object(d, "Splash")["behaviours"][1]["fields"]["method"] = "StartLogoo"; });
     }, 1, "1Menu.json: Splash: CallAfter: method \"StartLogoo\" is on no behaviour of Splash"},
    {"CheckAnimationWithoutASprite", [](Stage& r) { r.check = true; r.scene("1Menu", [](json& d) { object(d, "Splash/HatAnim").erase("sprite"); }); },
     1, "1Menu.json: Splash/HatAnim: an animation needs a sprite to show its frames"},
    {"CheckGarbageSvg", [](Stage& r) { r.check = true; r.writeText(r.content / "art" / "white.svg", "hello"); },
     1, "1Menu.json: Splash/SplashBg: art \"white.svg\" cannot be drawn: not an SVG image"},
    {"CheckArtLinkedOutOfTheContent", [](Stage& r) {
         r.check = true;
         r.writeText(r.dir / "note.txt", "not a picture\n");
         fs::remove(r.content / "art" / "white.svg");
         fs::create_symlink(r.dir / "note.txt", r.content / "art" / "white.svg");
     }, 1, "art \"white.svg\" cannot be drawn: not an SVG image"},
    {"CheckSparseArtOf100Gb", [](Stage& r) {
         r.check = true;
         r.writeText(r.content / "art" / "white.svg", "");
         // Grows the empty file to 107374182400 bytes without writing them, so on a file system
         // with sparse files the case needs next to no disk. The ull matters: 100 << 30 does not
         // fit an int.
         fs::resize_file(r.content / "art" / "white.svg", 100ull << 30);
     }, 1, "art \"white.svg\" cannot be drawn: is larger than 8388608 bytes"},
    {"CheckBadFont", [](Stage& r) { r.check = true; r.writeText(r.content / "fonts" / "DejaVuSans-Bold.ttf", "not a font"); },
     1, "fonts/DejaVuSans-Bold.ttf: text cannot be drawn: not a TrueType or OpenType font"},
    // No raster art is kept on disk any more: what lies where earlier versions kept it is
    // never read, and never written or followed.
    {"OldArtCacheEntryIsAFifo", [](Stage& r) {
         r.window = true;
         fs::create_directories(r.data / "art-cache");
         r.fifoAt(r.data / "art-cache" / "0123456789abcdef-560x260.rgba");
     }, 0, "", [](const Stage& r, const std::string&) {
         EXPECT_TRUE(fs::is_fifo(r.data / "art-cache" / "0123456789abcdef-560x260.rgba"));
     }},
    {"OldArtCacheFolderIsALink", [](Stage& r) {
         r.window = true;
         fs::create_directories(r.dir / "outside");
         r.writeText(r.dir / "outside" / "0123456789abcdef-1x1.rgba", "1x1");
         fs::create_directory_symlink(r.dir / "outside", r.data / "art-cache");
     }, 0, "", [](const Stage& r, const std::string&) {
         EXPECT_TRUE(fs::is_symlink(r.data / "art-cache"));
         std::vector<fs::path> outside;
         for (auto& e : fs::directory_iterator(r.dir / "outside")) outside.push_back(e.path().filename());
         // The exact list shows both that nothing was added through the link and that the old
         // entry was not removed.
         EXPECT_EQ(outside, std::vector<fs::path>{"0123456789abcdef-1x1.rgba"});
     }},
    // The checker passes nothing that then fails at play.
    {"CheckCarChoice0", [](Stage& r) { r.check = true; r.scene("2Selection", [](json& d) { object(d, "Car1")["button"]["arg"] = 0; }); },
     1, "2Selection.json: Car1: button method CarClick takes 1 to 6, \"arg\" is 0"},
    {"CheckCarChoiceMinus1", [](Stage& r) { r.check = true; r.scene("2Selection", [](json& d) { object(d, "Car1")["button"]["arg"] = -1; }); },
     1, "takes 1 to 6, \"arg\" is -1"},
    {"CheckCarChoice99", [](Stage& r) { r.check = true; r.scene("2Selection", [](json& d) { object(d, "Car1")["button"]["arg"] = 99; }); },
     1, "takes 1 to 6, \"arg\" is 99"},
    {"CheckBuildEntryEmpty", [](Stage& r) { r.check = true; r.build({"1Menu", ""}); }, 1, "build.json: entry 2 \"\" is empty"},
    {"CheckBuildEntryWithNul", [](Stage& r) { r.check = true; r.build({std::string("\0", 1)}); }, 1, "build.json: entry 1"},
    {"CheckBuildEntryDotDot", [](Stage& r) { r.check = true; r.build({"../"}); }, 1, "build.json: entry 1 \"../\""},
    {"CheckArtIsAFolder", [](Stage& r) { r.check = true; r.folderAt(r.content / "art" / "white.svg"); },
     1, "1Menu.json: Splash/SplashBg: art \"white.svg\" is not a file"},
    {"CheckAnimationRate", [](Stage& r) { r.check = true; r.scene("1Menu", [](json& d) { object(d, "Splash/HatAnim")["animation"]["fps"] = 0; }); },
     1, "1Menu.json: Splash/HatAnim: \"fps\" must be from 1 to 120"},
    {"CheckCameraRange", [](Stage& r) { r.check = true; r.scene("1Menu", [](json& d) { d["camera"]["aspect"] = 1e9; }); },
     1, "1Menu.json: camera: \"aspect\" must be from"},
};

class HostileInput : public testing::TestWithParam<Hostile> {};

// The command goes through a shell, so paths and arguments are put in single quotes. A quote
// inside closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Builds the stage, lets the case change it, runs the real program once in a process of its own
// and then judges exit code, collected text and leftovers. A crash or hang of the game thus
// becomes a failed row instead of ending the test program.
TEST_P(HostileInput, EndsWithItsCodeAndAMessageNamingTheFault) {
    const Hostile& c = GetParam();
    Stage r;
    r.dir = fixture::tempDir(std::string("hostile-") + c.name);
    r.content = r.dir / "content";
    r.data = r.dir / "data";
    fs::copy(fixture::source("content"), r.content, fs::copy_options::recursive);
    // Made before arrange, which may write into it at once.
    fs::create_directories(r.data);
    c.arrange(r);

    std::string cmd = r.leaks ? "env ASAN_OPTIONS=detect_leaks=1 " CARSERVICE_BIN : CARSERVICE_BIN;
    cmd += r.check ? " --check-content" : r.window ? " --seconds 1" : " --headless --seconds 1";
    cmd += " --content " + shellQuoted(r.content.string());
    // The checker is given only the content folder; data, trace and screenshot paths belong to a
    // playing run.
    if (!r.check) {
        cmd += " --data-dir " + shellQuoted(r.data.string());
        if (std::find(r.args.begin(), r.args.end(), "--trace") == r.args.end())
            cmd += " --trace " + shellQuoted((r.dir / "trace.jsonl").string());
        if (std::find(r.args.begin(), r.args.end(), "--screenshot") == r.args.end())
            cmd += " --screenshot " + shellQuoted((r.dir / "last.png").string());
    }
    if (!r.script.empty()) {
        r.writeText(r.dir / "input.script", r.script);
        cmd += " --script " + shellQuoted((r.dir / "input.script").string());
    }
    for (auto& a : r.args) cmd += " " + shellQuoted(a);
    // The watchdog only turns a hang into a failed case; no case comes near it.
    const int status = std::system(("timeout -s KILL 300 " + cmd + " >" + shellQuoted((r.dir / "out.txt").string()) + " 2>&1").c_str());
    // The exit code means something only after a normal end, so the test stops here otherwise.
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    const int code = WEXITSTATUS(status);

    std::string said = fixture::readFile(r.dir / "out.txt");
    std::ifstream trace(r.dir / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        // With exceptions off, a line cut short parses to a discarded value, which is no object
        // and is skipped; a run that died while writing still gets judged.
        json e = json::parse(line, nullptr, false);
        // Errors and logs from the trace join the printed text, so a case's message may come from
        // either.
        if (e.is_object() && (e.value("event", "") == "error" || e.value("event", "") == "log"))
            said += e.value("text", "") + "\n";
    }
    // 137 is 128 + 9, the code timeout leaves when its SIGKILL had to end the game.
    EXPECT_NE(code, 137) << "hung: " << cmd;
    EXPECT_EQ(code, c.code) << said;
    // Checked by text as well, because a sanitizer can be set to report and carry on, which would
    // leave the expected exit code.
    EXPECT_EQ(said.find("Sanitizer"), std::string::npos) << said;
    EXPECT_EQ(said.find("runtime error"), std::string::npos) << said;
    EXPECT_NE(said.find(c.message), std::string::npos) << "wanted: " << c.message << "\n--- got:\n" << said;
    if (c.after) c.after(r, said);
    r.promo.reset();  // the service stops through its run folder, so before the folder goes
    fs::remove_all(r.dir);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

}  // namespace
