#include "engine/sdl/SpanImage.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PEMTAR_SPAN_AVX2 1
#endif

namespace {

// Runs are short in lettering: a run costs more to start than a few pixels cost to blend. A
// blended run goes on over clear gaps shorter than this, and takes in opaque runs shorter than
// the other (a clear pixel blended leaves the target as it was, an opaque one replaces it, as
// a skip and a copy would).
constexpr int MinSkippedGap = 16;
constexpr int MinCopiedRun = 16;
// How many rows ahead of the one drawn the target is fetched.
constexpr int PrefetchRows = 2;

Uint32 Premultiplied(Uint32 pixel) {
    const Uint32 alpha = pixel >> 24;
    if (alpha == 255) return pixel;
    const auto scaled = [&](int shift) { return ((((pixel >> shift) & 0xFF) * alpha + 127) / 255) << shift; };
    return (alpha << 24) | scaled(16) | scaled(8) | scaled(0);
}

// Premultiplied() of `count` pixels. Four at a time, each channel's c * a + 127 divided by 255
// as (t + 1 + (t >> 8)) >> 8, which is exact for every t below 65535.
inline void PremultiplyRun(const Uint32* in, Uint32* out, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i rounding = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i alpha32 = _mm_srli_epi32(p, 24);
        const __m128i alpha16 = _mm_packs_epi32(alpha32, alpha32);
        const __m128i pairs = _mm_unpacklo_epi16(alpha16, alpha16);
        const auto scaled = [&](__m128i channels, __m128i alpha) {
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, alpha), rounding);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
        };
        const __m128i low = scaled(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi32(pairs, pairs));
        const __m128i high = scaled(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi32(pairs, pairs));
        const __m128i colours = _mm_andnot_si128(alphaMask, _mm_packus_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(colours, _mm_and_si128(p, alphaMask)));
    }
#endif
    for (; i < count; ++i) out[i] = Premultiplied(in[i]);
}

// The first column from x on (up to end) whose pixel is not clear.
inline int SkipClear(const Uint32* row, int x, int end) {
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= end; x += 4) {
        const __m128i alpha = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) != 0xFFFF) break;
    }
#endif
    while (x < end && (row[x] >> 24) == 0) ++x;
    return x;
}

// Premultiplied source over destination, d = s + d * (255 - sa) / 255 on every channel, two
// channels at a time. Premultiplied channels never pass their alpha, so nothing overflows.
inline Uint32 Over(Uint32 s, Uint32 d) {
    const Uint32 keep = 255 - (s >> 24);
    Uint32 redBlue = (d & 0x00FF00FFu) * keep + 0x00800080u;
    Uint32 alphaGreen = ((d >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
    redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return s + (redBlue | alphaGreen);
}

inline void BlendRun(const Uint32* in, Uint32* out, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i half = _mm_set1_epi16(128);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        // 255 - alpha of each pixel, spread over its four 16-bit channels.
        const __m128i keep32 = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
        const __m128i keep16 = _mm_packs_epi32(keep32, keep32);  // k0 k1 k2 k3 k0 k1 k2 k3
        const __m128i pairs = _mm_unpacklo_epi16(keep16, keep16);  // k0 k0 k1 k1 k2 k2 k3 k3
        const __m128i keepLow = _mm_unpacklo_epi32(pairs, pairs), keepHigh = _mm_unpackhi_epi32(pairs, pairs);
        const auto scale = [&](__m128i channels, __m128i keep) {
            const __m128i rounded = _mm_add_epi16(_mm_mullo_epi16(channels, keep), half);
            return _mm_srli_epi16(_mm_add_epi16(rounded, _mm_srli_epi16(rounded, 8)), 8);
        };
        const __m128i low = scale(_mm_unpacklo_epi8(d, zero), keepLow);
        const __m128i high = scale(_mm_unpackhi_epi8(d, zero), keepHigh);
        const __m128i blended = _mm_adds_epu8(_mm_packus_epi16(low, high), s);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blended);
    }
#endif
    for (; i < count; ++i) out[i] = Over(in[i], out[i]);
}

// Opaque pixels copied in place, in 16-byte steps: runs are short, and a call to memcpy
// for each costs more than the copy.
inline void CopyRun(const Uint32* in, Uint32* out, int count) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
#endif
    for (; i < count; ++i) out[i] = in[i];
}

#if defined(PEMTAR_SPAN_AVX2)
// The same blend and copy eight pixels at a time, on processors that have AVX2; the rest of a
// run goes to the ones above. Every step works within 128-bit lanes, as the SSE2 one does.
__attribute__((target("avx2"))) inline __m256i ScaledWide(__m256i channels, __m256i keep) {
    const __m256i rounded = _mm256_add_epi16(_mm256_mullo_epi16(channels, keep), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(rounded, _mm256_srli_epi16(rounded, 8)), 8);
}

