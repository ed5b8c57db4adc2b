#include "engine/backend/sdl/turned_copies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>

// With SSE2 (every x86-64) a texel pair is weighed in one register; elsewhere (ARM) each
// channel on its own. A build without NDEBUG (the sanitizer suite's) takes the portable
// path, so the tests hold both to SDL's pixels.
#if defined(__SSE2__) && defined(NDEBUG)
#define CARSERVICE_TURN_SSE2 1
#include <emmintrin.h>
#endif

namespace eng::sdl {
namespace {

// Clockwise on the screen (y down), in radians.
void sinCos(double angle, double& s, double& c) {
    const double rad = angle * std::numbers::pi / 180.0;
    s = std::sin(rad);
    c = std::cos(rad);
}

// The x in [0, n) for which lo <= a + x * d < hi, as [first, last); empty if first >= last.
void span(int64_t a, int64_t d, int64_t lo, int64_t hi, int n, int& first, int& last) {
    auto floorDiv = [](int64_t p, int64_t q) { return p / q - ((p % q != 0) && ((p < 0) != (q < 0))); };
    auto ceilDiv = [&](int64_t p, int64_t q) { return -floorDiv(-p, q); };
    int64_t from = 0, to = n;
    if (d == 0) {
        if (a < lo || a >= hi) to = 0;
    } else if (d > 0) {
        from = std::max<int64_t>(from, ceilDiv(lo - a, d));
        to = std::min<int64_t>(to, floorDiv(hi - 1 - a, d) + 1);
    } else {
        from = std::max<int64_t>(from, ceilDiv(a - hi + 1, -d));
        to = std::min<int64_t>(to, floorDiv(a - lo, -d) + 1);
    }
    first = int(std::max<int64_t>(first, from));
    last = int(std::min<int64_t>(last, to));
}

// The texels p[0], p[1] and the two under them, weighed by fx across and fy down (16-bit
// fractions), each channel rounded down at each step as SDL's filter rounds; flipped, the
// pair is taken the other way round.
inline Uint32 between(const Uint32* p, int stride, int fx, int fy, bool flip) {
#ifdef CARSERVICE_TURN_SSE2
    // Eight 16-bit lanes. A difference times a 16-bit fraction, shifted down 16, is mulhi
    // by the fraction taken as signed, plus the difference again where that went negative.
    const __m128i zero = _mm_setzero_si128();
    const __m128i row0 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    const __m128i row1 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero);
    __m128i left = _mm_unpacklo_epi64(row0, row1), right = _mm_unpackhi_epi64(row0, row1);
    if (flip) std::swap(left, right);
    auto lerp = [](__m128i a, __m128i b, int f) {
        const __m128i d = _mm_sub_epi16(b, a);
        const __m128i high = _mm_and_si128(d, _mm_set1_epi16(short(f >= 0x8000 ? -1 : 0)));
        return _mm_add_epi16(_mm_add_epi16(a, _mm_mulhi_epi16(d, _mm_set1_epi16(short(Uint16(f))))), high);
    };
    const __m128i across = lerp(left, right, fx);  // the top pair's four channels, then the bottom's
    const __m128i px = lerp(across, _mm_srli_si128(across, 8), fy);
    return Uint32(_mm_cvtsi128_si32(_mm_packus_epi16(px, px)));
#else
    Uint32 p00 = p[0], p01 = p[1], p10 = p[stride], p11 = p[stride + 1];
    if (flip) {
        std::swap(p00, p01);
        std::swap(p10, p11);
    }
    Uint32 px = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int c00 = int(p00 >> shift & 0xff), c01 = int(p01 >> shift & 0xff);
        const int c10 = int(p10 >> shift & 0xff), c11 = int(p11 >> shift & 0xff);
        const int top = c00 + (((c01 - c00) * fx) >> 16), bottom = c10 + (((c11 - c10) * fx) >> 16);
        px |= Uint32(top + (((bottom - top) * fy) >> 16)) << shift;
    }
    return px;
#endif
}

}  // namespace

SDL_Rect TurnedCopies::turnedBox(int w, int h, double angle, SDL_FPoint pivot) {
    double s = 0, c = 0;
    sinCos(angle, s, c);
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (double x : {0.5, double(w) - 0.5})
        for (double y : {0.5, double(h) - 0.5}) {
            const double dx = x - pivot.x, dy = y - pivot.y;
            const double tx = pivot.x + dx * c - dy * s, ty = pivot.y + dx * s + dy * c;
            minX = std::min(minX, tx);
            maxX = std::max(maxX, tx);
            minY = std::min(minY, ty);
            maxY = std::max(maxY, ty);
        }
    const int x0 = int(std::floor(minX)), y0 = int(std::floor(minY));
    return {x0, y0, int(std::ceil(maxX)) - x0, int(std::ceil(maxY)) - y0};
}

