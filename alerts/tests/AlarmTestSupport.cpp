// Shared set-up of the alert tests.
#include "alerts/tests/AlarmTestSupport.h"

#include "sensors/OutputSettings.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/TrackControlState.h"
#include "state/SetupParameters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace alerttest {

// Gives the alert tests a known start and a way to read the manager's results. The fixture's
// constructor resets the globals, puts the manager on the test clock and publishes it through
// AlarmMgr; its destructor resets the globals again, so nothing leaks into the next test. The Take
// functions empty one output queue each, and WithChecksum builds the sentences that tests send or
// expect.
void ResetAlertGlobals()
{
    std::memset(&SetupParameters, 0, sizeof SetupParameters);
    // Must follow the memset, which would otherwise set it back to zero.
    SetupParameters.port_alarm = 255;
    OutputSettings.TrackControlAvailable = true;
    AlertSettings = AlertSettingsRecord{};
    SensorData = {};
    TrackControl.TrackControlMode = '-';
    TrackControl.AutopilotSteeringMode = 0;
    for (PositionSensorRecord& r : PositionSensors.PositionSensorRecords)
        r = PositionSensorRecord{};
    AlarmMgr = nullptr;
}

std::string WithChecksum(const std::string& body)
{
    unsigned sum = 0;
    // Starts at 1 because the checksum leaves out the leading '$'. An XOR of bytes stays within
    // 255, so two hex digits are enough.
    for (std::size_t i = 1; i < body.size(); ++i)
        sum ^= static_cast<unsigned char>(body[i]);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return body + tail;
}

bool ChecksumValid(const std::string& sentence)
{
    const std::size_t star = sentence.rfind('*');
    // The star is followed by two digits, CR and LF, five characters with the star itself;
    // anything shorter or longer fails before the checksum is compared.
    return star != std::string::npos && sentence.size() == star + 5 &&
           WithChecksum(sentence.substr(0, star)) == sentence;
}

AlarmTest::AlarmTest()
{
    ResetAlertGlobals();
    // The clock is set before the reset so that the start-up period is measured on the test's
    // time.
    manager_.SetClock([this] { return now_; });
    manager_.Reset(true);
    AlarmMgr = &manager_;
}

AlarmTest::~AlarmTest()
{
    ResetAlertGlobals();
}

// The pointer leads into the manager's list, so look the alert up again after a call that may
// remove it.
TAlarm* AlarmTest::Find(int id)
{
    for (TAlarm& a : manager_.Alerts)
        if (a.Id == id)
            return &a;
    return nullptr;
}

SentenceList AlarmTest::TakeAlarmPort()
{
    SentenceList out;
    manager_.TakeAlarmPortQueue(&out);
    return out;
}
SentenceList AlarmTest::TakeVdr()
{
    SentenceList out;
    manager_.TakeVdrQueue(&out);
    return out;
}
SentenceList AlarmTest::TakeIns()
{
    SentenceList out;
    manager_.TakeInsQueue(&out);
    return out;
}
SentenceList AlarmTest::TakeAutopilot()
{
    SentenceList out;
    manager_.TakeAutopilotQueue(&out);
    return out;
}

} // namespace alerttest
