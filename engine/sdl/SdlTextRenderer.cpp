#include "engine/sdl/SdlTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Console.h"
#include "engine/render/RichText.h"

namespace {

// A label not drawn for this many frames loses its texture.
constexpr uint64_t LabelLifetimeFrames = 180;
constexpr uint64_t EvictionInterval = 60;
// Renderers refuse textures past a few thousand pixels a side. A label that long (a pasted
// wall of text without wrapping) keeps the part that fits; lines keep their alignment, so a
// right-aligned line loses its left end.
constexpr int MaxLabelSide = 4096;

// First and last rows of the surface with any ink; (0, 0) for a blank one. Only the clear rows
// above and below the letters and the first and last with ink are read.
std::pair<int, int> InkRows(SDL_Surface* surface) {
    const auto ink = [&](int y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        return std::any_of(row, row + surface->w, [](Uint32 pixel) { return (pixel >> 24) != 0; });
    };
    int first = 0;
    while (first < surface->h && !ink(first)) ++first;
    if (first == surface->h) return {0, 0};
    int last = surface->h - 1;
    while (last > first && !ink(last)) --last;
    return {first, last};
}

void AppendNumber(std::string& out, float value) {
    out += std::to_string(std::lround(value * 16));
    out += '|';
}

// Where the effect's copies of the letters go, in whole pixels at `scale`: one for a shadow, a
// circle of the outline's radius for an outline. The picture depends on these and not on the
// exact size, so they are also what a label is kept by.
std::vector<std::pair<int, int>> EffectCopies(const TextEffect& effect, float scale) {
    std::vector<std::pair<int, int>> copies;
    if (effect.kind == TextEffect::Kind::Shadow) {
        copies.emplace_back(static_cast<int>(std::lround(effect.offset.x * scale)),
                            static_cast<int>(std::lround(effect.offset.y * scale)));
        return copies;
    }
    // Copies around a circle of the outline's radius, closed enough for a few pixels.
    const float radius = std::max(1.0f, effect.size * scale);
    const int steps = radius > 3 ? 16 : 8;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * 3.14159265358979 * i / steps;
        copies.emplace_back(static_cast<int>(std::lround(std::cos(angle) * radius)),
                            static_cast<int>(std::lround(std::sin(angle) * radius)));
    }
    return copies;
}

}  // namespace

SdlTextRenderer::SdlTextRenderer(SdlFonts& fonts, bool keepCopies)
    : shaper(fonts), measurer(shaper), keepEncodedCopies(keepCopies) {}

SdlTextRenderer::~SdlTextRenderer() { Clear(); }

void SdlTextRenderer::Clear() {
    for (auto& [name, label] : labels) DestroySdlImage(label.image);
    labels.clear();
}

int SdlTextRenderer::EffectMargin(const DrawText& text, float scale) {
    return static_cast<int>(std::ceil(text.effect.Reach() * scale));
}

