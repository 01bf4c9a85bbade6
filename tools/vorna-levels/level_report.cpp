/*
 * Checks whether a level can be played and measures the walk from its start over all its tags, in
 * cells. Breadth-first searches give the distances between the start and the tags, and a tour
 * function combines these into one length: exact for few tags, a nearest-first estimate for more.
 * The route function repeats the exact tour, this time keeping the order, and spells it out as a
 * string of moves. In both, node 0 is the start and the tags follow in cell order.
 */
#include "tools/vorna-levels/level_report.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <vector>

namespace {

constexpr int kUnreachable = -1;
// The exact search keeps 2^tags * tags entries, about a million at 16 tags, and each further tag
// more than doubles that.
constexpr int kMaxExactTags = 16;

// Pens block the walk just as walls do, while blue tags can be crossed.
bool IsPassable(char cell) { return cell != kWallCell && cell != kPenCell; }

// Cells from `from` to every cell of the level, kUnreachable where it cannot
// go; `parent` (when given) receives the cell each was reached from.
std::vector<int> DistancesFrom(const LevelSet& set, int level, int from, std::vector<int>* parent = nullptr)
{
    std::vector<int> distance(kCellsPerLevel, kUnreachable);
    if (parent)
        parent->assign(kCellsPerLevel, -1);
    std::deque<int> queue{from};
    distance[from] = 0;
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop_front();
        const int x = cell % kGridSize;
        const int y = cell / kGridSize;
        for (const auto& step : steps) {
            const int nx = x + step[0];
            const int ny = y + step[1];
            const int next = ny * kGridSize + nx;
            // The passable test has to come first: for a step over the edge, `next` may lie
            // outside the array or in a neighbouring row. The search therefore relies on CellAt
            // reporting a blocked cell there.
            if (!IsPassable(set.CellAt(level, nx, ny)) || distance[next] != kUnreachable)
                continue;
            // Cells leave the queue in order of distance, so the first value a cell gets is its
            // shortest and is never revised.
            distance[next] = distance[cell] + 1;
            if (parent)
                (*parent)[next] = cell;
            queue.push_back(next);
        }
    }
    return distance;
}

// dist[i][j]: cells from nodes[i] to nodes[j], kUnreachable where there is
// no way.
std::vector<std::vector<int>> DistanceTable(const LevelSet& set, int level, const std::vector<int>& nodes)
{
    std::vector<std::vector<int>> dist;
    for (const int from : nodes) {
        const std::vector<int> all = DistancesFrom(set, level, from);
        std::vector<int> row;
        for (const int to : nodes)
            row.push_back(all[to]);
        dist.push_back(row);
    }
    return dist;
}

// Blanks inside the name stay; a name of nothing but blanks becomes empty.
std::string TrimmedName(const char* text)
{
    std::string name(text);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!name.empty() && blank(name.front()))
        name.erase(name.begin());
    while (!name.empty() && blank(name.back()))
        name.pop_back();
    return name;
}

// Shortest walk from node 0 over every other node; dist[i][j] between nodes.
// `order` (when given) receives the nodes 1.. in the order walked.
int ExactTour(const std::vector<std::vector<int>>& dist, std::vector<int>* order = nullptr)
{
    const int tags = static_cast<int>(dist.size()) - 1;
    const int full = (1 << tags) - 1;
    // best[mask * tags + last] is the shortest walk from node 0 that takes the tags in `mask` and
    // ends at tag `last`; bit t stands for node t + 1. With distances 3 and 5 from the start and 4
    // between two tags, the full mask holds 5 + 4 = 9 ending at the first and 3 + 4 = 7 ending at
    // the second, so the result is 7.
    std::vector<int> best(static_cast<size_t>(full + 1) * tags, INT_MAX);
    for (int t = 0; t < tags; ++t)
        best[(1u << t) * tags + t] = dist[0][t + 1];
    // Adding a tag makes the mask a larger number, so counting upwards finishes each entry before
    // it is extended.
    for (int mask = 1; mask <= full; ++mask) {
        for (int last = 0; last < tags; ++last) {
            const int here = best[static_cast<size_t>(mask) * tags + last];
            if (here == INT_MAX || !(mask & (1 << last)))
                continue;
            for (int next = 0; next < tags; ++next) {
                if (mask & (1 << next))
                    continue;
                const int wider = mask | (1 << next);
                int& slot = best[static_cast<size_t>(wider) * tags + next];
                slot = std::min(slot, here + dist[last + 1][next + 1]);
            }
        }
    }
    int result = INT_MAX;
    int end = 0;
    for (int last = 0; last < tags; ++last) {
        if (best[static_cast<size_t>(full) * tags + last] < result) {
            result = best[static_cast<size_t>(full) * tags + last];
            end = last;
        }
    }
    if (order) {
        // Walk back: the node before `end` is the one whose best plus its
        // step gives the best of the wider set.
        order->clear();
        int mask = full;
        int last = end;
        while (true) {
            // Tags are found last to first, hence the insertion at the front.
            order->insert(order->begin(), last + 1);
            const int rest = mask & ~(1 << last);
            if (rest == 0)
                break;
            const int here = best[static_cast<size_t>(mask) * tags + last];
            for (int before = 0; before < tags; ++before) {
                const int b = best[static_cast<size_t>(rest) * tags + before];
                if ((rest & (1 << before)) && b != INT_MAX && b + dist[before + 1][last + 1] == here) {
                    last = before;
                    break;
                }
            }
            mask = rest;
        }
    }
    return result;
}

