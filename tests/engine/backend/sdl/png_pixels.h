/*
 * Helpers that let the render tests look at what was drawn: a test builds draw items with sprite
 * and with, renders them into a ScratchDir, loads the PNG through Pixels and compares single
 * pixels with near. Pixels holds its own converted copy, so it stays readable after the folder is
 * gone. A file that fails to load gives an empty Pixels, so ok() has to be checked before its size
 * or pixels are read.
 */
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/backend/sdl/sdl_ptr.h"
#include "engine/render/draw_list.h"

namespace render_test {

inline const std::filesystem::path kArt = std::filesystem::path(CARSERVICE_SOURCE_DIR) / "tests/fixtures/art";
inline const std::filesystem::path kFont = std::filesystem::path(CARSERVICE_SOURCE_DIR) / "content/fonts/DejaVuSans-Bold.ttf";

struct Rgb {
    int r, g, b;
    friend std::ostream& operator<<(std::ostream& o, const Rgb& c) {
        return o << "(" << c.r << "," << c.g << "," << c.b << ")";
    }
};

// The tolerance is per channel and inclusive: at 4, a red of 251 still matches 255 and 250 does
// not.
inline testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 4) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << got << ", want " << want;
}

// A surface's pixels, read as RGB whatever its format.
class Pixels {
public:
    explicit Pixels(SDL_Surface* surface)
        : rgba_(surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr) {}
    static Pixels fromPng(const std::filesystem::path& file) {
        eng::sdl::SdlPtr<SDL_Surface> loaded(IMG_Load(file.string().c_str()));
        return Pixels(loaded.get());
    }
    bool ok() const { return rgba_ != nullptr; }
    int width() const { return rgba_->w; }
    int height() const { return rgba_->h; }
    // RGBA32 keeps the bytes in the order R, G, B, A on any machine, so the first three are the
    // colour; alpha is dropped. Rows are pitch bytes apart, which may be more than width * 4.
    // There is no bounds check.
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(rgba_->pixels) + y * rgba_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    eng::sdl::SdlPtr<SDL_Surface> rgba_;
};

// A folder of the current test's own (ctest runs tests in parallel processes), removed after.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        // Null outside a running test, so a ScratchDir can only be made while one runs.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(getpid());
        path = std::filesystem::temp_directory_path() / ("render_tests_" + name);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

// A sprite of `art` for a draw list.
inline eng::DrawItem sprite(std::string art, eng::Vec2 center, eng::Vec2 size = {2, 2}) {
    eng::DrawItem item;
    item.art = std::move(art);
    item.center = center;
    item.size = size;
    return item;
}

// `item` with one change made to it, for lists written as one expression.
template <class F>
eng::DrawItem with(eng::DrawItem item, F change) {
    change(item);
    return item;
}

}  // namespace render_test