SDL_Surface* SdlTextRenderer::RenderLabel(const DrawText& text, float scale, Color base) {
    const TextStyle& style = text.style;
    const RichText rich = ParseRichText(text.text, style.richText, style.persianDigits);
    const float wrapWidth = text.wrap ? text.rect.width : 0;
    // Lines break at the canvas size, so the layout is the one the UI measured.
    const TextMetrics layout = measurer.Measure(text.text, style, wrapWidth);

    const int pixelSize = PixelSizeOf(style.fontSize * scale);
    const LineMetrics metrics = shaper.Metrics(style.bold, pixelSize);
    const int lineHeight = std::max(1, static_cast<int>(std::lround(metrics.height * style.lineSpacing)));

    std::vector<ShapedLine> lines;
    lines.reserve(layout.lines.size());
    int width = 1;
    for (const auto& span : layout.lines) {
        lines.push_back(shaper.Shape(rich, span.begin, span.end, base, style.rightToLeft, style.bold, pixelSize));
        width = std::max(width, lines.back().width);
    }
    // The effect's reach on every side, so a shadow or outline is not cut at the box.
    const int margin = EffectMargin(text, scale);
    width = std::min(width + 2 * margin, MaxLabelSide);
    const int height = std::clamp(lineHeight * static_cast<int>(lines.size()) + 2 * margin, 1, MaxLabelSide);
    auto drawLines = [&](SDL_Surface* target, const std::vector<ShapedLine>& shaped, int dx, int dy) {
        for (size_t i = 0; i < shaped.size(); ++i) {
            int x = margin;
            const int inner = width - 2 * margin;
            if (text.hAlign == TextHAlign::Right) x += inner - shaped[i].width;
            if (text.hAlign == TextHAlign::Center) x += (inner - shaped[i].width) / 2;
            const int baseline =
                margin + static_cast<int>(i) * lineHeight + (lineHeight - metrics.height) / 2 + metrics.ascent;
            shaper.Draw(target, shaped[i], x + dx, baseline + dy, style.bold, pixelSize);
        }
    };
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr, 0);
    if (!text.effect.Empty()) DrawEffect(surface, text, scale, lines, drawLines);
    SDL_LockSurface(surface);
    drawLines(surface, lines, 0, 0);
    SDL_UnlockSurface(surface);
    return surface;
}

void SdlTextRenderer::DrawEffect(SDL_Surface* surface, const DrawText& text, float scale,
                                 const std::vector<ShapedLine>& lines,
                                 const std::function<void(SDL_Surface*, const std::vector<ShapedLine>&, int, int)>& drawLines) {
    // The letters once more in the effect's colour (markup colours too), laid down first.
    std::vector<ShapedLine> shadowLines = lines;
    for (auto& line : shadowLines) {
        for (auto& run : line.runs) run.color = text.effect.color.WithAlpha(1);
    }
    SDL_Surface* layer = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!layer) return;
    SDL_FillRect(layer, nullptr, 0);
    SDL_LockSurface(layer);
    for (const auto& [dx, dy] : EffectCopies(text.effect, scale)) drawLines(layer, shadowLines, dx, dy);
    // The effect's own alpha, applied once over the whole layer so overlapping copies do not add up.
    const auto alpha = static_cast<Uint32>(std::clamp(text.effect.color.a, 0.0f, 1.0f) * 255 + 0.5f);
    for (int y = 0; y < layer->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(layer->pixels) + y * layer->pitch);
        for (int x = 0; x < layer->w; ++x) {
            const Uint32 a = ((row[x] >> 24) * alpha + 127) / 255;
            row[x] = (row[x] & 0x00FFFFFFu) | (a << 24);
        }
    }
    SDL_UnlockSurface(layer);
    SDL_SetSurfaceBlendMode(layer, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(layer, nullptr, surface, nullptr);
    SDL_FreeSurface(layer);
}

