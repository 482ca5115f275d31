// The alert definition table.
#include "alerts/AlarmDefinitions.h"

namespace {

struct Row {
    int id;
    char category;
    std::uint8_t persistent;
    int fontSize;
    const char* text;
};

constexpr Row kRows[] = {
    {0, 'B', 0, 32, "ALARM"},
    {257, 'A', 1, 15, "Crossing\nSafety Contour"},
    {258, 'A', 0, 32, "Lost CPA"},
    {259, 'A', 1, 32, "Ship CPA"},
    {281, 'A', 0, 32, "Lost AIS"},
    {260, 'A', 0, 32, "Point Info"},
    {261, 'A', 1, 32, "OFF TRACK"},
    {262, 'A', 0, 32, "New WP"},
    {263, 'B', 1, 15, "Lost Sensor\nPosition 1"},
    {264, 'B', 1, 15, "Lost Sensor\nPosition 2"},
    {284, 'B', 1, 15, "ALL POSITION\nSENSORS LOST"},
    {274, 'B', 1, 15, "Lost Sensor\nHeading 1"},
    {275, 'B', 1, 15, "Lost Sensor\nHeading 2"},
    {285, 'B', 1, 15, "ALL HEADING\nSENSORS LOST"},
    {276, 'B', 1, 15, "Lost Sensor\nWater Speed"},
    {273, 'B', 1, 32, "MONITOR"},
    {265, 'B', 1, 15, "Sensor Error\nPos.1 Wrong Datum"},
    {266, 'B', 1, 15, "Sensor Error\nPos.2 Wrong Datum"},
    {267, 'A', 1, 32, "Danger OBJ"},
    {268, 'B', 1, 15, "Heading difference\nlimit exeeded"},
    {272, 'B', 1, 15, "Pos sensors difference\nlimit exeeded"},
    {269, 'A', 0, 32, "NAVIGATOR"},
    {270, 'B', 1, 32, "AUTOPILOT"},
    {271, 'A', 0, 32, "Final WP"},
    {277, 'B', 1, 32, "Low Speed"},
    {282, 'B', 1, 15, "Ais vessel watch\narea alert"},
    {283, 'A', 1, 32, "ANCHOR"},
    {524, 'A', 1, 15, "Area with\nspecial conditions"},
    {558, 'B', 1, 15, "Lost Sensor\nPosition 1"},
    {559, 'B', 1, 15, "Lost Sensor\nPosition 2"},
    {525, 'B', 1, 15, "Lost Sensor\nCOG/SOG 1"},
    {526, 'B', 1, 15, "Lost Sensor\nCOG/SOG 2"},
    {527, 'B', 1, 15, "Lost Sensor\nHeading 1"},
    {528, 'B', 1, 15, "Lost Sensor\nHeading 2"},
    {529, 'B', 1, 15, "Lost Sensor\nWater Speed"},
    {530, 'B', 0, 15, "Lost Sensor\nRadar Arpa 1"},
    {531, 'B', 0, 15, "Lost Sensor\nRadar Arpa 2"},
    {532, 'B', 0, 15, "Lost Sensor\nRadar Cursor 1"},
    {533, 'B', 0, 15, "Lost Sensor\nRadar Cursor 2"},
    {534, 'B', 1, 15, "Lost Sensor\nAIS"},
    {535, 'B', 0, 15, "Lost Sensor\nDepth"},
    {536, 'B', 1, 15, "Lost Sensor\nRelative Wind"},
    {537, 'B', 0, 15, "Lost Sensor\nRoute"},
    {538, 'A', 1, 15, "Navigational\nHazard"},
    {511, 'B', 0, 32, "ALARM"},
    {767, 'B', 0, 32, "WARNING"},
    {539, 'B', 1, 15, "Lost backup link\nto other Skarvon"},
    {540, 'A', 0, 15, "Change Course\nearly warning"},
    {541, 'A', 0, 15, "Change Course\nLAST warning"},
    {567, 'A', 0, 15, "Approaching final\nwaypoint"},
    {542, 'A', 1, 32, "Ship CPA"},
    {547, 'B', 1, 15, "Missing netw. connection\n(Skarvon Setup Export IP)"},
    {548, 'A', 1, 15, "Target buffer use > 95%\nReduce Ais range"},
    {549, 'A', 1, 15, "Target buffer full\nReduce Ais range"},
    {550, 'B', 1, 15, "Ais vessel watch\narea alert"},
    {551, 'A', 1, 32, "ANCHOR"},
    {552, 'B', 1, 15, "Sounder position err.\nSetup / Sounder"},
    {553, 'B', 1, 15, "Lost synchronization\nlink for charts"},
    {554, 'B', 1, 15, "Updating charts, Anti\ngrounding is not active"},
    {555, 'B', 1, 15, "Lost connection\nto Skarvon Keypad"},
    {556, 'B', 1, 15, "System watchdog\noffline"},
    {557, 'B', 1, 15, "Lost connection to\nBAM"},
    {560, 'A', 0, 15, "TRACK CONTROL\nSTOPPED"},
    {561, 'B', 1, 15, "Back-up Navigator\nalarm active"},
    {562, 'B', 1, 15, "Switch to Heading\nControl or Manual"},
    {563, 'A', 1, 15, "Course difference\nlimit exceeded"},
    {564, 'B', 1, 32, "Low Speed"},
    {565, 'B', 1, 32, "AUTOPILOT"},
    {566, 'B', 1, 15, "Lost autopilot alert\ncommunication"},
    {568, 'B', 0, 15, "Valid Position\nSource is available"},
    {569, 'B', 0, 15, "Valid Speed Source\nis available"},
    {1025, 'B', 1, 15, "All time limited chart\nobjects shown"},
    {1026, 'B', 1, 15, "Refer to paper charts"},
    {1027, 'B', 1, 15, "Refer to paper charts or S52 presentation"},
    {1028, 'B', 1, 15, "Sleeping AIS target\nfilter is active"},
    {1029, 'B', 1, 15, "Sleeping AIS class B\nfilter is active"},
    {1030, 'B', 1, 15, "AIS lost target\nalert disabled"},
    {1032, 'B', 1, 15, "Refer to Navtex window\nfor full message list"},
    {1033, 'A', 1, 15, "Area with\nspecial conditions"},
    {1034, 'A', 1, 15, "Navigational\nHazard"},
    {1035, 'B', 1, 15, "Lost Sensor\nHeading 1"},
    {1036, 'B', 1, 15, "Lost Sensor\nHeading 2"},
    {1037, 'B', 1, 15, "No screenshot contact\nwith VDR"},
    {1038, 'B', 1, 15, "Lost sensor integrity\ninfo from INS"},
};

} // namespace

