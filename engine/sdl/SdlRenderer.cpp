/*
 * Paints a draw list through an SDL renderer, command by command in list order, using a viewport
 * fitted at the start of Draw to turn canvas units into output pixels. A stack of clips lets it
 * skip hidden work and bounds the pixels it writes directly. When drawing into memory, pictures
 * can be copied straight into the target surface, with stretched and nine-sliced ones prepared
 * beforehand and cached by a text key. The end of Draw advances a frame counter that decides when
 * cached pictures are made and dropped.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/Console.h"
#include "engine/render/DrawListDamage.h"
#include "engine/render/FillGeometry.h"

namespace {

// Clamps before scaling, so an out-of-range colour saturates instead of wrapping round in eight
// bits; 0.5 becomes 127.5 and rounds to 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// The modulation stays on the texture after the draw. Textures are shared between commands, so a
// draw has to set its own tint first or it inherits the previous one.
void SetTint(SDL_Texture* texture, SDL_Color tint) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
}

// Rounds outward, so that the result covers every pixel the rectangle touches: x 10.2 with width
// 5.5 ends at 15.7 and gives left 10, width 6. A negative size becomes 0.
SDL_Rect ToPixels(const DrawRect& r) {
    const int left = static_cast<int>(std::floor(r.x)), top = static_cast<int>(std::floor(r.y));
    const int right = static_cast<int>(std::ceil(r.Right())), bottom = static_cast<int>(std::ceil(r.Bottom()));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Maps unit points of a sprite's (or rect's) destination to output pixels, rotated about the
// pivot, and to texture coordinates of its source.
struct QuadMapping {
    DrawRect dest;  // output pixels
    DrawPoint pivot;
    float cosine = 1, sine = 0;
    DrawRect source;  // texture coordinates 0..1
    bool flipX = false, flipY = false;

    // The pivot is given as a fraction of the destination and kept in output pixels: {0.5, 0.5} on
    // a 40 by 20 rectangle at (100, 200) is (120, 210).
    QuadMapping(const DrawRect& outputDest, DrawPoint pivotUnit, float rotationDegrees)
        : dest(outputDest), pivot{outputDest.x + pivotUnit.x * outputDest.width, outputDest.y + pivotUnit.y * outputDest.height} {
        // Counter-clockwise on a y-down screen is a negative angle.
        const double radians = -rotationDegrees * std::numbers::pi / 180.0;
        cosine = static_cast<float>(std::cos(radians));
        sine = static_cast<float>(std::sin(radians));
    }

    // Turns the point about the pivot and picks its texture coordinate separately, so a flip
    // mirrors the picture but leaves the shape where it is. With a rotation of 90 degrees the
    // cosine is 0 and the sine -1, and a point 10 pixels right of the pivot lands 10 pixels above
    // it.
    SDL_Vertex Vertex(DrawPoint unit, SDL_Color color) const {
        const float x = dest.x + unit.x * dest.width - pivot.x, y = dest.y + unit.y * dest.height - pivot.y;
        const float u = flipX ? 1 - unit.x : unit.x, v = flipY ? 1 - unit.y : unit.y;
        return {{pivot.x + x * cosine - y * sine, pivot.y + x * sine + y * cosine},
                color,
                {source.x + u * source.width, source.y + v * source.height}};
    }
};

// Appends a convex outline as triangles that share its first point: five points give 0-1-2, 0-2-3
// and 0-3-4. Indices are offset by the vertices already present, so several shapes can go out in
// one draw call. Fewer than three points add no index.
void AddFan(const std::vector<DrawPoint>& fan, const QuadMapping& mapping, SDL_Color color,
            std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const int first = static_cast<int>(vertices.size());
    for (const auto& point : fan) vertices.push_back(mapping.Vertex(point, color));
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) {
        indices.push_back(first);
        indices.push_back(first + i);
        indices.push_back(first + i + 1);
    }
}

// The corners go in clockwise from the top left. AddSlicedPieces overwrites the texture
// coordinates of these four vertices by position, so its own corner list has to keep the same
// order.
void AddQuad(const DrawRect& unit, const QuadMapping& mapping, SDL_Color color, std::vector<SDL_Vertex>& vertices,
             std::vector<int>& indices) {
    AddFan({{unit.x, unit.y}, {unit.Right(), unit.y}, {unit.Right(), unit.Bottom()}, {unit.x, unit.Bottom()}}, mapping,
           color, vertices, indices);
}

// Nine pieces of a sliced image: corners keep their size, edges stretch one way, the centre
// both. Borders shrink together when the image is drawn smaller than they are. A flipped image
// mirrors the pieces as well as the pixels inside each.
void AddSlicedPieces(const DrawBorder& b, float borderScale, const DrawRect& dest, const DrawRect& source,
                     const QuadMapping& mapping, SDL_Color color, std::vector<SDL_Vertex>& vertices,
                     std::vector<int>& indices) {
    // Borders are in source pixels; the scale turns them into output pixels. The destination and
    // the source must both have a size, since the cuts below divide by them.
    float left = b.left * borderScale, right = b.right * borderScale;
    float top = b.top * borderScale, bottom = b.bottom * borderScale;
    // A mirrored image shows its right border on the left, so the widths change sides here, while
    // the source columns are mirrored further down.
    if (mapping.flipX) std::swap(left, right);
    if (mapping.flipY) std::swap(top, bottom);
    // With borders of 30 and 30 on a destination 40 wide, the factor is 40 / 60, and each border
    // shrinks to 20, leaving the middle column no width.
    const float fitX = left + right > dest.width ? dest.width / (left + right) : 1;
    const float fitY = top + bottom > dest.height ? dest.height / (top + bottom) : 1;
    // Cuts are fractions of the destination: borders of 10 pixels on a width of 100 give 0, 0.1,
    // 0.9 and 1.
    const float xs[4] = {0, left * fitX / dest.width, 1 - right * fitX / dest.width, 1};
    const float ys[4] = {0, top * fitY / dest.height, 1 - bottom * fitY / dest.height, 1};
    // Source cuts in texture coordinates, in the image's own (unflipped) order.
    const float us[4] = {0, b.left / source.width, 1 - b.right / source.width, 1};
    const float vs[4] = {0, b.top / source.height, 1 - b.bottom / source.height, 1};
    // Neighbouring pieces overlap by half a pixel: at a fractional scale the rasteriser would
    // otherwise leave a one-pixel gap along their shared edge.
    const float overlapX = dest.width > 0 ? 0.5f / dest.width : 0, overlapY = dest.height > 0 ? 0.5f / dest.height : 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Without a border on one side, or with borders that use up the whole length, a row or
            // column has no extent and is left out.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            // Only inner edges are widened; the outer ones stay at 0 and 1, so the picture does
            // not grow beyond its destination.
            const float x0 = xs[column] - (column > 0 ? overlapX : 0), x1 = xs[column + 1] + (column < 2 ? overlapX : 0);
            const float y0 = ys[row] - (row > 0 ? overlapY : 0), y1 = ys[row + 1] + (row < 2 ? overlapY : 0);
            const DrawRect piece{x0, y0, x1 - x0, y1 - y0};
            if (piece.Empty()) continue;
            const int sourceColumn = mapping.flipX ? 2 - column : column;
            const int sourceRow = mapping.flipY ? 2 - row : row;
            QuadMapping pieceMapping = mapping;
            // Narrows the source to this piece's cut, within whatever part of the texture the
            // whole sprite uses.
            pieceMapping.source = {mapping.source.x + us[sourceColumn] * mapping.source.width,
                                   mapping.source.y + vs[sourceRow] * mapping.source.height,
                                   (us[sourceColumn + 1] - us[sourceColumn]) * mapping.source.width,
                                   (vs[sourceRow + 1] - vs[sourceRow]) * mapping.source.height};
            const int first = static_cast<int>(vertices.size());
            // Using the whole image's mapping for the positions makes all pieces turn about the
            // one pivot; a mapping per piece would turn them apart.
            AddQuad(piece, mapping, color, vertices, indices);
            // Positions come from the whole image's mapping; texture coordinates from the piece's.
            const DrawPoint corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int i = 0; i < 4; ++i) vertices[first + i].tex_coord = pieceMapping.Vertex(corners[i], color).tex_coord;
        }
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* sdlRenderer, SdlTextRenderer& textRenderer, SDL_Surface* target)
    // A target the copies cannot draw onto is drawn through the renderer's textures alone.
    : renderer(sdlRenderer), text(textRenderer), softwareTarget(SpanImage::CanDrawOnto(target) ? target : nullptr) {}

// These textures belong to the SDL renderer, which is borrowed and not destroyed here. It must
// still exist at this point, because destroying an SDL renderer frees its textures with it.
SdlRenderer::~SdlRenderer() {
    for (auto& [path, image] : images) DestroySdlImage(image);
    for (auto& [key, slice] : slices) DestroySdlImage(slice.image);
    for (auto& [radius, disc] : discs) SDL_DestroyTexture(disc);
}

// Loads a picture on first use and keeps it under its path. A failed load leaves an empty entry
// behind, so the file is not tried again on later frames and the error is logged once. The caller
// gets null and draws nothing.
const SdlImage* SdlRenderer::ImageFor(const std::string& path) {
    auto [entry, added] = images.try_emplace(path);
    if (added) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // PNGs load as RGBA bytes; the output is ARGB. Converting once here spares the
            // software renderer a channel swap on every pixel of every frame.
            if (SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0)) {
                entry->second = MakeSdlImage(renderer, surface, softwareTarget != nullptr);
                SDL_FreeSurface(surface);
            }
            SDL_FreeSurface(loaded);
        }
        if (entry->second) {
            SDL_SetTextureScaleMode(entry->second.texture, SDL_ScaleModeLinear);
        } else {
            Console::Error("SdlRenderer: cannot load image \"" + path + "\": " + IMG_GetError());
        }
    }
    return entry->second ? &entry->second : nullptr;
}

// Draws a picture, or the part of it in src, at an output position. It writes the pixels itself
// when there is a target surface, the image has its runs and no scaling is needed; otherwise SDL
// copies the texture. Both ways keep to the innermost clip.
void SdlRenderer::Copy(const SdlImage& image, const SDL_Rect* src, const SDL_FRect& dest, Color tint) {
    const SDL_Color mod = ToSdl(tint);
    const int width = src ? src->w : image.width, height = src ? src->h : image.height;
    // Tested after the conversion to bytes, so a tint that rounds to full white also counts as
    // none.
    const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
    // Half a pixel of difference is allowed for fractional layouts: an icon 64 pixels wide with a
    // destination of 64.3 is copied as it is, while 64.5 goes through the scaler.
    const bool unscaled = std::abs(dest.w - static_cast<float>(width)) < 0.5f &&
                          std::abs(dest.h - static_cast<float>(height)) < 0.5f;
    if (softwareTarget && image.spans && unscaled) {
        // SDL queues its draw calls. Those issued earlier must reach the surface before pixels are
        // written to it directly, or they would be painted over this picture later.
        SDL_RenderFlush(renderer);
        const int x = static_cast<int>(std::lround(dest.x)), y = static_cast<int>(std::lround(dest.y));
        // A direct write does not pass through SDL's clipping, so the clip is handed over. The top
        // of the stack is enough, as PushClip has already cut it to the ones below.
        const SDL_Rect* clip = clips.empty() ? nullptr : &clips.back();
        if (plain) {
            image.spans->DrawOnto(softwareTarget, x, y, src, clip);
        } else {
            image.spans->DrawTintedOnto(softwareTarget, x, y, src, clip, mod);
        }
        return;
    }
    SetTint(image.texture, mod);
    SDL_RenderCopyF(renderer, image.texture, src, &dest);
}

// Returns a white disc, made once per radius, whose alpha is the circle's coverage; DrawRounded
// tints it and uses a quarter for each corner. The texture stays owned by the cache.
SDL_Texture* SdlRenderer::DiscOfRadius(int radius) {
    if (auto found = discs.find(radius); found != discs.end()) return found->second;
    const int size = radius * 2;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < size; ++x) {
            // Coverage of the pixel by the circle, from the distance of its centre.
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(radius);
            const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(radius);
            // Coverage falls from 1 to 0 over one pixel across the edge. A pixel whose centre lies
            // exactly on the circle gets 0.5, stored as alpha 128; with radius 10 the corner pixel
            // is about 13.4 away and gets 0.
            const float coverage = std::clamp(static_cast<float>(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            // Clear pixels are white too, so linear filtering does not mix a dark colour into the
            // edge when the disc is scaled.
            row[x] = (static_cast<Uint32>(std::lround(coverage * 255)) << 24) | 0xFFFFFF;
        }
    }
    SDL_Texture* disc = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (disc) {
        SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(disc, SDL_ScaleModeLinear);
    }
    discs.emplace(radius, disc);
    return disc;
}

// Paints the whole list, or with an area only what falls inside it. The area becomes the lowest
// clip, so commands are skipped or cut by the same tests that serve the list's own clips.
void SdlRenderer::Draw(const DrawList& list, const DrawRect* area) {
    outputWidth = 0;
    outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    // Fitted anew on each call because the output may have changed size. AreaPixels, TextBounds
    // and SameTextPicture read this same viewport.
    viewport = CanvasViewport::Fit(static_cast<float>(outputWidth), static_cast<float>(outputHeight), list.canvasWidth,
                                   list.canvasHeight);
    clips.clear();
    baseClips = 0;
    SDL_RenderSetClipRect(renderer, nullptr);
    const SDL_Color clear = ToSdl(list.clearColor);
    // The background is written opaque, whatever alpha the list's clear colour carries.
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    if (area) {
        const SDL_Rect part = AreaPixels(*area);
        clips.push_back(part);
        // Marks the area's clip as not belonging to the list: PopClip stops above it, and the
        // count of clips left over excludes it.
        baseClips = 1;
        SDL_RenderSetClipRect(renderer, &clips.back());
        // A clear ignores the clip; a fill keeps to it.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, &part);
    } else {
        SDL_RenderClear(renderer);
    }
    // Needed for the commands that follow: plain rectangles take their blending from the renderer,
    // and would replace what lies beneath if the mode used for the fill above remained.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    for (const DrawCommand& command : list.Commands()) {
        if (const auto* clip = std::get_if<DrawPushClip>(&command)) {
            PushClip(clip->rect);
            continue;
        }
        if (std::holds_alternative<DrawPopClip>(command)) {
            PopClip();
            continue;
        }
        // Everything inside an empty clip is invisible.
        if (!clips.empty() && (clips.back().w == 0 || clips.back().h == 0)) continue;
        if (const auto* sprite = std::get_if<DrawSprite>(&command)) {
            // A scrolled list's rows beyond its viewport cost nothing: what the clip hides is not drawn.
            if (sprite->rotationDegrees == 0 ? OutsideClip(ToPixels(viewport.ToOutput(sprite->dest)))
                                             : OutsideClipAround(CommandBounds(command, nullptr))) {
                continue;
            }
            DrawSpriteCommand(*sprite);
        } else if (const auto* rect = std::get_if<DrawSolidRect>(&command)) {
            if (OutsideClip(ToPixels(viewport.ToOutput(rect->rect)))) continue;
            DrawSolidRectCommand(*rect);
        } else if (const auto* line = std::get_if<DrawLine>(&command)) {
            if (OutsideClipAround(CommandBounds(command, nullptr))) continue;
            DrawLineCommand(*line);
        } else if (const auto* label = std::get_if<DrawText>(&command)) {
            // A label's pixel rectangle is known only once it has been placed, so this clip test
            // comes after the work of placing it. Labels that yield no picture are passed over.
            if (auto placed = text.Place(renderer, *label, viewport)) {
                if (OutsideClip(placed->dest)) continue;
                const SDL_FRect dest{static_cast<float>(placed->dest.x), static_cast<float>(placed->dest.y),
                                     static_cast<float>(placed->dest.w), static_cast<float>(placed->dest.h)};
                Copy(*placed->image, nullptr, dest, placed->tint);
            }
        }
    }
    // A push without its pop is reported here and does not carry over, since the stack is emptied
    // next.
    if (clips.size() > baseClips) {
        Console::Warning("SdlRenderer: a draw list ended with " + std::to_string(clips.size() - baseClips) +
                         " clip(s) still pushed");
    }
    clips.clear();
    baseClips = 0;
    SDL_RenderSetClipRect(renderer, nullptr);
    text.EndFrame();
    // Also moves the frame counter on, so it has to run once per Draw, after the last command has
    // used the caches.
    ForgetUnusedSlices();
}

// Converts a canvas area to the pixels repainted for it, one pixel wider on each side for softened
// edges and cut to the output. An area covering pixels 10 to 20 becomes x 9, width 12. An area
// wholly off the output gives an empty rectangle, and Draw then skips the drawing commands.
SDL_Rect SdlRenderer::AreaPixels(const DrawRect& area) const {
    const SDL_Rect inside = ToPixels(viewport.ToOutput(area));
    const SDL_Rect wanted{inside.x - 1, inside.y - 1, inside.w + 2, inside.h + 2};
    const SDL_Rect whole{0, 0, outputWidth, outputHeight};
    SDL_Rect part{};
    if (!SDL_IntersectRect(&wanted, &whole, &part)) return {0, 0, 0, 0};
    return part;
}

// Measures the label by placing it as Draw would, then converts the pixels back to canvas units:
// 90 pixels at scale 0.5 are 180 units. The scale is tested because it divides; without a picture
// the result is an empty rectangle.
DrawRect SdlRenderer::TextBounds(const DrawText& label) {
    const auto placed = text.Place(renderer, label, viewport);
    if (!placed || viewport.scale <= 0) return {};
    const DrawPoint at = viewport.ToCanvas(static_cast<float>(placed->dest.x), static_cast<float>(placed->dest.y));
    return {at.x, at.y, static_cast<float>(placed->dest.w) / viewport.scale,
            static_cast<float>(placed->dest.h) / viewport.scale};
}

// Tells whether two labels would put the same pixels in the same place. Pictures are compared by
// pointer, so equal pixels held in two separate images count as different. Two labels without a
// picture are the same; one with and one without are not.
bool SdlRenderer::SameTextPicture(const DrawText& a, const DrawText& b) {
    const auto first = text.Place(renderer, a, viewport);
    const auto second = text.Place(renderer, b, viewport);
    if (!first || !second) return !first && !second;
    return first->image == second->image && first->tint == second->tint && first->dest.x == second->dest.x &&
           first->dest.y == second->dest.y && first->dest.w == second->dest.w && first->dest.h == second->dest.h;
}

// SDL holds a single clip rectangle, so nesting is done here by cutting the new clip to the one
// above which it is pushed: 50 to 150 inside 0 to 100 leaves 50 to 100.
void SdlRenderer::PushClip(const DrawRect& rect) {
    SDL_Rect clip = ToPixels(viewport.ToOutput(rect));
    if (!clips.empty()) {
        SDL_Rect inside{};
        // An empty intersection is still pushed, with zero size, so that the matching pop removes
        // this clip and not its parent. Draw passes over the drawing commands while it is on top.
        if (!SDL_IntersectRect(&clip, &clips.back(), &inside)) inside = {clip.x, clip.y, 0, 0};
        clip = inside;
    }
    clips.push_back(clip);
    SDL_RenderSetClipRect(renderer, &clips.back());
}

// Without any clip nothing counts as outside, and SDL cuts at the output's edge. With one, a
// rectangle of zero size does count as outside.
bool SdlRenderer::OutsideClip(const SDL_Rect& pixels) const {
    return !clips.empty() && !SDL_HasIntersection(&pixels, &clips.back());
}

bool SdlRenderer::OutsideClipAround(const DrawRect& bounds) const {
    if (clips.empty()) return false;
    // A pixel more on each side for the filtered edges of turned pictures.
    const SDL_Rect pixels = ToPixels(viewport.ToOutput(bounds));
    return OutsideClip({pixels.x - 1, pixels.y - 1, pixels.w + 2, pixels.h + 2});
}

// Stops at baseClips, so one pop too many cannot remove the area's clip and let a partial repaint
// spill over the rest of the output.
void SdlRenderer::PopClip() {
    if (clips.size() <= baseClips) {
        Console::Warning("SdlRenderer: PopClip without a PushClip");
        return;
    }
    clips.pop_back();
    SDL_RenderSetClipRect(renderer, clips.empty() ? nullptr : &clips.back());
}

// Gives a nine-slice sprite composed at its final pixel size, or null when the caller should draw
// the pieces itself: the size is out of range, the picture has not been asked for in an earlier
// frame, or it could not be made. The key covers what shapes the picture but not the colour, so
// differently tinted sprites share one.
const SdlImage* SdlRenderer::SlicedImageFor(const DrawSprite& sprite, const DrawRect& source, const DrawRect& dest) {
    const int width = static_cast<int>(std::lround(dest.width)), height = static_cast<int>(std::lround(dest.height));
    if (width <= 0 || height <= 0 || width > kMaxSlicedSide || height > kMaxSlicedSide) return nullptr;
    const float borderScale = sprite.sliceScale * viewport.scale;
    std::string& key = slicedKey;
    key.assign(sprite.image.Str());
    for (float value : {static_cast<float>(width), static_cast<float>(height), source.x, source.y, source.width,
                        source.height, sprite.slice.left, sprite.slice.top, sprite.slice.right, sprite.slice.bottom,
                        borderScale}) {
        char digits[24];
        // Values are written in sixteenths as whole numbers: a border scale of 1.5 becomes 24.
        const auto written = std::to_chars(digits, digits + sizeof digits, std::lround(value * 16));
        key += '|';
        key.append(digits, written.ptr);
    }
    auto found = slices.find(key);
    if (found == slices.end()) {
        // Composed only when asked again the next frame at the same size.
        auto [sighting, firstSight] = sliceSightings.try_emplace(key, frame);
        // Asked first in frame 7, the key is noted and null returned, also for a second sprite in
        // that frame; in frame 8 the picture is made. A size that changes from frame to frame
        // therefore does not cause a composition each time.
        if (firstSight || sighting->second == frame) return nullptr;
        sliceSightings.erase(sighting);
        SdlImage composed;
        // Loaded afresh because a texture works only with the renderer that made it; the one
        // ImageFor keeps cannot be used by the temporary painter.
        SDL_Surface* loaded = IMG_Load(sprite.image.c_str());
        SDL_Surface* pixels = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* painter = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        SDL_Texture* texture = painter && pixels ? SDL_CreateTextureFromSurface(painter, pixels) : nullptr;
        if (texture) {
            // The same pieces the renderer would draw, onto a clear picture of the final size.
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            // Pieces replace what is beneath, alpha included. Blending them would count
            // translucent pixels twice where neighbouring pieces overlap.
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(painter, 0, 0, 0, 0);
            SDL_RenderClear(painter);
            const DrawRect local{0, 0, static_cast<float>(width), static_cast<float>(height)};
            QuadMapping mapping(local, {0.5f, 0.5f}, 0);
            const float imageWidth = static_cast<float>(pixels->w), imageHeight = static_cast<float>(pixels->h);
            mapping.source = {source.x / imageWidth, source.y / imageHeight, source.width / imageWidth,
                              source.height / imageHeight};
            std::vector<SDL_Vertex> pieceVertices;
            std::vector<int> pieceIndices;
            AddSlicedPieces(sprite.slice, borderScale, local, source, mapping, SDL_Color{255, 255, 255, 255},
                            pieceVertices, pieceIndices);
            if (!pieceIndices.empty()) {
                SDL_RenderGeometry(painter, texture, pieceVertices.data(), static_cast<int>(pieceVertices.size()),
                                   pieceIndices.data(), static_cast<int>(pieceIndices.size()));
            }
            // The painter's queued calls must have reached the surface before its pixels are read
            // for the image.
            SDL_RenderFlush(painter);
            composed = MakeSdlImage(renderer, target, true);
        }
        // Released in order of dependence: the texture before the painter that owns it, and the
        // painter before the surface it draws into.
        if (texture) SDL_DestroyTexture(texture);
        if (painter) SDL_DestroyRenderer(painter);
        if (target) SDL_FreeSurface(target);
        if (pixels) SDL_FreeSurface(pixels);
        if (loaded) SDL_FreeSurface(loaded);
        if (!composed) return nullptr;  // drawn piece by piece instead
        found = slices.emplace(key, CachedSlice{composed, frame}).first;
    }
    // Renews the entry's lifetime; ForgetUnusedSlices measures age from this frame.
    found->second.lastDrawn = frame;
    return &found->second.image;
}

// Gives part of an image stretched to a whole-pixel size. An entry is created at the first request
// and at first holds only the frame in which it was asked for; the stretch is made at a request in
// a later frame, or at once with atFirstSight. Null tells the caller to draw some other way.
const SdlImage* SdlRenderer::ScaledImageFor(const std::string& path, const SDL_Rect& source, int width, int height,
                                            bool atFirstSight) {
    if (width <= 0 || height <= 0 || width > kMaxSlicedSide || height > kMaxSlicedSide) return nullptr;
    scaledKey.clear();
    // The map is shared with the nine-slice pictures, whose keys start with the path itself; the
    // prefix keeps the two kinds apart.
    scaledKey += "scaled|";
    scaledKey += path;
    for (int value : {source.x, source.y, source.w, source.h, width, height}) {
        scaledKey += '|';
        scaledKey += std::to_string(value);
    }
    auto [found, added] = slices.try_emplace(scaledKey);
    CachedSlice& entry = found->second;
    // Must be read before lastDrawn is overwritten on the next line, otherwise an entry from an
    // earlier frame would look as if first asked for now.
    const bool seenBefore = atFirstSight || (!added && entry.lastDrawn != frame);
    entry.lastDrawn = frame;
    if (entry.image) return &entry.image;
    if (!seenBefore) return nullptr;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* pixels = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (pixels && scaled) {
        // The stretch the renderer makes of a blended texture before it blends the result in.
        SDL_Rect whole{0, 0, width, height};
        if (SDL_SoftStretchLinear(pixels, &source, scaled, &whole) == 0) entry.image = MakeSdlImage(renderer, scaled, true);
    }
    if (scaled) SDL_FreeSurface(scaled);
    if (pixels) SDL_FreeSurface(pixels);
    if (loaded) SDL_FreeSurface(loaded);
    // A stretched picture serves only for its runs: without them Copy would go back to the texture
    // and DrawRadialCopy could not draw, so it is given up.
    if (entry.image && !entry.image.spans) DestroySdlImage(entry.image);
    return entry.image ? &entry.image : nullptr;
}

// Ends the frame for both caches. Sightings go after one frame without a repeat, while finished
// pictures are looked at only every kSliceEvictionInterval frames and go once they have been
// unused for kSliceLifetimeFrames.
void SdlRenderer::ForgetUnusedSlices() {
    // Sizes asked this frame wait for the next; older ones are gone.
    std::erase_if(sliceSightings, [&](const auto& sighting) { return sighting.second < frame; });
    ++frame;
    if (frame % kSliceEvictionInterval != 0) return;
    std::erase_if(slices, [&](auto& entry) {
        if (frame - entry.second.lastDrawn < kSliceLifetimeFrames) return false;
        SdlImage image = entry.second.image;  // the handles; the entry itself goes next
        DestroySdlImage(image);
        return true;
    });
}

// Picks the cheapest way that draws the sprite correctly: a composed or radial copy into memory,
// triangles for radial fills and slices, a plain or pre-stretched copy, and SDL's rotating copy
// for turned or flipped sprites. The faster ways may decline, and control then falls through to
// the next.
void SdlRenderer::DrawSpriteCommand(const DrawSprite& sprite) {
    if (sprite.color.a <= 0 || sprite.dest.Empty()) return;
    const SdlImage* image = ImageFor(sprite.image);
    if (!image) return;
    const float imageWidth = static_cast<float>(image->width), imageHeight = static_cast<float>(image->height);
    // An empty source stands for the whole image.
    DrawRect source = sprite.source.Empty() ? DrawRect{0, 0, imageWidth, imageHeight} : sprite.source;
    const DrawRect dest = viewport.ToOutput(sprite.dest);

    const bool radial = sprite.fill.method == FillMethod::Radial360;
    // A radial fill takes precedence over slicing: its fan is drawn from the unsliced image.
    const bool sliced = !sprite.slice.Empty() && !radial;
    // The composed picture is upright and complete, so a sprite with a fill, a rotation or a flip
    // cannot use it.
    if (sliced && softwareTarget && sprite.fill.method == FillMethod::None && sprite.rotationDegrees == 0 &&
        !sprite.flipX && !sprite.flipY) {
        // Drawn into memory, a nine-slice picture is put together once at its size and then
        // copied whole each frame: far cheaper than nine stretched, blended pieces.
        if (const SdlImage* whole = SlicedImageFor(sprite, source, dest)) {
            // Position and size are whole pixels here, which makes Copy see the picture as
            // unscaled and write it directly.
            const SDL_FRect at{std::round(dest.x), std::round(dest.y), static_cast<float>(whole->width),
                               static_cast<float>(whole->height)};
            Copy(*whole, nullptr, at, sprite.color);
            return;
        }
    }
    if (radial && softwareTarget && sprite.rotationDegrees == 0 && !sprite.flipX && !sprite.flipY &&
        DrawRadialCopy(sprite, *image, source, dest)) {
        return;
    }
    if (radial || sliced) {
        // Geometry takes its colour from its vertices alone (a texture's modulation is ignored).
        const SDL_Color tint = ToSdl(sprite.color);
        SetTint(image->texture, SDL_Color{255, 255, 255, 255});
        QuadMapping mapping(dest, sprite.pivot, sprite.rotationDegrees);
        mapping.source = {source.x / imageWidth, source.y / imageHeight, source.width / imageWidth,
                          source.height / imageHeight};
        mapping.flipX = sprite.flipX;
        mapping.flipY = sprite.flipY;
        // The vertex and index buffers are members reused between commands; clearing them keeps
        // their memory.
        vertices.clear();
        indices.clear();
        if (radial) {
            AddFan(RadialFillFan(sprite.fill), mapping, tint, vertices, indices);
        } else {
            AddSlicedPieces(sprite.slice, sprite.sliceScale * viewport.scale, dest, source, mapping, tint, vertices,
                            indices);
        }
        if (!indices.empty())
            SDL_RenderGeometry(renderer, image->texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
        return;
    }

    // Horizontal and vertical fills cut the destination and the matching part of the source.
    const DrawRect shown = LinearFillRect(sprite.fill);
    if (shown.Empty()) return;
    // A flip mirrors the cut part as well, so the cut has to come from the opposite side: showing
    // the left 0.3 of a flipped sprite starts at 1 - 0.3 = 0.7 of the source.
    const float u0 = sprite.flipX ? 1 - shown.Right() : shown.x;
    const float v0 = sprite.flipY ? 1 - shown.Bottom() : shown.y;
    // At least one source pixel is taken, so a very thin fill still has something to stretch.
    const SDL_Rect sourcePixels{static_cast<int>(std::lround(source.x + u0 * source.width)),
                                static_cast<int>(std::lround(source.y + v0 * source.height)),
                                std::max(1, static_cast<int>(std::lround(shown.width * source.width))),
                                std::max(1, static_cast<int>(std::lround(shown.height * source.height)))};
    const SDL_FRect destPixels{dest.x + shown.x * dest.width, dest.y + shown.y * dest.height, shown.width * dest.width,
                               shown.height * dest.height};
    // SDL measures the centre of rotation from the corner of the rectangle it is given, which is
    // only the shown part. With the pivot at 0.5 of a 200-pixel sprite and its left half cut off,
    // the centre is 100 - 100 = 0, so the rest turns about the same point as the full sprite.
    const SDL_FPoint center{sprite.pivot.x * dest.width - shown.x * dest.width,
                            sprite.pivot.y * dest.height - shown.y * dest.height};
    const int flip = (sprite.flipX ? SDL_FLIP_HORIZONTAL : 0) | (sprite.flipY ? SDL_FLIP_VERTICAL : 0);
    if (sprite.rotationDegrees == 0 && flip == 0) {
        // The renderer places and sizes a copy by whole pixels, dropping the fractions; a
        // scaled copy made once at that size is drawn at the same place.
        const int width = static_cast<int>(destPixels.w), height = static_cast<int>(destPixels.h);
        const bool scaled = width != sourcePixels.w || height != sourcePixels.h;
        if (softwareTarget && scaled) {
            // Null at the first request is expected; the plain copy below then draws the frame by
            // stretching the texture.
            if (const SdlImage* resized = ScaledImageFor(sprite.image, sourcePixels, width, height)) {
                const SDL_FRect at{std::trunc(destPixels.x), std::trunc(destPixels.y), static_cast<float>(width),
                                   static_cast<float>(height)};
                Copy(*resized, nullptr, at, sprite.color);
                return;
            }
        }
        Copy(*image, &sourcePixels, destPixels, sprite.color);
    } else {
        SetTint(image->texture, ToSdl(sprite.color));
        // SDL turns clockwise for positive angles and sprites turn counter-clockwise, hence the
        // minus sign.
        SDL_RenderCopyExF(renderer, image->texture, &sourcePixels, &destPixels, -sprite.rotationDegrees, &center,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

// Draws a radial fill by copying only the pixels of the picture that lie inside the sector. True
// means the sprite is dealt with, even if nothing of it shows; false sends the caller on to the
// triangles. It expects a target surface and a sprite that is neither turned nor flipped.
bool SdlRenderer::DrawRadialCopy(const DrawSprite& sprite, const SdlImage& image, const DrawRect& source,
                                 const DrawRect& dest) {
    // Placed and sized by whole pixels as a plain copy of the same sprite is, so a ring drawn over
    // its track lines up with it. Its picture is made at once: a frame that paints again only
    // the part of the ring that changed must find the rest drawn the same way.
    const int width = static_cast<int>(dest.width), height = static_cast<int>(dest.height);
    const SDL_Rect sourcePixels{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
                                static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
    // An image used whole at its own size already has the pixels needed, so no stretched copy is
    // made or cached.
    const bool whole = sourcePixels.x == 0 && sourcePixels.y == 0 && sourcePixels.w == image.width && sourcePixels.h == image.height;
    const SdlImage* sized = whole && width == image.width && height == image.height
                                ? &image
                                : ScaledImageFor(sprite.image, sourcePixels, width, height, true);
    if (!sized || !sized->spans) return false;
    const std::vector<DrawPoint> fan = RadialFillFan(sprite.fill);
    if (fan.size() < 3) return true;  // nothing of it shows
    const int x = static_cast<int>(std::trunc(dest.x)), y = static_cast<int>(std::trunc(dest.y));
    // The fan's first and last edges bound the shown sector; it turns the way angles grow
    // (clockwise on screen) from the one to the other.
    const DrawPoint first{fan[1].x - 0.5f, fan[1].y - 0.5f}, last{fan.back().x - 0.5f, fan.back().y - 0.5f};
    const bool clockwise = sprite.fill.clockwise;
    SpanImage::Sector sector;
    sector.centreX = static_cast<float>(x) + static_cast<float>(width) / 2;
    sector.centreY = static_cast<float>(y) + static_cast<float>(height) / 2;
    // Pixel distances from the centre are brought to fractions of the picture with these, because
    // the sector's edges are in that space. On a picture 80 wide and 40 high, one pixel counts
    // 1/80 across and 1/40 down.
    sector.unitX = 1.0f / static_cast<float>(width);
    sector.unitY = 1.0f / static_cast<float>(height);
    // A counter-clockwise fill has its two edges exchanged, so the sector runs clockwise from its
    // first edge to its second in both cases.
    sector.fromX = clockwise ? first.x : last.x;
    sector.fromY = clockwise ? first.y : last.y;
    sector.toX = clockwise ? last.x : first.x;
    sector.toY = clockwise ? last.y : first.y;
    // Separates sectors of more than half a turn from smaller ones: an amount of 0.75 sets it,
    // 0.25 and exactly 0.5 do not.
    sector.wide = std::clamp(sprite.fill.amount, 0.0f, 1.0f) > 0.5f;
    // As in Copy, queued SDL drawing has to land before the surface is written directly.
    SDL_RenderFlush(renderer);
    sized->spans->DrawTintedOnto(softwareTarget, x, y, nullptr, clips.empty() ? nullptr : &clips.back(),
                                 ToSdl(sprite.color), &sector);
    return true;
}

// Draws a rectangle by its fill: a radial one as an untextured fan, which takes no account of the
// corner radius, a square-cornered one as a single fill of the shown part, and a rounded one
// through DrawRounded.
void SdlRenderer::DrawSolidRectCommand(const DrawSolidRect& rect) {
    if (rect.color.a <= 0 || rect.rect.Empty()) return;
    const DrawRect dest = viewport.ToOutput(rect.rect);
    const SDL_Color color = ToSdl(rect.color);
    if (rect.fill.method == FillMethod::Radial360) {
        QuadMapping mapping(dest, {0.5f, 0.5f}, 0);
        vertices.clear();
        indices.clear();
        AddFan(RadialFillFan(rect.fill), mapping, color, vertices, indices);
        if (!indices.empty())
            SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
        return;
    }
    const DrawRect shown = LinearFillRect(rect.fill);
    if (shown.Empty()) return;
    const DrawRect part{dest.x + shown.x * dest.width, dest.y + shown.y * dest.height, shown.width * dest.width,
                        shown.height * dest.height};
    if (rect.cornerRadius <= 0) {
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        const SDL_FRect pixels{part.x, part.y, part.width, part.height};
        SDL_RenderFillRectF(renderer, &pixels);
        return;
    }
    // A filled rounded rect keeps its corners: draw the whole shape clipped to the shown part.
    const bool cut = shown.width < 1 || shown.height < 1;
    // PushClip expects canvas units, so the output rectangle is converted back through the
    // viewport. Its edges round outward to whole pixels and are also cut by any clip already in
    // force.
    if (cut) PushClip({(part.x - viewport.offsetX) / viewport.scale, (part.y - viewport.offsetY) / viewport.scale,
                       part.width / viewport.scale, part.height / viewport.scale});
    DrawRounded(dest, rect.cornerRadius * viewport.scale, rect.color);
    if (cut) PopClip();
}

// Builds the shape from four quarter discs and three filled bands that meet without overlapping.
void SdlRenderer::DrawRounded(const DrawRect& dest, float radius, Color color) {
    const SDL_Color c = ToSdl(color);
    // The radius is held to half the shorter side, so opposite corners do not cross: a radius of
    // 30 on a 100 by 20 rectangle becomes 10.
    const float r = std::min({radius, dest.width / 2, dest.height / 2});
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    // A radius below one pixel, or a disc that cannot be made, gives a plain rectangle instead.
    SDL_Texture* disc = r >= 1 ? DiscOfRadius(static_cast<int>(std::ceil(r))) : nullptr;
    if (!disc) {
        const SDL_FRect all{dest.x, dest.y, dest.width, dest.height};
        SDL_RenderFillRectF(renderer, &all);
        return;
    }
    const int discRadius = static_cast<int>(std::ceil(r));
    SetTint(disc, c);
    for (int corner = 0; corner < 4; ++corner) {
        // Corners run clockwise from the top left: 1 and 2 are on the right, 2 and 3 at the
        // bottom.
        const bool right = corner == 1 || corner == 2, bottom = corner >= 2;
        const SDL_Rect source{right ? discRadius : 0, bottom ? discRadius : 0, discRadius, discRadius};
        // The disc has a whole radius and the corner a fractional one, so the quarter is scaled
        // down slightly: 7.3 uses the disc of radius 8.
        const SDL_FRect target{right ? dest.Right() - r : dest.x, bottom ? dest.Bottom() - r : dest.y, r, r};
        SDL_RenderCopyF(renderer, disc, &source, &target);
    }
    // The cross between the corners, in three pieces that do not overlap (overlaps would show
    // through a translucent colour).
    const SDL_FRect bands[3] = {{dest.x + r, dest.y, dest.width - 2 * r, dest.height},
                                {dest.x, dest.y + r, r, dest.height - 2 * r},
                                {dest.Right() - r, dest.y + r, r, dest.height - 2 * r}};
    // Bands can vanish: a 100 by 20 rectangle with radius 10 has side bands of height 0, and only
    // the middle one, 80 by 20, is filled.
    for (const auto& band : bands)
        if (band.w > 0 && band.h > 0) SDL_RenderFillRectF(renderer, &band);
}

// Draws the line as a rectangle of two triangles, since SDL's own lines have no width. The ends
// are cut square at the two points.
void SdlRenderer::DrawLineCommand(const DrawLine& line) {
    if (line.color.a <= 0 || line.width <= 0) return;
    const DrawPoint from = viewport.ToOutput(line.from), to = viewport.ToOutput(line.to);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line between equal points has no direction, and the division by length below would fail.
    if (length <= 0) return;
    const float half = line.width * viewport.scale / 2;
    // The normal to the line, half the width long. A horizontal line to the right of width 4 at
    // scale 1 gives (0, 2), so its edges lie 2 pixels to either side.
    const float nx = -dy / length * half, ny = dx / length * half;
    const SDL_Color color = ToSdl(line.color);
    const SDL_Vertex quad[4] = {{{from.x + nx, from.y + ny}, color, {0, 0}},
                                {{to.x + nx, to.y + ny}, color, {0, 0}},
                                {{to.x - nx, to.y - ny}, color, {0, 0}},
                                {{from.x - nx, from.y - ny}, color, {0, 0}}};
    static constexpr int QuadIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, quad, 4, QuadIndices, 6);
}

// Copies the output into a new ARGB surface that the caller must free, or returns null when the
// size, the surface or the read fails. In a window it belongs after drawing and before presenting,
// as SDL does not promise the back buffer's contents afterwards.
SDL_Surface* SdlRenderer::ReadPixels() const {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_RenderSetClipRect(renderer, nullptr);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}