std::optional<SdlTextRenderer::Placed> SdlTextRenderer::Place(SDL_Renderer* renderer, const DrawText& text,
                                                              const CanvasViewport& viewport) {
    if (text.text.empty() || text.color.a <= 0) return std::nullopt;
    const TextStyle& style = text.style;
    const bool tinted = text.effect.Empty() && (!style.richText || text.text.find("<color=") == std::string::npos);

    key.clear();
    key += text.text;
    key += '\x1f';
    // Fonts open at whole pixel sizes, so a label that does not wrap draws the same at every size
    // that rounds to one pixel size (a pulsing banner comes back to a few pictures); a wrapping
    // one breaks its lines at its own size.
    if (text.wrap) {
        AppendNumber(key, style.fontSize * viewport.scale);
    } else {
        key += std::to_string(PixelSizeOf(style.fontSize * viewport.scale));
        key += "px|";
    }
    AppendNumber(key, style.lineSpacing);
    AppendNumber(key, text.wrap ? text.rect.width : -1);
    key += static_cast<char>('0' + (style.bold ? 1 : 0) + (style.richText ? 2 : 0) + (style.persianDigits ? 4 : 0) +
                             (style.rightToLeft ? 8 : 0));
    key += static_cast<char>('0' + static_cast<int>(text.hAlign));
    if (!tinted) {
        AppendNumber(key, text.color.r);
        AppendNumber(key, text.color.g);
        AppendNumber(key, text.color.b);
    }
    if (!text.effect.Empty()) {
        key += static_cast<char>('a' + static_cast<int>(text.effect.kind));
        AppendNumber(key, text.effect.color.r);
        AppendNumber(key, text.effect.color.g);
        AppendNumber(key, text.effect.color.b);
        AppendNumber(key, text.effect.color.a);
        // The picture depends on the copies' whole-pixel places and the margin, not on the exact
        // size: a pulsing outlined label comes back to a few pictures too.
        key += std::to_string(EffectMargin(text, viewport.scale));
        key += ':';
        for (const auto& [dx, dy] : EffectCopies(text.effect, viewport.scale)) {
            key += std::to_string(dx);
            key += ',';
            key += std::to_string(dy);
            key += ';';
        }
    }

    auto found = labels.find(key);
    if (found == labels.end()) {
        SDL_Surface* surface = RenderLabel(text, viewport.scale, tinted ? Color::White() : text.color);
        Label label;
        if (surface) {
            // Only the rows with ink become the texture: a line box is much taller than the
            // letters, and every pixel of the texture is blended each frame.
            const auto [first, last] = InkRows(surface);
            label.margin = EffectMargin(text, viewport.scale);
            label.top = first - label.margin;
            label.layoutHeight = surface->h - 2 * label.margin;
            SDL_Surface* rows = SDL_CreateRGBSurfaceWithFormatFrom(
                static_cast<Uint8*>(surface->pixels) + first * surface->pitch, surface->w, last - first + 1, 32,
                surface->pitch, SDL_PIXELFORMAT_ARGB8888);
            if (rows) {
                label.image = MakeSdlImage(renderer, rows, keepEncodedCopies);
                SDL_FreeSurface(rows);
            }
            SDL_FreeSurface(surface);
        }
        if (!label.image) {
            Console::Error(std::string("SdlTextRenderer: cannot make a label texture: ") + SDL_GetError());
            return std::nullopt;
        }
        label.tinted = tinted;
        found = labels.emplace(key, label).first;
    }
    Label& label = found->second;
    label.lastDrawn = frame;

    const DrawRect rect = viewport.ToOutput(text.rect);
    // Aligned by the whole line box, so a label does not jump when its letters change.
    float x = rect.x, y = rect.y;
    const auto boxHeight = static_cast<float>(label.layoutHeight);
    // Alignment places the letters; the effect's margin hangs outside the box.
    const auto width = static_cast<float>(label.image.width - 2 * label.margin);
    if (text.hAlign == TextHAlign::Right) x = rect.Right() - width;
    if (text.hAlign == TextHAlign::Center) x = rect.x + (rect.width - width) / 2;
    if (text.vAlign == TextVAlign::Bottom) y = rect.Bottom() - boxHeight;
    if (text.vAlign == TextVAlign::Middle) y = rect.y + (rect.height - boxHeight) / 2;
    // Whole pixels keep glyph edges sharp.
    const SDL_Rect dest{static_cast<int>(std::lround(x)) - label.margin, static_cast<int>(std::lround(y)) + label.top,
                        label.image.width, label.image.height};
    const Color tint = label.tinted ? text.color : Color::White().WithAlpha(text.color.a);
    return Placed{&label.image, dest, tint};
}

void SdlTextRenderer::EndFrame() {
    ++frame;
    if (frame % EvictionInterval != 0) return;
    std::erase_if(labels, [&](const auto& entry) {
        if (frame - entry.second.lastDrawn < LabelLifetimeFrames) return false;
        SdlImage image = entry.second.image;  // the handles; the entry itself goes next
        DestroySdlImage(image);
        return true;
    });
}
