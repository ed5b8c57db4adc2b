#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/log_fn.h"
#include "engine/backend/sdl/sdl_ptr.h"
#include "engine/backend/sdl/type_setter.h"
#include "engine/platform/mapped_file.h"

namespace eng::sdl {

// Text textures for one renderer: bold type, light letters with a soft dark outline so they
// read on any background, dark letters plain; lines split on '\n' and centred. Alpha is left to the caller (texture alpha
// mod), so fading text does not rasterise a texture per frame. The font file comes with the
// game's content; without one, text is not drawn (and that is reported once).
class TextCache {
public:
    // Many short-lived strings (counters, timers) would pile up; past this the cache starts over.
    static constexpr std::size_t kMaxEntries = 256;

    TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, LogFn log);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `text` with lines lineHeightPx apart in colour `rgb` (alpha ignored), or nullptr for
    // empty text or a font that cannot be opened (reported once). Valid until the next get().
    SDL_Texture* get(std::string_view text, int lineHeightPx, SDL_Color rgb);
    // Whether get() would find that text set already (or has nothing to set).
    bool has(std::string_view text, int lineHeightPx, SDL_Color rgb) const;
    void clear();

private:
    struct Sized {
        int lineHeight;
        std::uint32_t rgb;
        SdlPtr<SDL_Texture> texture;
    };

    static std::uint32_t packed(SDL_Color rgb) { return std::uint32_t(rgb.r) << 16 | std::uint32_t(rgb.g) << 8 | rgb.b; }
    bool openFont();
    SdlPtr<SDL_Surface> render(std::string_view text, int lineHeightPx, SDL_Color rgb);

    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    MappedFile font_;  // the type setter reads it for as long as it is open
    LogFn log_;
    bool fontFailed_ = false;
    std::unique_ptr<TypeSetter> type_;
    std::map<std::string, std::vector<Sized>, std::less<>> entries_;
    std::size_t count_ = 0;
};

}  // namespace eng::sdl
