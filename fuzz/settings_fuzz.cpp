// Settings files as a careless user or a damaged disk leaves them: the merge must report
// and go on, never crash or recurse without bound.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("settings_fuzz_" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<std::string> errors;
    app::loadSettings({file, file}, errors);
    return 0;
}