// Nearest tag next: an upper bound of the shortest walk.
int GreedyTour(const std::vector<std::vector<int>>& dist)
{
    const int nodes = static_cast<int>(dist.size());
    std::vector<bool> visited(nodes, false);
    visited[0] = true;
    int at = 0;
    int total = 0;
    for (int round = 1; round < nodes; ++round) {
        // An unreachable node's -1 would count as nearest, so every node must be reachable. On a
        // line with tags at 2, -3 and 6 and the start at 0, this walks 2 + 4 + 9 = 15, where the
        // best is 3 + 5 + 4 = 12.
        int nearest = -1;
        for (int n = 1; n < nodes; ++n)
            if (!visited[n] && (nearest < 0 || dist[at][n] < dist[at][nearest]))
                nearest = n;
        visited[nearest] = true;
        total += dist[at][nearest];
        at = nearest;
    }
    return total;
}

}  // namespace

LevelReport AnalyseLevel(const LevelSet& set, int level)
{
    LevelReport report;
    report.name = TrimmedName(set.levelNames[level].data());
    int start = -1;
    std::vector<int> tagCells;
    const char* grid = set.Grid(level);
    for (int cell = 0; cell < kCellsPerLevel; ++cell) {
        switch (grid[cell]) {
        case kTagCell: ++report.tags; tagCells.push_back(cell); break;
        case kBlueTagCell: ++report.blueTags; break;
        case kPenCell: ++report.pens; break;
        case kStartCell: start = cell; break;
        default: break;
        }
    }
    // Comes before the searches, which use `start` as an index and so depend on this check to turn
    // away a level without one.
    report.problem = LevelBuildProblem(set, level);
    if (!report.problem.empty())
        return report;
    if (report.tags == 0) {
        report.problem = "no tag to take";
        return report;
    }
    if (set.timeLimits[level] <= 0) {
        report.problem = "time limit of " + std::to_string(set.timeLimits[level]) + " seconds";
        return report;
    }

    std::vector<int> nodes{start};
    nodes.insert(nodes.end(), tagCells.begin(), tagCells.end());
    const std::vector<std::vector<int>> dist = DistanceTable(set, level, nodes);
    // Testing from the start is enough: steps work in both directions, so tags reachable from it
    // can also reach each other.
    for (size_t t = 1; t < nodes.size(); ++t) {
        if (dist[0][t] == kUnreachable) {
            const int cell = nodes[t];
            report.problem = "the tag at (" + std::to_string(cell % kGridSize) + ", " +
                             std::to_string(cell / kGridSize) + ") cannot be reached";
            return report;
        }
    }
    report.playable = true;
    report.tourExact = report.tags <= kMaxExactTags;
    report.tourCells = report.tourExact ? ExactTour(dist) : GreedyTour(dist);
    return report;
}

std::string ShortestRoute(const LevelSet& set, int level)
{
    const LevelReport report = AnalyseLevel(set, level);
    if (!report.playable || !report.tourExact)
        return "";
    std::vector<int> nodes;
    const char* grid = set.Grid(level);
    for (int cell = 0; cell < kCellsPerLevel; ++cell)
        if (grid[cell] == kStartCell)
            nodes.insert(nodes.begin(), cell);
        else if (grid[cell] == kTagCell)
            nodes.push_back(cell);
    const std::vector<std::vector<int>> dist = DistanceTable(set, level, nodes);
    std::vector<int> order;
    ExactTour(dist, &order);
    std::string moves;
    int at = nodes[0];
    for (const int node : order) {
        std::vector<int> parent;
        DistancesFrom(set, level, at, &parent);
        std::string leg;
        // Parents lead from the tag back to `at`, so each letter is put in front of those already
        // found.
        for (int cell = nodes[node]; cell != at; cell = parent[cell]) {
            const int from = parent[cell];
            const int dx = cell % kGridSize - from % kGridSize;
            const int dy = cell / kGridSize - from / kGridSize;
            // Neighbouring cells differ in one coordinate only, and y grows upwards: a cell one
            // row further on gives dx = 0, dy = 1 and so 'U'.
            leg.insert(leg.begin(), dx < 0 ? 'L' : dx > 0 ? 'R' : dy > 0 ? 'U' : 'D');
        }
        moves += leg;
        at = nodes[node];
    }
    return moves;
}
