// Settings files as a careless user or a damaged disk leaves them: the merge reports and
// goes on, never crashes or recurses without bound.
#include <cstdint>

#include "app/settings.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto file = fuzz::workDir("settings") / "settings.json";
    fuzz::writeFile(file, data, size);
    std::vector<std::string> errors;
    // Twice: the second file merges onto what the first left.
    app::loadSettings({file, file}, errors);
    return 0;
}
