// The default viewing-group tree: the S-52 viewing groups under the three display categories, the text
// groups and the mariner's independent selections.
#include "chartengine/MapViewingGroup.h"

#include <new>

namespace {

// One row of the flattened tree. The table holds no links: a row's parent is the nearest row above
// it whose depth is one less, so moving a row without its subtree, or sorting the table by number,
// would attach nodes to the wrong parents.
struct DefaultNode {
    // 0 belongs to the first row alone. From one row to the next the depth may grow by at most 1
    // but may drop by any amount, as from 38210 at depth 4 to 1000 at depth 1.
    int depth;
    // Occurs once in the table and so identifies a node, but says nothing about its place: 12210
    // comes after 14050 under 10000, and 1236 hangs directly under 1000 rather than under 1200.
    // Low numbers such as 4, 10 or 19 belong to nodes that merely group others and have an empty
    // description.
    std::int32_t number;
    // Not unique, so it cannot serve as a key: "Miscellaneous" names both 10 and 18, and
    // "Prohibited and restricted areas" both 26000 and 26040. The pointer refers to a string
    // literal, which lives as long as the program and is not to be freed.
    const char* name;
    // The row for 34051 contains the byte 0x92, the typographic apostrophe of that code page,
    // which is not valid UTF-8 by itself. The number at the start of the text is not always the
    // node's own: 1212 is described as "26 Geographic name", so number must not be derived from
    // it.
    const char* description; // Windows-1252
};

// In tree order: every node is followed by its subtree.
const DefaultNode kDefaultTree[] = {
    {0, 0, "Viewing Groups", ""},
    {1, 10000, "Display base", ""},
    {2, 11050, "No data area", "11050 No data, unsurveyed, incompletely surveyed area"},
    {2, 12000, "Coastline", "12000 Land area"},
    {3, 12010, "Land area", "12010 Land area"},
    {3, 12410, "Shoreline",
     "12410 Coastline, ice shelf, glacier, shoreline construction, tie-up wall, dolphin, gate, pile, crib, "
     "wellhead, ice boom, floating dock, hulk, pontoon, oil boom, log boom, flood barrage"},
    {3, 12420, "Dock, lock, canal, river", "12420 Dock, lock, canal, river"},
    {2, 13000, "Safety contour", "13000 Safety Contour"},
    {3, 13010, "Safety Contour", "13010 Safety Contour"},
    {3, 13030, "Depth area, dredged area", "13030 Depth area, dredged area"},
    {2, 14010, "Isolated underwater dangers",
     "14010 Isolated underwater dangers in water deeper than the displayed safety contour"},
    {2, 14050, "Always dry dangers", "14050 Rocks, wrecks and obstructions which are 'always dry'"},
    {2, 12210, "Dangers above water",
     "12210 bridge, pylon, overhead cable, conveyor, overhead pipeline, offshore platform"},
    {1, 20000, "Standard display", ""},
    {2, 22010, "Drying line", "22010 Lake, sloping ground, slope top, dyke, causeway, dam"},
    {2, 27000, "Buoys, beacons, aids to navigation", ""},
    {3, 19, "Buoys, beacons, structures", ""},
    {4, 21020, "Generic object", "21020 Generic object"},
    {4, 22210, "Radar conspicuous landmark", "22210 Radar conspicuous object"},
    {4, 22220, "Visually conspicuous landmark", "22220 Visually conspicuous object"},
    {4, 22240, "Built-up area", "22240 Built-up area"},
    {4, 27010, "Buoy", "27010 Buoy, light float, mooring buoy"},
    {4, 27011, "Light vessel", "27011 Light vessel"},
    {4, 27020, "Beacon", "27020 Beacon"},
    {4, 27025, "Daymark", "27025 Daymark"},
    {4, 27030, "Distance mark", "27030 Distance mark"},
    {4, 27040, "IALA buoyage directions", "27040 Direction of buoyage IALA buoyage regions"},
    {4, 27050, "Topmark", "27050 Topmarks"},
    {4, 27060, "Gridiron", "27060 Gridiron"},
    {4, 27080, "Fog signal, Retro-reflector", "27080 Fog signal, Retro-reflector"},
    {4, 27210, "Racon", "27210 Racon"},
    {4, 27230, "Radar reflector", "27230 Radar reflector"},
    {3, 27070, "Lights", "27070 Light"},
    {2, 4, "Boundaries and limits", ""},
    {3, 23030, "Swept area", "23030 Swept area"},
    {3, 26050, "Fairway", "26050 Fairway"},
    {3, 26220, "Anchorage area, anchor berth", "26220 Anchorage area, anchor berth"},
    {3, 26240, "Dumping ground", "26240 Dumping ground"},
    {3, 26250, "Cargo transhipment, incineration", "26250 Cargo transhipment, incineration"},
    {2, 26000, "Prohibited and restricted areas", "26000 Restricted and Cautionary Areas"},
    {3, 26010, "Restricted area", "26010 Restricted area"},
    {3, 26040, "Prohibited and restricted areas",
     "26040 Submarine transit lane, military practice area, sea plane landing area, offshore production "
     "area"},
    {2, 21030, "Chart scale boundaries", "21030 Chart scale boundary, overscale data"},
    {2, 26150, "Cautionary notes", "26150 Caution area"},
    {2, 25000, "Ships' routeing systems and ferry routes", "25000 Routes and tracks"},
    {3, 25010, "Traffic separation scheme",
     "25010 Leading line, clearing line, traffic lane, deep water route, traffic separation area, traffic "
     "separation line, traffic roundabout, traffic crossing, precautionary area, traffic separation scheme "
     "boundary, deep water route centre line, two way route part, inshore traffic zone"},
    {3, 25020, "Recommended route",
     "25020 Recommended track, recommended traffic lane, recommended route centreline"},
    {3, 25030, "Ferry route", "25030 Ferry route"},
    {3, 25040, "Radar line/range", "25040 Radar line, limit of shore radar"},
    {3, 25060, "Radio calling in point", "25060 Radio calling in point"},
    {2, 26260, "Archipelagic Sea Lanes", "26260 Archipelagic Sea Lanes"},
    {2, 10, "Miscellaneous", ""},
    {3, 21060, "Geographic names", "21060 Place-holder for geographic names"},
    {3, 24010, "Moorings, seabed tunnel, sandwaves", "24010 Mooring cables, tunnel on seabed, sandwaves"},
    {3, 26210, "Fishing/marine farm areas", "26210 Fishing ground, marine farm, fishing facility"},
    {3, 28010, "Pilot boarding point", "28010 Pilot boarding point"},
    {3, 28020, "Signal stations", "28020 Signal station, traffic, sig. stn. warning"},
    {1, 30000, "Other", ""},
    {2, 33010, "Spot soundings", "33010 Soundings"},
    {2, 12, "Submarine cables and pipelines", ""},
    {3, 34030, "Pipeline area, cable area", "34030 Pipeline area, cable area"},
    {3, 34070, "Submarine cable, submarine pipeline", "34070 Submarine cable, submarine pipeline"},
    {2, 13, "All isolated dangers", ""},
    {3, 34050, "Non-danger rock, wreck, obstruction",
     "34050 Rocks, wrecks, obstructions, which are not a danger to own-ship's navigation"},
    {3, 34051, "Non-danger with sounding",
     "34051 Non-dangerous rocks, wrecks and obstructions which have a sounding and are not a danger to "
     "own-ship\x92"
     "s navigation"},
    {2, 31080, "Magnetic variation", "31080 Magnetic variation, local magnetic anomaly"},
    {2, 33020, "Depth contours",
     "33020 depth contours other than the safety contour, 33021 Label for the safety contour, 33022 Label "
     "for contours other than the safety contour"},
    {3, 33021, "Label for the safety contour", "33021 Label for the safety contour"},
    {3, 33022, "Label for other contours", "33022 Label for contours other than the safety contour"},
    {2, 16, "Seabed", ""},
    {3, 34010, "Nature of seabed", "34010 Nature of seabed"},
    {3, 34020, "Spring, sea weed", "34020 Spring, sea weed"},
    {3, 33040, "Water turbulence", "33040 Water turbulence"},
    {2, 17, "Tidal", ""},
    {3, 33050, "Tidal information", "33050 Tidal information"},
    {3, 33060, "Current, tidal stream information", "33060 Current and tidal stream information"},
    {2, 18, "Miscellaneous", ""},
    {3, 31000, "General information", "31000 Information about the Chart Display"},
    {4, 31020, "Nautical publication", "31020 Nautical publication"},
    {4, 31040, "Data scale and coverage", "31040 Data scale and coverage"},
    {3, 32000, "Natural features", "32000 Natural Features"},
    {4, 32010, "Land elevation", "32010 Dunes, hills, ridge, clifftop, contours and elevation"},
    {4, 32030, "Vegetation", "32030 Trees , vegetation, mangrove, marsh"},
    {4, 32050, "Inland waters", "32050 river or lake; also rapids, waterfall"},
    {4, 32070, "Tideway", "32070 Tideway"},
    {3, 32200, "Shore Structures", "32200 Shore Structures"},
    {4, 32220, "Non-conspicuous structure",
     "32220 Non-conspicuous landmark, building, tank, silo, water tower, wall"},
    {4, 32240, "Airport, runway", "32240 Airport, runway"},
    {4, 32250, "Roads and Railways", "32250 Railway, road, tunnel, control point"},
    {4, 32270, "Shore facilities",
     "32270 Quarry, refinery, power station, tank farm, wind farm, factory, timber yard"},
    {3, 32400, "Port features", "32400 Port features"},
    {4, 32410, "Port facilities", "32410 harbour type, customs check point"},
    {4, 32440, "Berths / docks", "32440 berth number, mooring facility, gate, dry dock, crane"},
    {3, 36000, "Administrative areas", "36000 Administrative areas"},
    {4, 36010, "Continental shelf", "36010 Continental shelf"},
    {4, 36020, "Harbour, free port, customs zone", "36020 Harbour area, free port area, customs zone"},
    {4, 36040, "Fishery zone", "36040 Fishery zone"},
    {4, 36050, "Territorial areas",
     "36050 contiguous zone, exclusive economic zone, national territorial area, territorial sea, "
     "territorial sea baseline, administration area"},
    {3, 38000, "Services", "38000 Services"},
    {4, 38010, "Radar/radio stations", "38010 Radar station, radio station"},
    {4, 38030, "Coastguard/rescue stations", "38030 Coastguard station, rescue station"},
    {4, 38210, "Small craft facilities", "38210 Small craft facilities"},
    {1, 1000, "Text", ""},
    {2, 1100, "Important text", "11 Important text"},
    {2, 1200, "Other text", "20-49 Other text"},
    {3, 1210, "Names", "21 Name for position reporting, 26 Geographic name, 29 Berth number"},
    {4, 1211, "Name for position reporting",
     "21 Name or number of buoy, beacon, daymark, light vessel, light float or offshore platform"},
    {4, 1212, "Geographic name", "26 Geographic name"},
    {4, 1213, "Berth number", "29 Berth number"},
    {3, 1220, "Light description", "23 Light description string"},
    {3, 1230, "All other",
     "24 Note on chart data or nautical publication, 25 Nature of seabed, 27 Value of magnetic variation and "
     "sewpt depth, 28 Height of islet or land feature, 30 Current velocity"},
    {4, 1231, "Note on chart data", "24 Note on chart data or nautical publication"},
    {4, 1232, "Nature of seabed", "25 Nature of seabed"},
    {4, 1233, "Magnetic variation, swept depth", "27 Value of magnetic variation and swept depth"},
    {4, 1234, "Height of land feature", "28 Height of islet or land feature"},
    {4, 1235, "Current velocity", "30 Current velocity"},
    {2, 1236, "National language", "31 National language text"},
    {1, 2000, "Independent Mariner Selections", ""},
    {2, 21010, "Unknown object", "21010 Unknown object"},
    {2, 24020, "Shallow water dangers", "24020 Isolated dangers in shallow water"},
    {2, 24050, "Above water dangers", "24050 Above water dangers"},
    {2, 31010, "Quality and accuracy", "31010 Accuracy of data, survey reliability, quality of data"},
    {2, 31011, "Low accuracy symbol", "31011 Symbol identifying low accuracy data"},
    {2, 31030, "Additional Information", "31030 Additional Information"},
    {2, 31031, "Additional Documents", "31031 Additional Documents"},
};

// Has to match the number of its row in the table, since BuildDefaultTree recognises the node by
// this value. The exception covers that node alone; its children, such as 12000 and 13000, are
// treated like the other rows.
constexpr std::int32_t kDisplayBase = 10000; // the one node the ini storage skips

} // namespace

