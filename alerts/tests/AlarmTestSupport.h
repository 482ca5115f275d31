// Shared set-up of the alert tests: clean settings, a manager on a clock the test moves, and helpers.
#pragma once

#include "alerts/AlarmManager.h"

#include <gtest/gtest.h>

#include <string>

namespace alerttest {

// Every global the alert manager reads back to its start state: settings record zeroed, autopilot type
// 0 with track control available, default alert settings, no sensor data, no operator activity pending,
// no track mode.
void ResetAlertGlobals();

// "$<body>*hh\r\n" computed independently of the code under test (body starts with '$').
std::string WithChecksum(const std::string& body);

// True when the sentence ends in a correct "*hh\r\n".
bool ChecksumValid(const std::string& sentence);

class AlarmTest : public ::testing::Test {
protected:
    AlarmTest();
    ~AlarmTest() override;

    // Moves the manager's clock on.
    void Advance(double seconds) { now_ += seconds * AlarmManager::kSecond; }
    // The first alert with this identifier; null when none.
    TAlarm* Find(int id);
    // The sentences queued for the alarm port, VDR, INS and track-control ports (taken).
    SentenceList TakeAlarmPort();
    SentenceList TakeVdr();
    SentenceList TakeIns();
    SentenceList TakeAutopilot();

    double now_ = 46000.5; // noon
    int events_ = 0;
    // What the manager's owner is told, when a test wants to see it; otherwise the owner counts changes.
    AlarmManager::EventCallback onEvent_;
    AlarmManager manager_{true, [this](int event, int value, int a, int b, const char* text) {
                              if (onEvent_)
                                  return onEvent_(event, value, a, b, text);
                              if (event == 0)
                                  ++events_;
                              return 0;
                          }};
};

} // namespace alerttest
