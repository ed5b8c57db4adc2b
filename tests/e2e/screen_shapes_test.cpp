// Every scene on the screen shapes of a child's tablets and phones, 4:3 to 2.2:1: the
// screenshot run (docs/shots/ before the road's pieces, the rim station on) played at each
// size, and not one picture has a band of pure black rows or columns at any edge.
#include "road_fixture.h"

#include <map>
#include <set>

#include "engine/platform/file_read.h"
#include "engine/platform/image_decode.h"

namespace {

using namespace road;

struct Shape {
    const char* name;
    int width, height;
};

// The scene a `wait-scene NAME [TIMEOUT]` line waits for ("6Interiors Repair" has a space).
std::string sceneWaitedFor(std::string line) {
    // A line without '#' stays whole, since substr up to npos takes everything.
    line = line.substr(0, line.find('#'));
    // The caller has already matched this prefix; on a line too short to hold it, substr would
    // throw.
    line = line.substr(std::string("wait-scene ").size());
    while (!line.empty() && line.back() == ' ') line.pop_back();
    size_t last = line.rfind(' ');
    // Only a last word made of digits and dots counts as the timeout: "6Interiors Repair 10" loses
    // " 10", while "6Interiors Repair" keeps its second word. Trailing spaces must be gone by now,
    // or the last word would be empty and pass as a timeout.
    if (last != std::string::npos && line.find_first_not_of("0123456789.", last + 1) == std::string::npos)
        line.resize(last);
    return line;
}

// How many rows or columns, from one edge inwards, are pure black all along.
struct Bands {
    int top = 0, bottom = 0, left = 0, right = 0;
};

// Measures each edge on its own by walking inwards until a row or column holds one pixel that
// isn't black. The size checks end the walk on a wholly black picture, where top and bottom both
// equal the height and left and right the width.
Bands blackBands(const eng::Image& im) {
    auto black = [&](int x, int y) {
        // Pixels lie row after row, four bytes each; alpha is left out of the test, so a
        // transparent black pixel counts as black.
        const uint8_t* p = &im.rgba[(size_t(y) * size_t(im.width) + size_t(x)) * 4];
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    };
    auto row = [&](int y) {
        for (int x = 0; x < im.width; ++x)
            if (!black(x, y)) return false;
        return true;
    };
    auto column = [&](int x) {
        for (int y = 0; y < im.height; ++y)
            if (!black(x, y)) return false;
        return true;
    };
    Bands b;
    while (b.top < im.height && row(b.top)) ++b.top;
    while (b.bottom < im.height && row(im.height - 1 - b.bottom)) ++b.bottom;
    while (b.left < im.width && column(b.left)) ++b.left;
    while (b.right < im.width && column(im.width - 1 - b.right)) ++b.right;
    return b;
}

class ScreenShapes : public RoadTest<testing::TestWithParam<Shape>> {};

// Rewrites the assembled script so its pictures land in a folder of this shape, plays it once,
// then checks each picture and that each scene had one.
TEST_P(ScreenShapes, EveryScenesPicturesReachEveryEdgeWithNoBlackBand) {
    const Shape shape = GetParam();
    // The same settings go to the assembling and to the run, so the script matches the game it is
    // played on.
    const json rims = {{"rimStation", true}};
    roadscript::Road run = roadscript::assemble({.content = fixture::source("content"),
                                                 .pieces = {fixture::source("docs/shots"), fixture::source("tests/e2e/road")},
                                                 .settings = rims});
    ASSERT_EQ(run.error, "");
    auto dir = fixture::tempDir(std::string("shapes-") + shape.name);
    // Pictures taken before the first wait-scene line are put down to the menu.
    std::string script, scene = "1Menu";
    std::map<std::string, std::string> sceneOf;  // picture file -> the scene it shows
    std::istringstream in(run.text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("wait-scene ", 0) == 0) scene = sceneWaitedFor(line);
        const std::string command = "screenshot ";
        if (line.rfind(command, 0) == 0) {
            std::string name = std::filesystem::path(line.substr(command.size())).filename().string();
            sceneOf[name] = scene;
            // Only the file name survives, so "screenshot a/b.png" writes b.png into the scratch
            // folder; two pictures of one name would share a file and a map entry.
            line = command + (dir / name).string();
        }
        script += line + "\n";
    }
    Trip t(script, "", 1.0f / 60, std::string("shapes-") + shape.name, rims, fixture::source("content"),
           app::Options::Size{shape.width, shape.height});
    ASSERT_EQ(t.code, 0);

    std::set<std::string> scenesSeen;
    for (const auto& [picture, shown] : sceneOf) {
        SCOPED_TRACE(shown + " at " + shape.name + " (" + picture + ")");
        eng::FileText file = eng::readRegularFile(dir / picture, {});
        ASSERT_TRUE(file.ok()) << file.error;
        eng::Image im;
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.text.data());
        // An empty string means the picture was decoded; the limit of 4096 a side leaves room for
        // the widest shape, 1584.
        ASSERT_EQ(eng::decodeImage({bytes, file.text.size()}, 4096, 4096, im), "");
        // The picture must have the shape's exact size, or the band counts would speak for some
        // other screen.
        ASSERT_EQ(im.width, shape.width);
        ASSERT_EQ(im.height, shape.height);
        Bands b = blackBands(im);
        EXPECT_TRUE(b.top == 0 && b.bottom == 0 && b.left == 0 && b.right == 0)
            << shown << " at " << shape.name << " has black bands: " << b.top << " rows at the top, " << b.bottom
            << " at the bottom, " << b.left << " columns at the left, " << b.right << " at the right";
        scenesSeen.insert(shown);
    }
    // The folder, not a list here, says which scenes must be seen, so a scene added without a
    // picture fails. The build entry is the scene table and is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(fixture::source("content/scenes"))) {
        const std::string name = entry.path().stem().string();
        if (name == "build") continue;
        EXPECT_TRUE(scenesSeen.count(name)) << name << " has no picture in the run";
    }
}

// The widths over a height of 720 give 1.33, 1.78 and 2.2 to 1. The last argument makes test names
// such as Shape4x3.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         testing::Values(Shape{"4x3", 960, 720}, Shape{"16x9", 1280, 720}, Shape{"22x10", 1584, 720}),
                         [](const testing::TestParamInfo<Shape>& i) { return std::string("Shape") + i.param.name; });

}  // namespace
