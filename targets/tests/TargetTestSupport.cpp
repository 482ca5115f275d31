// Shared set-up of the target tests.
#include "targets/tests/TargetTestSupport.h"

#include "platform/geodesy/cmgbase.h"
#include "state/SetupParameters.h"
#include "targets/AisMessage.h"
#include "targets/RadarTargetSentences.h"
#include "targets/TargetConnector.h"
#include "targets/TargetHooks.h"
#include "targets/TargetReport.h"
#include "targets/TargetTable.h"

#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace targettest {

namespace {

// Puts the global target table, settings, hooks and decoder into a known state around a test, and
// supplies AIS input for it. A TargetState resets the globals when it is built and again when it
// goes, so state does not leak from one test to the next. PayloadBuilder collects bits as text and
// armours them, and Decode takes such a payload to the global message. ForEachLoggedMessage gives
// the same kind of payload from a recorded log, paired with its reference decode.
void ResetGlobals()
{
    std::memset(static_cast<void*>(TargetTable.entries), 0, sizeof TargetTable.entries);
    ResetTargetTable();
    ResetTargetTableCounters();
    TargetTable.ShownTarget = -1;
    TargetTable.CurrentTargetSlot = -1;
    TargetTable.TargetSettings = TargetSettingsRecord{};
    TargetTable.TargetClock = TargetClockRecord{};
    TargetHooks = TargetHooksRecord{};
    TargetTable.TargetReport = TargetReportRecord{};
    TargetTable.RadarOwnShip[0] = TargetTable.RadarOwnShip[1] = RadarOwnShipRecord{};
    aisDecoder.AisDecoderHooks = AisDecoderHooksRecord{};
    aisDecoder.AisMessage = AisMessageRecord{};
    aisDecoder.AisMessageText[0] = '\0';
    aisDecoder.AisMessagesTruncated = 0;
    SetupParameters.mmsi = 1;
    SetupParameters.conning_radar = false;
    TargetTable.TargetConnector.Clear();
    // Set after Clear, so these values hold whatever Clear leaves in the connector.
    TargetTable.TargetConnector.associationEnabled = false;
    TargetTable.TargetConnector.show_ass_tgt_as_ais = true;
    TargetTable.TargetConnector.ttd_corr_is_target_num = true;
    TargetTable.TargetConnector.buttons = TargetSourceButtons{};
}

} // namespace

TargetState::TargetState()
{
    // Has to come first: it overwrites the whole clock record, which is filled in below.
    ResetGlobals();
    AlarmMgr = &alarms;
    TargetTable.TargetClock.ownPositionValid = true;
    // Longitude comes first in a GeoPoint.
    TargetTable.TargetClock.ownPosition = GeoPoint{deg2nrm(5.0), deg2nrm(52.0)};
    TargetTable.TargetClock.now = 1600000000;
}

TargetState::~TargetState()
{
    // The pointer refers to a member of this object, so it is dropped before that member is
    // destroyed.
    AlarmMgr = nullptr;
    ResetGlobals();
}

int Decode(const std::string& payload, int source, char channel)
{
    AisArmouredPayload armoured;
    // A payload longer than the buffer is cut, and the text is still terminated.
    std::snprintf(armoured.text, sizeof armoured.text, "%s", payload.c_str());
    return DecodeAisMessage(armoured, source, channel, aisDecoder.AisMessage);
}

// Appends the low `width` bits of the value and drops higher ones: Add(5, 4) appends 0101, Add(9,
// 3) appends 001.
PayloadBuilder& PayloadBuilder::Add(unsigned long long value, int width)
{
    // Wider fields (zero padding) have no bits of `value` above the 64th, and a shift that far is undefined.
    for (int i = width - 1; i >= 0; --i)
        bits_.push_back(i < 64 && ((value >> i) & 1) ? '1' : '0');
    return *this;
}

PayloadBuilder& PayloadBuilder::Text(const std::string& text, int chars)
{
    for (int i = 0; i < chars; ++i) {
        const unsigned char c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[i]) : '@';
        // Codes from 64 move down to start at 0, so 'A' (65) becomes 1 and the padding '@' becomes
        // 0; blanks and digits keep their code.
        Add(c >= 64 ? c - 64 : c, 6);
    }
    return *this;
}

std::string PayloadBuilder::Armoured() const
{
    std::string out;
    for (std::size_t i = 0; i < bits_.size(); i += 6) {
        unsigned v = 0;
        for (std::size_t k = 0; k < 6; ++k)
            v = (v << 1) | (i + k < bits_.size() && bits_[i + k] == '1');
        // Values 0 to 39 map to '0' to 'W' and 40 to 63 to '`' to 'w'. The bits 00000111 give 1
        // and, padded, 48: "1h".
        out.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
    }
    return out;
}

void ForEachLoggedMessage(const QString& path,
                          const std::function<void(const LoggedMessage&, const QJsonObject&)>& each)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    std::map<std::string, std::string> parts; // payload so far by channel and sequence
    LoggedMessage pending;
    bool havePending = false;
    int lineNumber = 0;
    // A complete message waits here until a JSON line or the next sentence shows whether it has a
    // decode; clearing the flag keeps it from being delivered twice.
    auto flush = [&](const QJsonObject& json) {
        if (havePending)
            each(pending, json);
        havePending = false;
    };
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        ++lineNumber;
        if (line.startsWith('{')) {
            const QJsonObject json = QJsonDocument::fromJson(line).object();
            if (json.value("class").toString() == "AIS" || json.contains("mmsi"))
                flush(json);
            continue;
        }
        const int bang = line.indexOf('!');
        if (bang < 0 || line.mid(bang + 3, 2) != "VD")
            continue;
        const QList<QByteArray> f = line.mid(bang).split(',');
        if (f.size() < 7)
            continue;
        // A new sentence means the message before it had no decode.
        flush({});
        const int total = f[1].toInt();
        const int number = f[2].toInt();
        const std::string key = f[3].toStdString() + f[4].toStdString();
        if (number == 1)
            parts[key].clear();
        parts[key] += f[5].toStdString();
        if (number == total) {
            pending.payload = parts[key];
            pending.channel = f[4].isEmpty() ? 'A' : f[4][0];
            pending.lineNumber = lineNumber;
            havePending = true;
            parts.erase(key);
        }
    }
    flush({});
}

int Int(const QJsonObject& j, const char* key)
{
    // A missing key, a text or a number with a fraction gives 0.
    return j.value(key).toInt();
}

std::string Str(const QJsonObject& j, const char* key)
{
    return j.value(key).toString().toStdString();
}

} // namespace targettest
