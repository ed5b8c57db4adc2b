#pragma once
// What the harnesses share: a folder of their own for the files they write (one per
// process, so parallel fuzzing jobs do not share one), and writing the input there.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline const std::filesystem::path& workDir(const std::string& harness) {
    static const std::filesystem::path dir = [&] {
        auto d = std::filesystem::temp_directory_path() / ("carservice_fuzz_" + harness + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
