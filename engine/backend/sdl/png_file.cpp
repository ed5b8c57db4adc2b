/*
 * Encodes RGBA rows as a PNG through libpng, one band of rows at a time. The surface overload
 * wraps converted, locked pixels in a row reader and passes it to the general overload, which
 * allocates the band, opens the file and hands both to writeRows. Reasons for failure travel
 * through SDL's error string, not through the return value.
 */
#include "engine/backend/sdl/png_file.h"

#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/sdl_ptr.h"
#include "engine/platform/file_write.h"

namespace eng::sdl {
namespace {

constexpr int kBandRows = 32;

// Keeps libpng's message as SDL's error before jumping, so the caller can still read it; libpng
// requires that this handler does not return.
void onPngError(png_structp png, png_const_charp message) {
    SDL_SetError("%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back here, so nothing between setjmp and its calls
// has a destructor to skip: the band's buffer and the rows' reader belong to the caller.
bool writeRows(FILE* stream, int w, int h, const PngRows& read, png_bytep band) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        SDL_SetError("out of memory");
        return false;
    }
    const int pitch = w * 4;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, stream);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; y += kBandRows) {
        // The last band may be short: with h = 70 the bands are 32, 32 and 6 rows.
        const int rows = h - y < kBandRows ? h - y : kBandRows;
        if (!read(y, rows, band, pitch)) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        for (int r = 0; r < rows; ++r) png_write_row(png, band + r * pitch);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool savePng(int w, int h, const PngRows& read, const std::filesystem::path& file) {
    if (w <= 0 || h <= 0) {
        SDL_SetError("an empty picture");
        return false;
    }
    // One band, or the whole picture if that is shorter: 1920 x 1080 takes 1920 * 4 * 32 = 245760
    // bytes instead of about 8 MB.
    std::vector<png_byte> band(size_t(w) * 4 * size_t(h < kBandRows ? h : kBandRows));
    // Opened by the game's own rules: never through a symlink, never waiting on a FIFO.
    OutputFile out = openOutputFile(file, WriteMode::Truncate);
    if (!out) {
        SDL_SetError("%s", out.error.c_str());
        return false;
    }
    // Once fdopen succeeds the stream owns the descriptor and fclose closes both; only when it
    // fails must the descriptor be closed by hand.
    FILE* stream = ::fdopen(out.fd, "wb");
    if (!stream) {
        ::close(out.fd);
        SDL_SetError("cannot be written");
        return false;
    }
    const bool written = writeRows(stream, w, h, read, band.data());
    // Buffered bytes that find no room fail here, not in the write.
    const bool closed = std::fclose(stream) == 0;
    // A failed write has already left its own reason, which this must not overwrite.
    if (written && !closed) SDL_SetError("cannot be written");
    return written && closed;
}

bool savePng(SDL_Surface* surface, const std::filesystem::path& file) {
    SdlPtr<SDL_Surface> converted;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return false;
        surface = converted.get();
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const bool saved = savePng(
        surface->w, surface->h,
        [surface](int y, int rows, void* pixels, int pitch) {
            // Surface rows may be padded, so the source steps by surface->pitch while the band is
            // packed at w * 4 bytes.
            for (int r = 0; r < rows; ++r)
                std::memcpy(static_cast<Uint8*>(pixels) + r * pitch,
                            static_cast<const Uint8*>(surface->pixels) + (y + r) * surface->pitch, size_t(pitch));
            return true;
        },
        file);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return saved;
}

}  // namespace eng::sdl
