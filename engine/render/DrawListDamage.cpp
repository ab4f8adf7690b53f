#include "engine/render/DrawListDamage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/FillGeometry.h"

namespace {

// A rect turned about a point inside it: the upright box around its four corners.
DrawRect RotatedBounds(const DrawRect& rect, DrawPoint pivot, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    // The pivot is a fraction of the rect, not a distance: with x 10, width 40 and pivot.x 0.5,
    // the rect turns about x 30.
    const float px = rect.x + pivot.x * rect.width, py = rect.y + pivot.y * rect.height;
    // The box starts as the pivot point and grows from there, so a pivot outside the rect makes it
    // larger but never too small.
    float left = px, top = py, right = px, bottom = py;
    for (const DrawPoint corner : {DrawPoint{rect.x, rect.y}, DrawPoint{rect.Right(), rect.y},
                                   DrawPoint{rect.x, rect.Bottom()}, DrawPoint{rect.Right(), rect.Bottom()}}) {
        const float dx = corner.x - px, dy = corner.y - py;
        // With y down this turns counter-clockwise on screen: at 90 degrees a corner 10 to the
        // right of the pivot lands 10 above it.
        const float x = px + dx * c + dy * s, y = py - dx * s + dy * c;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return {left, top, right - left, bottom - top};
}

// A rect whose width or height came out negative, turned the right way round.
DrawRect Upright(const DrawRect& rect) {
    DrawRect out = rect;
    if (out.width < 0) {
        // The edge moves before the sign flips: x 10 with width -4 becomes x 6 with width 4, the
        // same span.
        out.x += out.width;
        out.width = -out.width;
    }
    if (out.height < 0) {
        out.y += out.height;
        out.height = -out.height;
    }
    return out;
}

// The unit-square points of a radial fill's fan; nothing shows of an empty one.
std::vector<DrawPoint> FanOf(const DrawFill& fill) { return fill.method == FillMethod::Radial360 ? RadialFillFan(fill) : std::vector<DrawPoint>{}; }

// A radially filled sprite or rect that changed only in how much it shows (a timer ring running
// out) changes the pixels of the sector between its two edges alone: the box around that
// sector, a few pixels wider for the whole-pixel placement of its copy. Empty when the commands
// differ otherwise.
DrawRect SweptSector(const DrawCommand& before, const DrawCommand& after) {
    constexpr float kReach = 4;  // canvas pixels
    DrawRect dest;
    DrawFill from, to;
    // The same command but for its fill's amount; its upright place and both fills.
    const auto sameButAmount = [&](const auto* a, const auto* b, const DrawRect& place) {
        if (!a || !b || a->fill.method != FillMethod::Radial360) return false;
        auto same = *a;
        same.fill.amount = b->fill.amount;
        if (!(same == *b)) return false;
        dest = Upright(place);
        from = a->fill;
        to = b->fill;
        return true;
    };
    const auto* spriteBefore = std::get_if<DrawSprite>(&before);
    const auto* rectBefore = std::get_if<DrawSolidRect>(&before);
    const bool radialOnly = spriteBefore ? spriteBefore->rotationDegrees == 0 &&
                                          sameButAmount(spriteBefore, std::get_if<DrawSprite>(&after), spriteBefore->dest)
                                    : rectBefore && sameButAmount(rectBefore, std::get_if<DrawSolidRect>(&after), rectBefore->rect);
    if (!radialOnly) return {};
    std::vector<DrawPoint> shorter = FanOf(from), longer = FanOf(to);
    if (shorter.size() > longer.size() || (shorter.size() == longer.size() && from.amount > to.amount)) {
        std::swap(shorter, longer);
    }
    if (longer.empty()) return {};
    // Both fans share their start and the corners up to the shorter one's end: what lies between
    // is the centre, that end, and the rest of the longer fan.
    std::vector<DrawPoint> sector{{0.5f, 0.5f}};
    if (shorter.empty()) {
        sector = longer;
    } else {
        sector.push_back(shorter.back());
        sector.insert(sector.end(), longer.begin() + static_cast<std::ptrdiff_t>(shorter.size() - 1), longer.end());
    }
    float left = 1, top = 1, right = 0, bottom = 0;
    for (const DrawPoint& point : sector) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    const DrawRect swept{dest.x + left * dest.width - kReach, dest.y + top * dest.height - kReach,
                         (right - left) * dest.width + 2 * kReach, (bottom - top) * dest.height + 2 * kReach};
    // Never past the whole command.
    const float x0 = std::max(swept.x, dest.x - kReach), y0 = std::max(swept.y, dest.y - kReach);
    const float x1 = std::min(swept.Right(), dest.Right() + kReach), y1 = std::min(swept.Bottom(), dest.Bottom() + kReach);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

DrawRect UnionOf(const DrawRect& a, const DrawRect& b) {
    // An empty rect still has a position. Without these two tests, one at (0, 0) would stretch the
    // result to that corner.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

DrawRect CommandBounds(const DrawCommand& command, const TextBoundsFn& textBounds) {
    if (const auto* sprite = std::get_if<DrawSprite>(&command)) {
        const DrawRect dest = Upright(sprite->dest);
        if (sprite->rotationDegrees == 0) return dest;
        // Either way round, so the sense of the backend's rotation does not matter.
        return UnionOf(RotatedBounds(dest, sprite->pivot, sprite->rotationDegrees),
                       RotatedBounds(dest, sprite->pivot, -sprite->rotationDegrees));
    }
    if (const auto* rect = std::get_if<DrawSolidRect>(&command)) return Upright(rect->rect);
    if (const auto* line = std::get_if<DrawLine>(&command)) {
        // The full width is added on each side, which leaves room to spare around the stroke. A
        // line from (10, 10) to (30, 10) of width 4 gives x 6, y 6, width 28, height 8.
        const float reach = std::abs(line->width);
        const float left = std::min(line->from.x, line->to.x) - reach, top = std::min(line->from.y, line->to.y) - reach;
        return {left, top, std::abs(line->to.x - line->from.x) + 2 * reach, std::abs(line->to.y - line->from.y) + 2 * reach};
    }
    if (const auto* text = std::get_if<DrawText>(&command)) {
        // Calling an empty std::function throws, so it is tested first.
        if (textBounds) return textBounds(*text);
        // Without a measure, anywhere.
        return {-1e6f, -1e6f, 2e6f, 2e6f};
    }
    if (const auto* clip = std::get_if<DrawPushClip>(&command)) return Upright(clip->rect);
    return {};
}

std::optional<std::vector<DrawRect>> ChangedAreas(const DrawList& shown, const DrawList& next,
                                                   const TextBoundsFn& textBounds, size_t maxAreas,
                                                   const SameTextPictureFn& samePicture) {
    if (shown.Size() != next.Size() || shown.canvasWidth != next.canvasWidth ||
        shown.canvasHeight != next.canvasHeight || shown.clearColor != next.clearColor) {
        return std::nullopt;
    }
    std::vector<DrawRect> areas;
    const auto add = [&areas](DrawRect bounds) {
        if (bounds.Empty()) return;
        // Whatever it touches joins it, and so on, until it touches nothing left.
        for (bool merged = true; merged;) {
            merged = false;
            for (auto it = areas.begin(); it != areas.end(); ++it) {
                if (it->x > bounds.Right() || bounds.x > it->Right() || it->y > bounds.Bottom() || bounds.y > it->Bottom()) {
                    continue;
                }
                bounds = UnionOf(bounds, *it);
                areas.erase(it);
                merged = true;
                break;
            }
        }
        areas.push_back(bounds);
    };
    const auto isClip = [](const DrawCommand& c) {
        return std::holds_alternative<DrawPushClip>(c) || std::holds_alternative<DrawPopClip>(c);
    };
    const auto& before = shown.Commands();
    const auto& after = next.Commands();
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        // A clip moved or changed its kind: what it lets through may differ anywhere.
        if (isClip(before[i]) || isClip(after[i])) return std::nullopt;
        if (samePicture) {
            const auto* labelBefore = std::get_if<DrawText>(&before[i]);
            const auto* labelAfter = std::get_if<DrawText>(&after[i]);
            if (labelBefore && labelAfter && samePicture(*labelBefore, *labelAfter)) continue;
        }
        if (const DrawRect swept = SweptSector(before[i], after[i]); !swept.Empty()) {
            add(swept);
            continue;
        }
        add(CommandBounds(before[i], textBounds));
        add(CommandBounds(after[i], textBounds));
    }
    if (areas.size() > maxAreas) {
        DrawRect all;
        for (const auto& area : areas) all = UnionOf(all, area);
        areas.assign(1, all);
    }
    return areas;
}
