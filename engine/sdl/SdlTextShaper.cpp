/*
 * Turns a byte range of a label into runs with ready glyph surfaces, and gives line breaking the
 * widths it sums. Shape decodes the text, splits it by bidi level, face and colour, puts the runs
 * in visual order and renders each in white; Draw later blends those surfaces in the run's colour,
 * so it must get the same weight and pixel size as Shape did. WidthOf skips bidi and measures a
 * piece by face alone, through a cache. Rendering and measuring both go through Prepare, because
 * the fonts carry direction and script over from one call to the next.
 */
#include "engine/sdl/SdlTextShaper.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/Utf8.h"

namespace {

// The word-width cache is cleared when it grows past this; chat and names keep adding words.
constexpr size_t WidthCacheLimit = 20000;

// Channels are clamped and rounded, so 0.5 gives 128. The colour's own alpha is dropped: glyph
// coverage supplies the alpha when a run is blended.
SDL_Color ToSdl(Color color) {
    const auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {channel(color.r), channel(color.g), channel(color.b), 255};
}

// One pixel of BlendOnto: source alpha `sa` in colour `rgb` over `d`.
inline Uint32 BlendPixel(Uint32 sa, Uint32 rgb, Uint32 d) {
    // This exit also keeps the division in mix sound: past it sa is at least 1, so oa cannot be
    // zero.
    if (sa == 0) return d;
    const Uint32 s = (sa << 24) | rgb;
    const Uint32 da = d >> 24;
    if (sa == 255 || da == 0) return s;
    // Half coverage over a half-opaque pixel, 128 on 128, gives 128 + 63 = 191. A channel of 255
    // over 0 then becomes 255 * 128 / 191 = 170, weighted by how much each layer shows.
    const Uint32 oa = sa + da * (255 - sa) / 255;
    const auto mix = [&](int shift) {
        const Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        return ((sc * sa + dc * da * (255 - sa) / 255) / oa) << shift;
    };
    return (oa << 24) | mix(16) | mix(8) | mix(0);
}

// Source over destination, straight (not premultiplied) alpha, both ARGB8888; the source's
// colour is replaced by `rgb` (its pixels are white glyphs with their coverage in alpha). SDL's
// own blend would darken the edges of glyphs drawn onto a transparent label.
void BlendOnto(const SDL_Surface* source, Uint32 rgb, SDL_Surface* target, int left, int top) {
    // Clips to the target, since a label cut at its maximum side still gets whole runs. With left
    // = -3, x0 is 0 and the first source column read is 3. A run wholly outside leaves an empty
    // range.
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + source->w, target->w), y1 = std::min(top + source->h, target->h);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(static_cast<int>(rgb));
#endif
    for (int y = y0; y < y1; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                                         (y - top) * source->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        int x = x0;
#if defined(__SSE2__)
        // Four pixels at a time where each is clear (the target stays), opaque or lands on a
        // clear pixel (the source's replaces it): most of a run drawn onto a new label.
        for (; x + 4 <= x1; x += 4) {
            const __m128i sa = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (x - left))), 24);
            const __m128i clear = _mm_cmpeq_epi32(sa, zero);
            if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
            const __m128i replaced = _mm_or_si128(_mm_cmpeq_epi32(sa, _mm_set1_epi32(255)),
                                                  _mm_cmpeq_epi32(_mm_srli_epi32(d, 24), zero));
            // One partly covered pixel over ink sends all four through the scalar blend; letter
            // edges and overlapping outline copies end up here.
            if (_mm_movemask_epi8(_mm_or_si128(clear, replaced)) != 0xFFFF) {
                for (int i = x; i < x + 4; ++i) out[i] = BlendPixel(in[i - left] >> 24, rgb, out[i]);
                continue;
            }
            const __m128i s = _mm_or_si128(_mm_slli_epi32(sa, 24), colour);
            // Clear lanes write back the target's own pixel, the others the coloured source.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, s)));
        }
#endif
        // Finishes the last one to three columns, or the whole row without SSE2.
        for (; x < x1; ++x) out[x] = BlendPixel(in[x - left] >> 24, rgb, out[x]);
    }
}

// The top byte stays zero, which lets the blend OR the coverage into it.
Uint32 RgbOf(Color color) {
    const SDL_Color c = ToSdl(color);
    return static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 | c.b;
}

}  // namespace

