// The decoding of an assembled AIS message into the target table.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "sensors/AisArmouredPayload.h"
#include "targets/TargetTable.h"

#include <cstdint>
#include <functional>
#include <string>

// Meteorological and hydrographic values of a station as received (message 8), unscaled; the data of a
// station record of the AIS information store.
struct MetHydroData {
    std::uint8_t day, hour, minute, reserved0;
    std::uint16_t windDirection, gustDirection, airTemperature, dewPoint, airPressure, waterLevel;
    std::uint16_t current2Direction, surfaceCurrentDirection, current3Direction, waveDirection;
    std::uint16_t swellDirection, waterTemperature, salinity;
    std::uint8_t averageWind, windGust, humidity, pressureTendency, visibility, waterLevelTrend;
    std::uint8_t surfaceCurrentSpeed, current2Speed, current2Level, current3Speed, current3Level;
    std::uint8_t waveHeight, wavePeriod, swellHeight, swellPeriod, seaState, precipitation, ice;
    std::uint8_t format; // channel character (FI 11) or channel character + 20 (FI 31)
    std::uint8_t reserved1;
};
static_assert(sizeof(MetHydroData) == 50);

// The fields of one decoded message. A message sets only the fields it carries: the others keep what the
// caller's record held.
struct AisMessageRecord {
    int type = 0; // message identifier
    std::uint32_t mmsi = 0;
    std::int8_t navStatus = 0;
    std::int32_t lonRaw = 0;
    std::int32_t latRaw = 0;
    GeoPoint pos;
    std::uint16_t cog = 0;
    std::uint16_t sog = 0;
    std::uint16_t heading = 0;
    std::int8_t rot = 0;
    std::uint8_t timeStamp = 0;
    std::uint8_t posAccuracy = 0;
    std::uint8_t aisFlags = 0;
    std::uint8_t repeat = 0;
    AisStaticData staticData;
    MetHydroData metData{};
};

// Decodes the payload into `message` and applies it: source 1 VDM (other vessels), 2 own-vessel VDO.
// Returns 0 when nothing was applied, the result of UpdateAisTarget, or for an own-vessel position report
// its validity (1/0). message.type is set only for a message taken in.
int DecodeAisMessage(const AisArmouredPayload& payload, int source, char channel, AisMessageRecord& message);

// Converts message.lonRaw/latRaw to message.pos; false for a position that is not available, not on the
// earth, or (VDM) beyond the range filter.
bool ConvertAisPosition(AisMessageRecord& message, int source, bool stationFormat);

// The date and time of a message header, as the messages list shows them.
std::string AisMessageTimeText(std::int64_t secondsSince1970);

// Shows and stores the safety-related text in AisMessageText.
void ShowAisTextMessage(std::uint32_t sender, std::uint32_t destination, int messageType);

// Calls of the decoding into the AIS information store and the target data dialog. Each may be empty.
struct AisDecoderHooksRecord {
    // Station records of the information store, keyed by station key (subkey 0).
    std::function<bool(std::uint32_t key, MetHydroData&)> stationFind;
    std::function<void(std::uint32_t key, const MetHydroData&, bool existed)> stationStore;
    // A message record keyed by the time of receipt.
    std::function<void(std::int32_t key, const std::string& data)> messageStore;
    // The dialog shows a text message with its header on its "Message" page, "Safety" checked.
    std::function<void(const std::string& header, const std::string& text)> showTextMessage;
    // The dialog shows the AIS unit's alarm for acknowledgement.
    std::function<void(int alarm, const std::string& text)> showAlarm;
};

// The own-vessel AIS alarm shown in the target window (an ALR from the AIS transponder); `shown` until it
// is acknowledged.
struct AisAlarmDisplay {
    bool shown = false;
    int alertNumber = 0;
    char text[96] = {};
};

// The decoder's state; one for the whole program, as the AIS input is.
struct AisDecoderState {
    // The record that the sentence input, the radar target sentences and the replay decode into and hand
    // to the table update. It is kept between reports: the update takes what a report does not carry from
    // the reports before it (a station's time stamp, the repeat indicator a radar report is compared with).
    AisMessageRecord AisMessage;
    // The text of the last decoded safety-related message (12, 14).
    char AisMessageText[kAisMessageSize] = {};
    // Messages handed to the decoder so far, per source (1 VDM, 2 VDO); index 0 unused.
    int AisMessagesDecoded[3] = {};
    // Messages refused because their payload is shorter than their type needs.
    int AisMessagesTruncated = 0;
    AisDecoderHooksRecord AisDecoderHooks;
    AisAlarmDisplay AisAlarm;
};
extern AisDecoderState aisDecoder;

// Makes the own AIS record the selected target and shows it with the alarm caption and text.
void ShowAisAlarm(int alertNumber, const char* text);
