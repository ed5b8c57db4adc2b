#include "engine/backend/sdl/text_cache.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/platform/font_check.h"

namespace eng::sdl {
namespace {

// Light letters get a soft dark ink round them so they read on any background. Dark letters
// are their own contrast: a dark ring round them would only show as a grey halo, so they
// keep the outline's room but not its ink.
constexpr SDL_Color kInk{24, 18, 40, 200};

bool isDark(SDL_Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b < 110; }

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    lines.push_back(text.substr(start));
    return lines;
}

// `colour` at each pixel's coverage in `mask` over `dst` (RGBA32, straight alpha) at
// (x, y). SDL's own blit onto a transparent surface leaves colour premultiplied under a
// straight alpha, which darkens every soft edge; this keeps each pixel's colour its own.
void composeOver(SDL_Surface* dst, const CoverageMask& mask, SDL_Color colour, int x, int y) {
    const std::uint8_t sp[3] = {colour.r, colour.g, colour.b};
    for (int my = 0; my < mask.h; ++my) {
        int dy = y + my;
        if (dy < 0 || dy >= dst->h) continue;
        auto* d = static_cast<std::uint8_t*>(dst->pixels) + dy * dst->pitch;
        for (int mx = 0; mx < mask.w; ++mx) {
            int dx = x + mx;
            if (dx < 0 || dx >= dst->w) continue;
            std::uint8_t* dp = d + 4 * dx;
            float sa = mask.at(mx, my) * colour.a / (255.0f * 255.0f), da = dp[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            for (int c = 0; c < 3; ++c)
                dp[c] = std::uint8_t(std::lround((sp[c] * sa + dp[c] * da * (1 - sa)) / oa));
            dp[3] = std::uint8_t(std::lround(oa * 255));
        }
    }
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, LogFn log)
    : renderer_(renderer), fontFile_(std::move(fontFile)), log_(std::move(log)) {}

bool TextCache::openFont() {
    if (type_) return true;
    if (fontFailed_) return false;
    fontFailed_ = true;  // tried once: what fails is reported once
    if (fontFile_.empty()) {
        if (log_) log_("text cannot be drawn: no font file given");
        return false;
    }
    // Opened by the game's rules (never a FIFO or device, under a size cap) and judged
    // before the type setter reads it; only the tables and glyphs in use come into memory.
    font_ = MappedFile::open(fontFile_, {.maxBytes = kMaxFontBytes});
    std::optional<std::string> bad = font_.ok() ? fontError(font_.bytes()) : font_.error();
    if (!bad && !(type_ = TypeSetter::open(font_.bytes()))) bad = "its glyphs cannot be read";
    if (bad) {
        if (log_) log_("font " + fontFile_.string() + " cannot be opened: " + *bad);
        return false;
    }
    fontFailed_ = false;
    return true;
}

bool TextCache::has(std::string_view text, int lineHeightPx, SDL_Color rgb) const {
    if (text.empty() || lineHeightPx < 1 || fontFailed_) return true;
    auto it = entries_.find(text);
    return it != entries_.end() && std::any_of(it->second.begin(), it->second.end(), [&](const Sized& s) {
               return s.lineHeight == lineHeightPx && s.rgb == packed(rgb);
           });
}

SDL_Texture* TextCache::get(std::string_view text, int lineHeightPx, SDL_Color rgb) {
    if (text.empty() || lineHeightPx < 1 || !openFont()) return nullptr;
    auto it = entries_.find(text);
    if (it != entries_.end())
        for (const Sized& s : it->second)
            if (s.lineHeight == lineHeightPx && s.rgb == packed(rgb)) return s.texture.get();

    SdlPtr<SDL_Surface> surface = render(text, lineHeightPx, rgb);
    SdlPtr<SDL_Texture> texture(surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);

    if (count_ >= kMaxEntries) clear();
    it = entries_.find(text);
    if (it == entries_.end()) it = entries_.emplace(std::string(text), std::vector<Sized>{}).first;
    it->second.push_back({lineHeightPx, packed(rgb), std::move(texture)});
    ++count_;
    return it->second.back().texture.get();
}

SdlPtr<SDL_Surface> TextCache::render(std::string_view text, int lineHeightPx, SDL_Color rgb) {
    const int outlinePx = std::max(1, lineHeightPx / 14);
    const bool outlined = !isDark(rgb);
    const SDL_Color ink = outlined ? kInk : SDL_Color{rgb.r, rgb.g, rgb.b, 255};

    // Every line keeps the outline's room round it, drawn or not.
    std::vector<CoverageMask> lines;
    int width = 0;
    for (std::string_view part : splitLines(text)) {
        lines.push_back(type_->line(part, lineHeightPx, outlinePx));
        width = std::max(width, lines.back().w);
    }
    if (width == 0) return nullptr;

    int height = int(lines.size()) * lineHeightPx + 2 * outlinePx;
    SdlPtr<SDL_Surface> out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    // Clear pixels carry the colour of the edge next to them, so a filtered edge fades out
    // in that colour and never towards black.
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, ink.r, ink.g, ink.b, 0));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CoverageMask& line = lines[i];
        int x = (width - line.w) / 2, y = int(i) * lineHeightPx;
        if (outlined) composeOver(out.get(), grown(line, outlinePx), ink, x, y);
        composeOver(out.get(), line, SDL_Color{rgb.r, rgb.g, rgb.b, 255}, x, y);
    }
    return out;
}

void TextCache::clear() {
    entries_.clear();
    count_ = 0;
}

}  // namespace eng::sdl
