// Shared set-up of the target tests: a clean table, settings and hooks, and AIS sentence helpers.
#pragma once

#include "alerts/AlarmManager.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <string>

namespace targettest {

// Resets the table, the settings, the hooks and the decoder, installs an alert manager and an own ship
// at 52 N 5 E with a valid position and MMSI 1.
class TargetState {
public:
    TargetState();
    ~TargetState();
    AlarmManager alarms;
};

// Decodes an armoured payload (no fill bits) as VDM (1) or VDO (2) into AisMessage.
int Decode(const std::string& payload, int source = 1, char channel = 'A');

// Builds an armoured payload field by field, most significant bit first.
class PayloadBuilder {
public:
    PayloadBuilder& Add(unsigned long long value, int width);
    PayloadBuilder& Signed(long long value, int width)
    {
        return Add(static_cast<unsigned long long>(value), width);
    }
    // A 6-bit text of `chars` characters, padded with at signs.
    PayloadBuilder& Text(const std::string& text, int chars);
    // The armoured characters; the last one padded with zero bits.
    std::string Armoured() const;
    int Bits() const { return static_cast<int>(bits_.size()); }

private:
    std::string bits_;
};

// A field of a reference decode as a number and as text.
int Int(const QJsonObject& j, const char* key);
std::string Str(const QJsonObject& j, const char* key);

// One complete message of a log with its channel.
struct LoggedMessage {
    std::string payload;
    char channel = 'A';
    int lineNumber = 0;
};

// Reads the VDM/VDO sentences of a log, joins multi-part messages and calls `each` for every complete
// message with the JSON decode that follows it in a reference file (empty when there is none).
void ForEachLoggedMessage(const QString& path,
                          const std::function<void(const LoggedMessage&, const QJsonObject&)>& each);

} // namespace targettest
