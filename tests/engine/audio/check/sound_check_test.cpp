/*
 * Runs eng::checkSounds over the game's own content and over a small folder written for the test,
 * then reads the report's faults and uses as text. The game's sounds must raise no fault and must
 * be listed where they play. The written folder holds sounds that each break a rule beside ones
 * that keep them, and each fault is looked up by how it starts and a phrase it contains, so the
 * measured numbers in between are mostly left open.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/check/sound_check.h"

namespace {

namespace fs = std::filesystem;

// rfind(start, 0) can match only at position 0, which makes it a starts-with test. An empty part
// is found in any string, so hasFault(r, "fine:", "") asks whether any fault at all begins with
// that name.
bool hasFault(const eng::SoundCheckReport& r, const std::string& start, const std::string& part) {
    return std::any_of(r.faults.begin(), r.faults.end(),
                       [&](const std::string& f) { return f.rfind(start, 0) == 0 && f.find(part) != std::string::npos; });
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + '\n';
    return s;
}

TEST(SoundCheck, EveryGameSoundIsInItsLevelRangeUnclippedAndJoinsCleanly) {
    eng::SoundCheckReport r = eng::checkSounds(fs::path(CARSERVICE_SOURCE_DIR) / "content");
    EXPECT_GT(r.sounds, 20);
    EXPECT_EQ(r.lines.size(), size_t(r.sounds));
    // Comparing with an empty list, rather than asking empty(), makes a failure print the faults
    // themselves.
    EXPECT_EQ(r.faults, std::vector<std::string>{}) << joined(r.lines);

    // Where they play, pieces expanded: the station piece's car engine, listed once.
    auto plays = [&](const std::string& scene, const std::string& object) {
        // A use starts with its scene and holds the object between spaces. The added spaces keep a
        // name from matching a longer one that merely begins or ends with it.
        return std::any_of(r.uses.begin(), r.uses.end(), [&](const std::string& u) {
            return u.rfind(scene + " ", 0) == 0 && u.find(" " + object + " ") != std::string::npos;
        });
    };
    EXPECT_TRUE(plays("1Menu", "BgSound")) << joined(r.uses);
    EXPECT_TRUE(plays("3Washing", "SpraySound")) << joined(r.uses);
    EXPECT_TRUE(plays("3Washing", "BgSound")) << joined(r.uses);  // the music's stations piece
    EXPECT_TRUE(plays("piece station", "CarSound")) << joined(r.uses);
    EXPECT_FALSE(plays("3Washing", "CarSound")) << joined(r.uses);
    EXPECT_EQ(joined(r.uses).find("not in sounds.json"), std::string::npos) << joined(r.uses);
}

TEST(SoundCheck, NamesEachSoundThatIsTooLoudTooQuietBoomyHissyOrBroken) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("sound_check_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sounds");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // checkSounds reads the file. The scene files below rely on the same.
    std::ofstream(dir / "sounds" / "sounds.json") << R"({
      "fine": {"volume": 0.2, "layers": [{"wave": "sine", "freq": 997, "duration": 0.3, "attack": 0.01, "release": 0.05}]},
      "blaring": {"volume": 4, "layers": [{"wave": "saw", "freq": 220, "duration": 0.3}, {"wave": "noise", "duration": 0.3}]},
      "faint": {"layers": [{"wave": "sine", "freq": 997, "duration": 0.3, "volume": 0.01}]},
      "loudmusic": {"kind": "background", "loop": true, "length": 0.5, "volume": 0.3,
                    "layers": [{"wave": "sine", "freq": 998, "duration": 0.5}]},
      "broken": {"kind": "ambient", "layers": [{"wave": "sine", "duration": 0.3}]},
      "boomy": {"volume": 0.3, "layers": [{"wave": "sine", "freq": 60, "duration": 0.3, "attack": 0.01, "release": 0.05}]},
      "hissy": {"volume": 0.2, "layers": [{"wave": "noise", "duration": 0.3, "attack": 0.01, "release": 0.05}]},
      "calm": {"kind": "background", "loop": true, "length": 0.5, "volume": 0.09,
               "layers": [{"wave": "sine", "freq": 998, "duration": 0.5}]}
    })";
    // The same bed twice in one scene, one 6 dB under the other: too far apart.
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "build.json") << R"(["Play"])";
    std::ofstream(dir / "scenes" / "Play.json") << R"({"objects": [
      {"name": "Music", "audio": {"sound": "calm", "loop": true}},
      {"name": "Engine", "audio": {"sound": "calm", "loop": true, "volume": 0.5}}]})";
    eng::SoundCheckReport r = eng::checkSounds(dir);
    // The report holds its own strings, so nothing below needs the folder any more.
    fs::remove_all(dir);

    // Eight sounds are written, but "broken" has a kind that is not accepted and is left out of
    // the count.
    EXPECT_EQ(r.sounds, 7);
    EXPECT_FALSE(hasFault(r, "fine:", "")) << joined(r.faults);
    EXPECT_TRUE(hasFault(r, "blaring:", "true peak")) << joined(r.faults);
    EXPECT_TRUE(hasFault(r, "blaring:", "outside effect range")) << joined(r.faults);
    // "faint" names no kind and is still held to the effect range, so effect is the default.
    EXPECT_TRUE(hasFault(r, "faint:", "outside effect range -18..-14 LUFS")) << joined(r.faults);
    EXPECT_TRUE(hasFault(r, "loudmusic:", "outside background range")) << joined(r.faults);
    EXPECT_TRUE(hasFault(r, "sounds.json: broken:", "kind must be effect or background")) << joined(r.faults);
    EXPECT_TRUE(hasFault(r, "boomy:", "below 250 Hz")) << joined(r.faults);
    EXPECT_FALSE(hasFault(r, "boomy:", "above")) << joined(r.faults);
    EXPECT_TRUE(hasFault(r, "hissy:", "above 8 kHz")) << joined(r.faults);
    // Being played at half volume is no fault of the sound itself; the uneven pair is reported
    // under "beds as played" instead.
    EXPECT_FALSE(hasFault(r, "calm:", "")) << joined(r.faults);
    // Engine plays the same sound at volume 0.5, and 20 * log10(0.5) is -6.02, hence 6.0 dB
    // between the two.
    EXPECT_TRUE(hasFault(r, "beds as played: Music (calm) in Play", "6.0 dB above Engine (calm) in Play"))
        << joined(r.faults);
}

}  // namespace
