// Any bytes as the preferences file: reading never crashes, a value saved is read back by
// the next run, and a file that could not be read whole is kept aside first.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/prefs.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = fuzz::workDir("prefs");
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    const std::string path = (dir / "prefs.txt").string();
    fuzz::writeFile(path, data, size);
    bool damaged = false;
    {
        eng::PrefStore prefs(path, [&](const std::string& line) { damaged |= line.find("damaged") != std::string::npos; });
        prefs.getInt("volume");
        if (!prefs.setInt("fuzz.saved", int(size))) std::abort();
    }
    if (damaged && !fs::exists(path + ".damaged")) std::abort();
    eng::PrefStore again(path, nullptr);
    if (again.getInt("fuzz.saved") != int(size)) std::abort();
    return 0;
}
