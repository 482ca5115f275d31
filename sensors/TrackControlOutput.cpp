// Track-control data for the autopilot.
#include "sensors/TrackControlOutput.h"

#include "app/SetupParameters.h"
#include "sensors/SerialPortTable.h"

#include <cstdio>

std::string FormatTrackControlData(double laneNm)
{
    char text[80];
    std::snprintf(text, sizeof text, "$EIHTD,,,,,,,,,,,%.2f,,,,,,", laneNm);
    std::string sentence(text);
    AppendNmeaChecksum(sentence);
    return sentence;
}

bool SendTrackControlData(double laneNm)
{
    const int type = SetupParameters.tc_ap_type;
    if (type != 0 && type != 2)
        return false;
    const int port = ComPortOfSlot(kTrackControlPortSlot);
    if (port == 0 || !ComPortNumberHasHandle(port))
        return false;
    return WriteComPort(port - 1, FormatTrackControlData(laneNm));
}
