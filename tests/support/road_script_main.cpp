// Prints a road joined from its pieces in the chain's order, for the shell scripts that play
// one (scripts/screenshots.sh, scripts/install_test.sh).
// usage: road_script [--content DIR] [--pieces DIR]... [--on SETTING]... [--last SCENE]
// Pieces come from tests/e2e/road unless folders are given; they are searched in order.
#include <iostream>

#include "tests/support/road_script.h"

int main(int argc, char** argv) {
    roadscript::Assembly a{.content = "content"};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "road_script: " << arg << " needs a value\n";
            return 2;
        }
        std::string value = argv[++i];
        if (arg == "--content") a.content = value;
        else if (arg == "--pieces") a.pieces.push_back(value);
        else if (arg == "--on") a.settings[value] = true;
        else if (arg == "--last") a.lastScene = value;
        else {
            std::cerr << "road_script: unknown option " << arg << '\n';
            return 2;
        }
    }
    if (a.pieces.empty()) a.pieces.push_back("tests/e2e/road");
    roadscript::Road road = roadscript::assemble(a);
    if (!road.error.empty()) {
        std::cerr << "road_script: " << road.error << '\n';
        return 1;
    }
    std::cout << road.text;
    return 0;
}