// The first block also holds Persian digits and Arabic punctuation, so a run of digits alone
// counts as Arabic script too.
bool IsArabicScript(char32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
           (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

// Only a reference is kept, so the fonts must outlive the shaper.
SdlTextShaper::SdlTextShaper(SdlFonts& textFonts) : fonts(textFonts) {}

// Call this right before measuring or rendering; a font left over from another run may still have
// the wrong direction. Reading ascent or line skip does not need it.
TTF_Font* SdlTextShaper::Prepare(FontFace face, bool rightToLeft, bool arabicScript, bool bold, int pixelSize) {
    TTF_Font* font = fonts.Get(face, bold, pixelSize);
    if (!font) return nullptr;
    // Direction and script are state of the font object, shared by every label of this size.
    TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, arabicScript ? "Arab" : "Zyyy");
    return font;
}

// A missing font, empty text or a failed measurement counts as zero width, so callers can add the
// result unchecked.
int SdlTextShaper::RunWidth(const ShapedRun& run, bool bold, int pixelSize) {
    TTF_Font* font = Prepare(run.face, run.rightToLeft, run.arabicScript, bold, pixelSize);
    int width = 0, height = 0;
    if (!font || run.text.empty() || TTF_SizeUTF8(font, run.text.c_str(), &width, &height) != 0) return 0;
    return width;
}

ShapedLine SdlTextShaper::Shape(const RichText& rich, size_t begin, size_t end, Color base, bool rightToLeft,
                                bool bold, int pixelSize) {
    ShapedLine line;
    const std::string_view text = std::string_view(rich.text).substr(begin, end - begin);
    std::vector<size_t> offsets;
    std::u32string chars = utf8::DecodeWithOffsets(text, offsets);
    if (chars.empty()) return line;
    const auto length = static_cast<FriBidiStrIndex>(chars.size());

    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    const auto* fribidiChars = reinterpret_cast<const FriBidiChar*>(chars.data());
    fribidi_get_bidi_types(fribidiChars, length, types.data());
    fribidi_get_bracket_types(fribidiChars, length, types.data(), brackets.data());
    FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    const FriBidiLevel paragraphLevel = rightToLeft ? 1 : 0;
    // Zero means failure; the line then falls back to one level throughout and still draws.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), paragraphLevel);
    // Trailing white space takes the paragraph's level, so it stays at the line's far end.
    for (size_t i = chars.size(); i-- > 0 && FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types[i]);) levels[i] = paragraphLevel;

    // Logical runs of one level, face and colour.
    struct LogicalRun {
        // The end is exclusive, so the last run reads offsets[chars.size()]: the decoder must
        // supply one offset past the last character.
        size_t from, to;  // code point indexes
        FriBidiLevel level;
        FontFace face;
        Color color;
    };
    std::vector<LogicalRun> runs;
    for (size_t i = 0; i < chars.size(); ++i) {
        const FontFace* previous = runs.empty() ? nullptr : &runs.back().face;
        const FontFace face = fonts.FaceFor(chars[i], previous);
        // Colours are looked up by byte position in the whole rich text, hence the added begin.
        const Color color = ColorAt(rich, begin + offsets[i], base);
        if (!runs.empty() && runs.back().level == levels[i] && runs.back().face == face && runs.back().color == color) {
            runs.back().to = i + 1;
        } else {
            runs.push_back({i, i + 1, levels[i], face, color});
        }
    }

    // Rule L2 on whole runs: from the highest level down to the lowest odd one, reverse every
    // stretch of runs at that level or above.
    int highest = 0, lowestOdd = 1000;
    for (const auto& run : runs) {
        highest = std::max<int>(highest, run.level);
        // Without an odd level, lowestOdd stays at 1000 and the reordering loop never runs.
        if (run.level % 2 == 1) lowestOdd = std::min<int>(lowestOdd, run.level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            // Runs A1 B2 C2 D1 (the digit is the level) become A C B D at level 2, then D B C A at
            // level 1: the line reads from the right while B still precedes C. Letters inside a
            // run are left to the shaping.
            std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
            i = j;
        }
    }

    for (const auto& run : runs) {
        ShapedRun shaped;
        shaped.text = std::string(text.substr(offsets[run.from], offsets[run.to] - offsets[run.from]));
        shaped.face = run.face;
        shaped.rightToLeft = run.level % 2 == 1;
        shaped.arabicScript = std::any_of(chars.begin() + static_cast<long>(run.from),
                                          chars.begin() + static_cast<long>(run.to), IsArabicScript);
        shaped.color = run.color;
        shaped.glyphs = RenderRun(shaped, bold, pixelSize);
        // The surface's width is preferred so that neighbouring runs meet where their pictures
        // end. A run without a picture still takes up its measured advance.
        shaped.width = shaped.glyphs ? shaped.glyphs->w : RunWidth(shaped, bold, pixelSize);
        line.width += shaped.width;
        line.runs.push_back(std::move(shaped));
    }
    return line;
}