// Builds the tree below this node in a single pass over the table, without recursion. Because a
// parent always precedes its children there, the way from the root to the latest node is all that
// has to be remembered: each row cuts that path back to its own parent, is appended to the
// parent's children and then becomes the end of the path. Siblings keep the order of the table.
void TMapViewingGroup::BuildDefaultTree()
{
    // Only the node numbered 0, the number of the first table row, may be filled; on any other
    // node the call does nothing and leaves its contents alone.
    if (number != 0)
        return;
    // Running out of memory ends the build without a report to the caller, as the method returns
    // nothing. What remains is then a leading part of the table, in which each node still has its
    // proper parent because parents are added first.
    try {
        // Has to come before the name is set and the first child is added, or it would act on the
        // new contents.
        Clear();
        // This object itself stands for the first row, so no node is created for it. Just the name
        // is taken over; the number is already known to be 0 from the test above.
        name = kDefaultTree[0].name;
        // The path of nodes from the root to the last node added, one per depth.
        std::vector<TMapViewingGroup*> path{this};
        // Starts at 1 because row 0 is this object. The later rows all have a depth of at least 1,
        // so the path never becomes empty.
        for (std::size_t i = 1; i < std::size(kDefaultTree); ++i) {
            const DefaultNode& node = kDefaultTree[i];
            // Keeps the entries for depths 0 to depth - 1, which leaves the parent last. After
            // 12420 the path is 0, 10000, 12000, 12420; the next row, 13000 at depth 2, cuts it to
            // 0, 10000 and goes under 10000. Row 13010 at depth 3 then finds 0, 10000, 13000 and
            // cuts nothing. A row that skipped a depth would make this call lengthen the path with
            // null pointers, and the parent taken below would be null.
            path.resize(static_cast<std::size_t>(node.depth));
            TMapViewingGroup& parent = *path.back();
            // Growing the container may move the earlier siblings in memory. That does no harm,
            // because the path was cut first and no longer points to them or to anything below
            // them, while the ancestors still on it sit in containers that are not being changed.
            // The last argument is false for 10000 and true for every other row.
            parent.children.emplace_back(node.number, node.name, node.description,
                                         node.number != kDisplayBase);
            // The address is taken after the insertion, when the node has reached its place. The
            // path now has depth + 1 entries, so a following row one level deeper finds this node
            // as its parent.
            path.push_back(&parent.children.back());
        }
    } catch (const std::bad_alloc&) {
        // The tree keeps what was built.
    }
}
