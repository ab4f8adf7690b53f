#include "engine/sdl/SdlTextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Console.h"
#include "engine/render/RichText.h"

namespace {

// A label not drawn for this many frames loses its texture.
constexpr uint64_t LabelLifetimeFrames = 180;
constexpr uint64_t EvictionInterval = 60;

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

void AppendNumber(std::string& out, float value) {
    out += std::to_string(std::lround(value * 16));
    out += '|';
}

}  // namespace

SdlTextRenderer::SdlTextRenderer(SdlFonts& fonts) : shaper(fonts), measurer(shaper) {}

SdlTextRenderer::~SdlTextRenderer() { Clear(); }

void SdlTextRenderer::Clear() {
    for (auto& [name, label] : labels) SDL_DestroyTexture(label.texture);
    labels.clear();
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
    const int height = std::max(1, lineHeight * static_cast<int>(lines.size()));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr, 0);
    SDL_LockSurface(surface);
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = 0;
        if (text.hAlign == TextHAlign::Right) x = width - lines[i].width;
        if (text.hAlign == TextHAlign::Center) x = (width - lines[i].width) / 2;
        const int baseline = static_cast<int>(i) * lineHeight + (lineHeight - metrics.height) / 2 + metrics.ascent;
        shaper.Draw(surface, lines[i], x, baseline, style.bold, pixelSize);
    }
    SDL_UnlockSurface(surface);
    return surface;
}

void SdlTextRenderer::Draw(SDL_Renderer* renderer, const DrawText& text, const CanvasViewport& viewport) {
    if (text.text.empty() || text.color.a <= 0) return;
    const TextStyle& style = text.style;
    const bool tinted = !style.richText || text.text.find("<color=") == std::string::npos;

    key.clear();
    key += text.text;
    key += '\x1f';
    AppendNumber(key, style.fontSize * viewport.scale);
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

    auto found = labels.find(key);
    if (found == labels.end()) {
        SDL_Surface* surface = RenderLabel(text, viewport.scale, tinted ? Color::White() : text.color);
        Label label;
        if (surface) {
            label.texture = SDL_CreateTextureFromSurface(renderer, surface);
            label.width = surface->w;
            label.height = surface->h;
            SDL_FreeSurface(surface);
        }
        if (!label.texture) {
            Console::Error(std::string("SdlTextRenderer: cannot make a label texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
        label.tinted = tinted;
        found = labels.emplace(key, label).first;
    }
    Label& label = found->second;
    label.lastDrawn = frame;

    const DrawRect rect = viewport.ToOutput(text.rect);
    float x = rect.x, y = rect.y;
    if (text.hAlign == TextHAlign::Right) x = rect.Right() - static_cast<float>(label.width);
    if (text.hAlign == TextHAlign::Center) x = rect.x + (rect.width - static_cast<float>(label.width)) / 2;
    if (text.vAlign == TextVAlign::Bottom) y = rect.Bottom() - static_cast<float>(label.height);
    if (text.vAlign == TextVAlign::Middle) y = rect.y + (rect.height - static_cast<float>(label.height)) / 2;
    // Whole pixels keep glyph edges sharp.
    const SDL_Rect dest{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), label.width, label.height};
    const Color tint = label.tinted ? text.color : Color::White();
    SDL_SetTextureColorMod(label.texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(label.texture, Channel(text.color.a));
    SDL_RenderCopy(renderer, label.texture, nullptr, &dest);
}

void SdlTextRenderer::EndFrame() {
    ++frame;
    if (frame % EvictionInterval != 0) return;
    std::erase_if(labels, [&](auto& entry) {
        if (frame - entry.second.lastDrawn < LabelLifetimeFrames) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}
