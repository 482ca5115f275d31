// The assembled AIS message and the own-vessel AIS alarm display.
#include "targets/AisMessage.h"

#include <cstdio>

char AisMessageBuffer[kAisMessageSize] = {};
int AisMessagesDecoded[3] = {};
AisAlarmDisplay AisAlarm;

int DecodeAisMessage(int kind, char channel)
{
    if (kind == 1 || kind == 2)
        ++AisMessagesDecoded[kind];
    return 0;
}

void ShowAisAlarm(int alertNumber, const char* text)
{
    AisAlarm.shown = true;
    AisAlarm.alertNumber = alertNumber;
    std::snprintf(AisAlarm.text, sizeof AisAlarm.text, "%s", text ? text : "");
}
