/*
 * Suggests one undrawn line by three tiers: a line that completes a box now, else one after which
 * no box can be completed, else the one that gives away the fewest boxes. GetHint lists the free
 * lines and asks ClosingCount about each; if none closes a box, GiveAwayAnalysis replays the
 * captures that would follow each line, feeding its assumed lines back through ClosingCount and
 * IsDrawn. The grids come from SetData and are only read by a request, so supposed lines live in
 * separate lists.
 */
#include "support/LiteralHintProcessor.h"

#include <algorithm>

#include "engine/Random.h"
#include "framework/extensions/GameExtensionsShuffle.h"

void LiteralHintProcessor::SetData(LineDataGrid horizontal, LineDataGrid vertical) {
    horizontal_lines = std::move(horizontal);
    vertical_lines = std::move(vertical);
}

bool LiteralHintProcessor::IsDrawn(bool horizontal, int x, int y, const std::vector<LineModel>& assumed) const {
    const auto& grid = horizontal ? horizontal_lines : vertical_lines;
    if (grid[static_cast<size_t>(x)][static_cast<size_t>(y)].is_connected) return true;
    for (const auto& line : assumed) {
        if (line.x == x && line.y == y && line.horizontal == horizontal) return true;
    }
    return false;
}

// Counts the boxes the line would complete, 0 to 2, taking both the grids and the assumed lines as
// drawn. It does not check that the line itself is still free.
std::pair<bool, int> LiteralHintProcessor::ClosingCount(const LineModel& line,
                                                        const std::vector<LineModel>& assumed) const {
    // Both sizes count dots, not boxes: with 3 by 3 dots w and h are 3, and box corners run from 0
    // to 1.
    const int w = static_cast<int>(vertical_lines.size());
    const int h = static_cast<int>(horizontal_lines[0].size());
    const int x = line.x;
    const int y = line.y;
    int count = 0;
    if (line.horizontal) {
        // The bounds come first so that IsDrawn never indexes outside a grid. For H(0,1) on 3 by 3
        // dots this looks at H(0,2), V(0,1) and V(1,1), and the next check at H(0,0), V(0,0) and
        // V(1,0).
        if (y < h - 1 && x < w - 1 && IsDrawn(true, x, y + 1, assumed) && IsDrawn(false, x, y, assumed) &&
            IsDrawn(false, x + 1, y, assumed)) {
            ++count;
        }
        if (y > 0 && x < w - 1 && IsDrawn(true, x, y - 1, assumed) && IsDrawn(false, x, y - 1, assumed) &&
            IsDrawn(false, x + 1, y - 1, assumed)) {
            ++count;
        }
    } else {
        if (x > 0 && y < h - 1 && IsDrawn(false, x - 1, y, assumed) && IsDrawn(true, x - 1, y, assumed) &&
            IsDrawn(true, x - 1, y + 1, assumed)) {
            ++count;
        }
        if (x < w - 1 && y < h - 1 && IsDrawn(false, x + 1, y, assumed) && IsDrawn(true, x, y, assumed) &&
            IsDrawn(true, x, y + 1, assumed)) {
            ++count;
        }
    }
    return {count > 0, count};
}

// Returns the safe lines in their incoming order and the others with the boxes they give away,
// fewest first. With one box left open at H(0,1) and V(1,0), either line lets the other close it,
// so both count 1 and no line is safe.
std::pair<std::vector<LineModel>, LiteralHintProcessor::CountMap> LiteralHintProcessor::GiveAwayAnalysis(
    std::vector<LineModel> freeLines) const {
    CountMap giveAway;
    for (const auto& candidate : freeLines) {
        std::vector<LineModel> assumed{candidate};
        for (int sweep = 0; sweep < 30; ++sweep) {
            size_t j = 0;
            while (j < freeLines.size()) {
                const LineModel& other = freeLines[j];
                const bool isAssumed = std::any_of(assumed.begin(), assumed.end(),
                                                   [&](const LineModel& a) { return a.SamePlace(other); });
                if (other.SamePlace(candidate) || isAssumed) {
                    ++j;
                    continue;
                }
                auto [closes, count] = ClosingCount(other, assumed);
                if (closes) {
                    auto entry = std::find_if(giveAway.begin(), giveAway.end(),
                                              [&](const auto& e) { return e.first.SamePlace(candidate); });
                    if (entry == giveAway.end()) {
                        giveAway.emplace_back(candidate, count);
                    } else {
                        entry->second += count;
                    }
                    assumed.push_back(other);
                    // A newly assumed line can make an earlier one close a box, so the walk starts
                    // over. A sweep therefore ends only when no remaining line closes anything.
                    j = 0;
                } else {
                    ++j;
                }
            }
        }
    }
    if (giveAway.size() >= 2) {
        // The sort is stable, so among equal counts the line listed first stays in front, and
        // GetHint takes the front.
        std::stable_sort(giveAway.begin(), giveAway.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    for (const auto& entry : giveAway) {
        std::erase_if(freeLines, [&](const LineModel& l) { return l.SamePlace(entry.first); });
    }
    return {std::move(freeLines), std::move(giveAway)};
}

LiteralHint LiteralHintProcessor::GetHint() {
    std::vector<LineModel> freeLines;
    for (size_t x = 0; x < horizontal_lines.size(); ++x) {
        for (size_t y = 0; y < horizontal_lines[x].size(); ++y) {
            if (!horizontal_lines[x][y].is_connected) freeLines.emplace_back(true, int(x), int(y));
        }
    }
    for (size_t x = 0; x < vertical_lines.size(); ++x) {
        for (size_t y = 0; y < vertical_lines[x].size(); ++y) {
            if (!vertical_lines[x][y].is_connected) freeLines.emplace_back(false, int(x), int(y));
        }
    }
    // Coordinates of -1 mark a full board, where there is nothing to suggest.
    if (freeLines.empty()) return {LineModel(false, -1, -1), {}};

    CountMap closing;
    for (const auto& line : freeLines) {
        auto [closes, count] = ClosingCount(line, {});
        if (closes) closing.emplace_back(line, count);
    }
    if (closing.size() >= 2) {
        // Two boxes go before one; ties keep the listing order, horizontals before verticals.
        std::stable_sort(closing.begin(), closing.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    }
    if (!closing.empty()) return {closing.front().first, {}};

    auto [safe, giveAway] = GiveAwayAnalysis(freeLines);
    if (safe.size() == 1) return {safe.front(), {}};
    if (safe.size() > 1) {
        // Copied before the shuffle, so the reported choices keep the listing order.
        auto all = safe;
        GameExtensions::ShuffleList(safe, Random::Shared());
        return {safe.front(), std::move(all)};
    }
    // Never empty here: there is at least one free line, and each is either safe or in this list.
    return {giveAway.front().first, {}};
}