std::vector<TAlarmBoxMsg> BuildAlarmDefinitions()
{
    std::vector<TAlarmBoxMsg> rows;
    rows.reserve(std::size(kRows));
    for (const Row& r : kRows)
        rows.push_back({r.id, r.persistent, r.category, 0, r.fontSize, r.text});
    return rows;
}

int DefaultPriority(int id)
{
    if (id & kAlarmBit)
        return kPriorityAlarm;
    if (id & kWarningBit)
        return kPriorityWarning;
    if (id & kCautionBit)
        return kPriorityCaution;
    return kPriorityNone;
}

int AlertNumberOfId(int id)
{
    if (id < 1000)
        return id;
    if (id <= 1024)
        return 999;
    return id - 1024;
}

bool StandardBamId(int id, int& bamId, int& fixedInstance)
{
    fixedInstance = 0;
    switch (id) {
    case 257:
        bamId = 171;
        return true;
    case 261:
        bamId = 172;
        return true;
    case 524:
    case 1033:
        bamId = 173;
        return true;
    case 260:
        bamId = 174;
        return true;
    case 265:
    case 266:
        bamId = 175;
        fixedInstance = id - 264;
        return true;
    case 556:
        bamId = 176;
        return true;
    case 558:
    case 559:
        bamId = 170;
        fixedInstance = id - 557;
        return true;
    default:
        return false;
    }
}