__attribute__((target("avx2"))) void BlendRunWide(const Uint32* in, Uint32* out, int count) {
    int i = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        const __m256i keep32 = _mm256_sub_epi32(full, _mm256_srli_epi32(s, 24));
        const __m256i keep16 = _mm256_packs_epi32(keep32, keep32);
        const __m256i pairs = _mm256_unpacklo_epi16(keep16, keep16);
        const __m256i keepLow = _mm256_unpacklo_epi32(pairs, pairs), keepHigh = _mm256_unpackhi_epi32(pairs, pairs);
        const __m256i low = ScaledWide(_mm256_unpacklo_epi8(d, zero), keepLow);
        const __m256i high = ScaledWide(_mm256_unpackhi_epi8(d, zero), keepHigh);
        const __m256i blended = _mm256_adds_epu8(_mm256_packus_epi16(low, high), s);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), blended);
    }
    BlendRun(in + i, out + i, count - i);
}

__attribute__((target("avx2"))) void CopyRunWide(const Uint32* in, Uint32* out, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)));
    CopyRun(in + i, out + i, count - i);
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
void BlendRunWide(const Uint32* in, Uint32* out, int count) { BlendRun(in, out, count); }
void CopyRunWide(const Uint32* in, Uint32* out, int count) { CopyRun(in, out, count); }
bool HasAvx2() { return false; }
#endif

}  // namespace

std::shared_ptr<const SpanImage> SpanImage::From(SDL_Surface* argb) {
    if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888 || argb->w <= 0 || argb->h <= 0) return nullptr;
    if (SDL_LockSurface(argb) != 0) return nullptr;
    auto image = std::make_shared<SpanImage>();
    image->width = argb->w;
    image->height = argb->h;
    image->rowRuns.reserve(static_cast<size_t>(argb->h) + 1);
    std::vector<Uint32>& kept = image->pixels;
    const Uint32* row = nullptr;
    // The blended run being gathered, columns [blendStart, blendEnd); none while blendEnd is 0.
    int blendStart = 0, blendEnd = 0;
    const auto keep = [&](int from, int to, bool opaque) {
        const size_t at = kept.size();
        image->runs.push_back({at, from, to - from, opaque});
        kept.resize(at + static_cast<size_t>(to - from));
        Uint32* into = kept.data() + at;
        if (opaque) {
            std::copy(row + from, row + to, into);
        } else {
            PremultiplyRun(row + from, into, to - from);
        }
    };
    const auto closeBlend = [&] {
        if (blendEnd > 0) keep(blendStart, blendEnd, false);
        blendEnd = 0;
    };
    for (int y = 0; y < argb->h; ++y) {
        image->rowRuns.push_back(image->runs.size());
        row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w;) {
            x = SkipClear(row, x, argb->w);
            if (x == argb->w) break;
            const bool opaque = (row[x] >> 24) == 255;
            const int start = x;
            while (x < argb->w && (row[x] >> 24) != 0 && ((row[x] >> 24) == 255) == opaque) ++x;
            if (opaque && x - start >= MinCopiedRun) {
                closeBlend();
                keep(start, x, true);
            } else if (blendEnd > 0 && start - blendEnd < MinSkippedGap) {
                blendEnd = x;
            } else {
                closeBlend();
                blendStart = start;
                blendEnd = x;
            }
        }
        closeBlend();
    }
    image->rowRuns.push_back(image->runs.size());
    SDL_UnlockSurface(argb);
    return image;
}

bool SpanImage::CanDrawOnto(const SDL_Surface* target) {
    return target && (target->format->format == SDL_PIXELFORMAT_ARGB8888 || target->format->format == SDL_PIXELFORMAT_RGB888);
}

bool SpanImage::Place(const SDL_Surface* target, int x, int y, const SDL_Rect* source, const SDL_Rect* clip,
                      Placement& placement) const {
    if (!CanDrawOnto(target)) return false;
    SDL_Rect part{0, 0, width, height};
    if (source) {
        SDL_Rect inside{};
        if (!SDL_IntersectRect(source, &part, &inside)) return false;
        // A source rect cut at the picture's edge moves what is left as the renderer would.
        x += inside.x - source->x;
        y += inside.y - source->y;
        part = inside;
    }
    SDL_Rect area{0, 0, target->w, target->h};
    if (clip) {
        SDL_Rect inside{};
        if (!SDL_IntersectRect(clip, &area, &inside)) return false;
        area = inside;
    }
    const SDL_Rect placed{x, y, part.w, part.h};
    if (!SDL_IntersectRect(&placed, &area, &placement.drawn)) return false;
    placement.firstRow = part.y + placement.drawn.y - y;
    placement.first = part.x + placement.drawn.x - x;
    placement.last = placement.first + placement.drawn.w;
    return true;
}

