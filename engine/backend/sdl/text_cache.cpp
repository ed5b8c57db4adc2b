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
constexpr int kReferencePoints = 100;

bool isDark(SDL_Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b < 110; }

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    lines.push_back(text.substr(start));
    return lines;
}

// `src` over `dst` at (x, y), both RGBA32 with straight alpha. SDL's own blit onto a
// transparent surface leaves colour premultiplied under a straight alpha, which darkens
// every soft edge; this keeps each pixel's colour its own.
void composeOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        const auto* s = static_cast<const std::uint8_t*>(src->pixels) + sy * src->pitch;
        auto* d = static_cast<std::uint8_t*>(dst->pixels) + dy * dst->pitch;
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            const std::uint8_t* sp = s + 4 * sx;
            std::uint8_t* dp = d + 4 * dx;
            float sa = sp[3] / 255.0f, da = dp[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            for (int c = 0; c < 3; ++c)
                dp[c] = std::uint8_t(std::lround((sp[c] * sa + dp[c] * da * (1 - sa)) / oa));
            dp[3] = std::uint8_t(std::lround(oa * 255));
        }
    }
}

SdlPtr<SDL_Surface> asRgba(SDL_Surface* surface) {
    SdlPtr<SDL_Surface> owned(surface);
    if (!owned) return owned;
    return SdlPtr<SDL_Surface>(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, LogFn log)
    : renderer_(renderer), fontFile_(std::move(fontFile)), log_(std::move(log)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_ && log_) log_(std::string("text cannot be drawn: ") + TTF_GetError());
}

TextCache::~TextCache() {
    entries_.clear();
    if (fill_) TTF_CloseFont(fill_);
    if (outline_) TTF_CloseFont(outline_);
    if (ttfReady_) TTF_Quit();
}

bool TextCache::openFonts() {
    if (fill_ && outline_) return true;
    if (fontFailed_ || !ttfReady_) return false;
    if (fontFile_.empty()) {
        fontFailed_ = true;
        if (log_) log_("text cannot be drawn: no font file given");
        return false;
    }
    // Opened by the game's rules (never a FIFO or device, under a size cap) and judged
    // before the font library parses it; both fonts then read the same mapped bytes, of
    // which only the tables and glyphs in use come into memory.
    font_ = MappedFile::open(fontFile_, {.maxBytes = kMaxFontBytes});
    std::optional<std::string> bad = font_.ok() ? fontError(font_.bytes()) : font_.error();
    if (!bad) {
        auto open = [&] {
            return TTF_OpenFontRW(SDL_RWFromConstMem(font_.bytes().data(), int(font_.bytes().size())), 1, kReferencePoints);
        };
        fill_ = open();
        outline_ = open();
        if (!fill_ || !outline_) bad = TTF_GetError();
    }
    if (bad) {
        fontFailed_ = true;
        if (log_) log_("font " + fontFile_.string() + " cannot be opened: " + *bad);
        return false;
    }
    lineSkipPerPoint_ = float(TTF_FontLineSkip(fill_)) / kReferencePoints;
    return true;
}

bool TextCache::has(std::string_view text, int lineHeightPx, SDL_Color rgb) const {
    if (text.empty() || lineHeightPx < 1 || fontFailed_ || !ttfReady_) return true;
    auto it = entries_.find(text);
    return it != entries_.end() && std::any_of(it->second.begin(), it->second.end(), [&](const Sized& s) {
               return s.lineHeight == lineHeightPx && s.rgb == packed(rgb);
           });
}

SDL_Texture* TextCache::get(std::string_view text, int lineHeightPx, SDL_Color rgb) {
    if (text.empty() || lineHeightPx < 1 || !openFonts()) return nullptr;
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
    int points = std::max(1, int(std::lround(lineHeightPx / lineSkipPerPoint_)));
    int outlinePx = std::max(1, lineHeightPx / 14);
    TTF_SetFontSize(fill_, points);
    TTF_SetFontSize(outline_, points);
    TTF_SetFontOutline(outline_, outlinePx);
    const bool outlined = !isDark(rgb);
    const SDL_Color ink = outlined ? kInk : SDL_Color{rgb.r, rgb.g, rgb.b, 255};

    struct Line {
        SdlPtr<SDL_Surface> outline, fill;
    };
    std::vector<Line> lines;
    int width = 0;
    for (std::string_view part : splitLines(text)) {
        Line line;
        if (!part.empty()) {
            std::string s(part);
            line.outline = asRgba(TTF_RenderUTF8_Blended(outline_, s.c_str(), ink));
            line.fill = asRgba(TTF_RenderUTF8_Blended(fill_, s.c_str(), SDL_Color{rgb.r, rgb.g, rgb.b, 255}));
            if (line.outline) width = std::max(width, line.outline->w);
        }
        lines.push_back(std::move(line));
    }
    if (width == 0) return nullptr;

    int height = int(lines.size()) * lineHeightPx + 2 * outlinePx;
    SdlPtr<SDL_Surface> out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    // Clear pixels carry the colour of the edge next to them, so a filtered edge fades out
    // in that colour and never towards black.
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, ink.r, ink.g, ink.b, 0));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (!line.outline || !line.fill) continue;
        int x = (width - line.outline->w) / 2, y = int(i) * lineHeightPx;
        if (outlined) composeOver(out.get(), line.outline.get(), x, y);
        composeOver(out.get(), line.fill.get(), x + outlinePx, y + outlinePx);
    }
    return out;
}

void TextCache::clear() {
    entries_.clear();
    count_ = 0;
}

}  // namespace eng::sdl