int SdlTextShaper::WidthOf(std::string_view piece, bool bold, int pixelSize) {
    std::string key;
    key.reserve(piece.size() + 8);
    // Weight and size lead the key, as in "b24:word"; the colon keeps the size apart from a piece
    // that starts with digits.
    key += bold ? 'b' : 'r';
    key += std::to_string(pixelSize);
    key += ':';
    key += piece;
    if (auto found = widthCache.find(key); found != widthCache.end()) return found->second;

    // A word is measured as runs of one face, each in the direction its script reads.
    int width = 0;
    ShapedRun run;
    bool open = false;
    for (size_t pos = 0; pos < piece.size();) {
        const size_t start = pos;
        const char32_t cp = utf8::Next(piece, pos);
        const FontFace face = fonts.FaceFor(cp, open ? &run.face : nullptr);
        if (open && face != run.face) {
            width += RunWidth(run, bold, pixelSize);
            run = ShapedRun{};
        }
        run.face = face;
        run.text.append(piece.substr(start, pos - start));
        run.arabicScript = run.arabicScript || IsArabicScript(cp);
        // One Arabic character turns the whole run right to left, even if it comes last. No bidi
        // levels are worked out here.
        run.rightToLeft = run.arabicScript;
        open = true;
    }
    if (open) width += RunWidth(run, bold, pixelSize);

    // Checked before inserting, so the cache never holds more than the limit.
    if (widthCache.size() >= WidthCacheLimit) widthCache.clear();
    widthCache.emplace(std::move(key), width);
    return width;
}

LineMetrics SdlTextShaper::Metrics(bool bold, int pixelSize) {
    LineMetrics metrics;
    int descent = 0;
    // Both faces count whatever the text uses, so line height does not change with the script.
    // Ascents 20 and 18, descents -5 and -7 and skips 26 and 24 give ascent 20 and height max(26,
    // 20 + 7) = 27.
    for (FontFace face : {FontFace::Arabic, FontFace::Latin}) {
        TTF_Font* font = fonts.Get(face, bold, pixelSize);
        if (!font) continue;
        metrics.ascent = std::max(metrics.ascent, TTF_FontAscent(font));
        descent = std::max(descent, -TTF_FontDescent(font));
        metrics.height = std::max(metrics.height, TTF_FontLineSkip(font));
    }
    metrics.height = std::max(metrics.height, metrics.ascent + descent);
    return metrics;
}

std::shared_ptr<SDL_Surface> SdlTextShaper::RenderRun(const ShapedRun& run, bool bold, int pixelSize) {
    TTF_Font* font = Prepare(run.face, run.rightToLeft, run.arabicScript, bold, pixelSize);
    if (!font || run.text.empty()) return nullptr;
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn) return nullptr;
    // Ownership is taken before the format check, so the early return frees the surface too.
    // Copies of a run share it.
    std::shared_ptr<SDL_Surface> glyphs(drawn, SDL_FreeSurface);
    if (drawn->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    return glyphs;
}

void SdlTextShaper::Draw(SDL_Surface* target, const ShapedLine& line, int x, int baseline, bool bold, int pixelSize) {
    for (const auto& run : line.runs) {
        if (run.glyphs) {
            // Each face hangs from the baseline by its own ascent: at baseline 30, ascents 20 and
            // 18 put the surfaces' tops at 10 and 12.
            if (TTF_Font* font = fonts.Get(run.face, bold, pixelSize))
                BlendOnto(run.glyphs.get(), RgbOf(run.color), target, x, baseline - TTF_FontAscent(font));
        }
        // Advances for runs without glyphs as well, or later runs would slide left over the gap.
        x += run.width;
    }
}
