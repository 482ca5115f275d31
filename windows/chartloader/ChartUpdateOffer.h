// The main window's side of chart update notices: the monitor about hourly, the offer on the message panel
// and its "Load Charts".
#pragma once

class TForm1;

namespace chartupdates {

// Seconds until the next monitor run and until the next look for a notice; counted down each second by
// the main window that holds them.
struct OfferCountdowns {
    int MonitorSeconds = 3600;
    int NoticeSeconds = 10;
};

// One second of the main window: starts the monitor when due and offers a waiting notice.
void SecondTick(TForm1& form);
// "Load Charts" of the offer: 1-click loading of the folders it was made for.
void LoadOfferedCharts();

} // namespace chartupdates