bool TurnedCopies::turn(SDL_Texture* art, int w, int h, Kept& kept) {
    void* from = nullptr;
    void* to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(art, nullptr, &from, &fromPitch) != 0) return false;
    if (SDL_LockTexture(kept.texture.get(), nullptr, &to, &toPitch) != 0) {
        SDL_UnlockTexture(art);
        return false;
    }
    double s = 0, c = 0;
    sinCos(kept.angle, s, c);
    // Each pixel of the turned box samples the art where its centre turns back to, between
    // the four texels round it (16.16 fixed point); where those four are not all in the
    // art it stays clear, which the art's transparent border makes a soft edge.
    constexpr double kOne = 65536.0;
    const int cosStep = int(c * kOne), sinStep = int(s * kOne);
    const int du = cosStep, dv = -sinStep;
    const Uint32* src = static_cast<const Uint32*>(from);
    const int srcStride = fromPitch / 4;
    for (int y = 0; y < kept.box.h; ++y) {
        Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to) + size_t(y) * size_t(toPitch));
        const double dx = kept.box.x + 0.5 - kept.pivot.x, dy = kept.box.y + y + 0.5 - kept.pivot.y;
        int u = int((cosStep * dx + sinStep * dy) + kept.pivot.x * kOne - kOne / 2);
        int v = int((-sinStep * dx + cosStep * dy) + kept.pivot.y * kOne - kOne / 2);
        // Only the run of the row whose four texels are all in the art is worked out: flipped,
        // the art's texel pair is mirrored, w - 1 - (u >> 16), so u runs from one texel on.
        int first = 0, last = kept.box.w;
        const int64_t uLo = kept.flipX ? 0x10000 : 0, uHi = kept.flipX ? int64_t(w) << 16 : int64_t(w - 1) << 16;
        span(u, du, uLo, uHi, kept.box.w, first, last);
        span(v, dv, 0, int64_t(h - 1) << 16, kept.box.w, first, last);
        if (last <= first) first = last = 0;
        std::memset(out, 0, size_t(first) * 4);
        std::memset(out + last, 0, size_t(kept.box.w - last) * 4);
        u += first * du;
        v += first * dv;
        for (int x = first; x < last; ++x, u += du, v += dv) {
            // Flipped as SDL flips a turned copy: the texel pair mirrored about the art's middle
            // and taken the other way round, which puts the art's texel x at w - x.
            const int tx = kept.flipX ? w - 1 - (u >> 16) : u >> 16, ty = v >> 16;
            out[x] = between(src + ty * srcStride + tx, srcStride, u & 0xffff, v & 0xffff, kept.flipX);
        }
    }
    SDL_UnlockTexture(kept.texture.get());
    SDL_UnlockTexture(art);
    return true;
}

bool TurnedCopies::draw(SDL_Texture* art, std::string_view name, SDL_Point at, double angle, SDL_FPoint pivot,
                        bool flipX) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    // Each channel a byte of a 32-bit pixel, as SDL's filter reads them.
    if (SDL_QueryTexture(art, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        SDL_PIXELTYPE(format) != SDL_PIXELTYPE_PACKED32 || SDL_PIXELLAYOUT(format) != SDL_PACKEDLAYOUT_8888 || w < 2 ||
        h < 2)
        return false;
    // SDL turns by whole quarters without its filter, texel for texel: as cheap as a copy.
    if (std::fmod(angle, 90.0) == 0) return false;
    Kept& k = kept_;
    const bool same = k.texture && k.name == name && k.artW == w && k.artH == h && k.angle == angle &&
                      k.pivot.x == pivot.x && k.pivot.y == pivot.y && k.flipX == flipX && k.format == format;
    if (!same) {
        const SDL_Rect box = turnedBox(w, h, angle, pivot);
        if (box.w <= 0 || box.h <= 0 || size_t(box.w) * size_t(box.h) * 4 > kMaxBytes) return false;
        if (!k.texture || k.format != format || k.box.w != box.w || k.box.h != box.h) {
            clear();
            k.texture.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, box.w, box.h));
            if (!k.texture) return false;
            k.format = format;
        } else {
            SDL_RenderFlush(renderer_);  // the copy of what it held may still wait to be drawn
        }
        k.box = box;
        k.name = name;
        k.artW = w;
        k.artH = h;
        k.angle = angle;
        k.pivot = pivot;
        k.flipX = flipX;
        if (!turn(art, w, h, k)) {
            clear();
            return false;
        }
    }
    // Blended in as SDL blends its own turned copy: with the art's colour, alpha and mode.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(art, &r, &g, &b);
    SDL_GetTextureAlphaMod(art, &a);
    SDL_GetTextureBlendMode(art, &mode);
    SDL_Texture* turned = k.texture.get();
    SDL_SetTextureColorMod(turned, r, g, b);
    SDL_SetTextureAlphaMod(turned, a);
    SDL_SetTextureBlendMode(turned, mode);
    const SDL_Rect dst{at.x + k.box.x, at.y + k.box.y, k.box.w, k.box.h};
    return SDL_RenderCopy(renderer_, turned, nullptr, &dst) == 0;
}

}  // namespace eng::sdl
