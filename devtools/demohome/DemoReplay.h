// A recorded demo voyage for the replay on the "Log" page, so that a new working folder has one to show.
#pragma once

#include <QDate>
#include <QString>

#include <string>

namespace demohome {

// The recorded voyage's first minute (local time) and its length in minutes.
inline constexpr int kDemoReplayFirstMinute = 12 * 60;
inline constexpr int kDemoReplayMinutes = 20;

// Writes the day file of `day` in Replay/ of `home`: the own ship up the demo harbour's fairway at 8 knots
// from 12:00 for twenty minutes, the chart following it, and two AIS vessels, one coming down the fairway
// and one lying at anchor. A day file already there is left as it is. False with `error` set when the file
// cannot be written.
bool WriteDemoReplay(const QString& home, const QDate& day, std::string* error);

} // namespace demohome