void SpanImage::DrawOnto(SDL_Surface* target, int x, int y, const SDL_Rect* source, const SDL_Rect* clip) const {
    Placement placement;
    if (!Place(target, x, y, source, clip, placement)) return;
    if (SDL_LockSurface(target) != 0) return;
    const SDL_Rect& drawn = placement.drawn;
    const int first = placement.first, last = placement.last;
    const int pitchPixels = target->pitch / static_cast<int>(sizeof(Uint32));
    const bool wide = HasAvx2();
    for (int row = 0; row < drawn.h; ++row) {
        const int pictureRow = placement.firstRow + row;
        // A row of the target starts a new page, which the processor does not fetch ahead on
        // its own: ask for the whole of a later row while this one is drawn.
        if (row + PrefetchRows < drawn.h) {
            const auto* ahead = reinterpret_cast<const char*>(static_cast<const Uint32*>(target->pixels) +
                                                              static_cast<ptrdiff_t>(drawn.y + row + PrefetchRows) * pitchPixels +
                                                              drawn.x);
            const ptrdiff_t bytes = static_cast<ptrdiff_t>(drawn.w) * 4;
            for (ptrdiff_t at = 0; at < bytes; at += 64) __builtin_prefetch(ahead + at, 1);
            __builtin_prefetch(ahead + bytes - 1, 1);
        }
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + (drawn.y + row) * target->pitch) +
                    drawn.x;
        const size_t end = rowRuns[static_cast<size_t>(pictureRow) + 1];
        // Opaque runs first: their stores bring the row into the cache without waiting for it,
        // and the blends after them, which must read it, mostly find it there.
        for (const bool opaque : {true, false}) {
            for (size_t i = rowRuns[static_cast<size_t>(pictureRow)]; i < end; ++i) {
                const Run& run = runs[i];
                if (run.opaque != opaque) continue;
                const int from = std::max(run.start, first), to = std::min(run.start + run.length, last);
                if (from >= to) continue;
                Uint32* at = out + (from - first);
                const Uint32* in = pixels.data() + run.first + static_cast<size_t>(from - run.start);
                if (opaque) {
                    wide ? CopyRunWide(in, at, to - from) : CopyRun(in, at, to - from);
                } else {
                    wide ? BlendRunWide(in, at, to - from) : BlendRun(in, at, to - from);
                }
            }
        }
    }
    SDL_UnlockSurface(target);
}

bool SpanImage::Sector::Keeps(int column, int row) const {
    const float u = (static_cast<float>(column) + 0.5f - centreX) * unitX;
    const float v = (static_cast<float>(row) + 0.5f - centreY) * unitY;
    const bool pastFrom = fromX * v - fromY * u >= 0, beforeTo = u * toY - v * toX >= 0;
    return wide ? pastFrom || beforeTo : pastFrom && beforeTo;
}

void SpanImage::DrawTintedOnto(SDL_Surface* target, int x, int y, const SDL_Rect* source, const SDL_Rect* clip,
                               SDL_Color tint, const Sector* sector) const {
    if (tint.a == 0) return;
    if (!sector && tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) {
        DrawOnto(target, x, y, source, clip);
        return;
    }
    Placement placement;
    if (!Place(target, x, y, source, clip, placement)) return;
    if (SDL_LockSurface(target) != 0) return;
    // A premultiplied channel times its tint and the tint's alpha; the alpha times the tint's alpha.
    const auto weight = [&](Uint8 channel) { return (static_cast<Uint32>(channel) * tint.a + 127) / 255; };
    const Uint32 red = weight(tint.r), green = weight(tint.g), blue = weight(tint.b), alpha = tint.a;
    const auto scaled = [](Uint32 value, Uint32 by) { return (value * by + 127) / 255; };
    const SDL_Rect& drawn = placement.drawn;
    for (int row = 0; row < drawn.h; ++row) {
        const int pictureRow = placement.firstRow + row;
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + (drawn.y + row) * target->pitch) +
                    drawn.x;
        for (size_t i = rowRuns[static_cast<size_t>(pictureRow)]; i < rowRuns[static_cast<size_t>(pictureRow) + 1]; ++i) {
            const Run& run = runs[i];
            const int from = std::max(run.start, placement.first), to = std::min(run.start + run.length, placement.last);
            const Uint32* in = pixels.data() + run.first;
            for (int column = from; column < to; ++column) {
                const int targetColumn = drawn.x + column - placement.first;
                if (sector && !sector->Keeps(targetColumn, drawn.y + row)) continue;
                const Uint32 pixel = in[column - run.start];
                if (pixel == 0) continue;  // a clear gap inside a blended run
                // Each channel stays within the alpha (the weights do not pass the tint's alpha),
                // so the blend cannot overflow.
                const Uint32 tinted = (scaled(pixel >> 24, alpha) << 24) | (scaled((pixel >> 16) & 0xFF, red) << 16) |
                                      (scaled((pixel >> 8) & 0xFF, green) << 8) | scaled(pixel & 0xFF, blue);
                Uint32& at = out[column - placement.first];
                at = Over(tinted, at);
            }
        }
    }
    SDL_UnlockSurface(target);
}
