/*
 * Turns a text log of renderer calls into RecordedCall values and cuts single frames out of them.
 * ReadCallLog passes the non-empty lines to ParseLine, which splits a line into a head (name and
 * arguments) and vertex groups that ParseVertex reads as nine numbers each. FrameCalls and
 * CallNames work on the parsed list and leave it unchanged.
 */
#include "tests/support/call_log.h"

#include <fstream>
#include <sstream>

namespace {

GfxVertex ParseVertex(const std::string& text)
{
    std::istringstream in(text);
    // Zeroed first, so a group with too few numbers leaves the rest at 0.
    GfxVertex v{};
    in >> v.x >> v.y >> v.q >> v.r >> v.g >> v.b >> v.a >> v.u >> v.v;
    return v;
}

RecordedCall ParseLine(const std::string& line)
{
    RecordedCall call;
    std::vector<std::string> groups;
    size_t start = 0;
    for (;;) {
        // "GFXDrawLine | v0 | v1" gives three groups, the head and two vertices; a line without a
        // bar is all head.
        const size_t bar = line.find(" | ", start);
        groups.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 3;
    }
    std::istringstream head(groups[0]);
    head >> call.name;
    for (std::string w; head >> w;)
        call.args.push_back(w);
    for (size_t i = 1; i < groups.size(); ++i)
        call.vertices.push_back(ParseVertex(groups[i]));
    return call;
}

}  // namespace

std::vector<RecordedCall> ReadCallLog(const std::string& path)
{
    std::vector<RecordedCall> calls;
    // A file that cannot be opened gives an empty list, not an error.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            calls.push_back(ParseLine(line));
    return calls;
}

std::vector<RecordedCall> FrameCalls(const std::vector<RecordedCall>& calls, int frame)
{
    int seen = 0;
    std::vector<RecordedCall> out;
    bool inside = false;
    for (const RecordedCall& c : calls) {
        if (c.name == "GFXClearBuffer") {
            ++seen;
            inside = seen == frame;
            continue;
        }
        if (inside && c.name == "GFXSwapBuffer")
            return out;
        if (inside)
            out.push_back(c);
    }
    // Also reached when no GFXSwapBuffer closes the wanted frame; the calls gathered until then
    // are dropped.
    return {};
}

std::vector<std::string> CallNames(const std::vector<RecordedCall>& calls)
{
    std::vector<std::string> names;
    for (const RecordedCall& c : calls)
        names.push_back(c.name);
    return names;
}
