/*
 * Brings the route held in memory into line with a note that was just edited. The note's separated
 * parts fill the text fields, while the composed text is only searched for a chart scale.
 */
#include "userdb/RouteNoteMemory.h"

#include <algorithm>
#include <cctype>
#include <cstring>

std::uint32_t NoteChartScale(const std::string& note)
{
    constexpr const char* kMark = "cale 1:";
    const std::size_t start = 1 + std::strlen(kMark);
    // The first character is not compared, so "Scale 1:" and "scale 1:" both match.
    if (note.size() <= start || note.compare(1, std::strlen(kMark), kMark) != 0)
        return 0;
    long scale = 0;
    std::size_t i = start;
    // The cap keeps the next multiplication by ten within a 32-bit long and still lies above
    // 500000, so an overlong number ends as 0.
    for (; i < note.size() && std::isdigit(static_cast<unsigned char>(note[i])); ++i)
        scale = std::min(scale * 10 + (note[i] - '0'), 100000000L);
    if (i == start || scale <= 999 || scale > 500000)
        return 0;
    return static_cast<std::uint32_t>(scale);
}

void CopyRouteNoteToMemory(R_typ& route, std::int32_t id, int index, const ObjectNoteParts& parts,
                           bool routeTags, const std::string& composed)
{
    if (route.id != static_cast<std::uint32_t>(id) || index < 0 || index >= kRouteSlotCount)
        return;
    if (routeTags) {
        route.fromText = parts.from;
        route.toText = parts.to;
        route.ownerText = parts.owner;
        route.tagsText = parts.tag;
    }
    WP_typ& w = route.wp[static_cast<std::size_t>(index)];
    // A note without a usable scale leaves the waypoint's earlier scale standing.
    if (const std::uint32_t scale = NoteChartScale(composed))
        w.scale = scale;
    w.notes = parts.text;
    route.changed = 1;
}
