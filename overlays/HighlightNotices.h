// The two chart notices that say danger highlighting is partly or wholly off, and their hint texts.
#pragma once

#include <string>

// The notice states the static layer shows as chart notices.
struct TVrlNoticeStates {
    bool HighlightsOff = false;
    std::string HighlightsHint;
    bool RouteHighlightsOff = false;
    std::string RouteHighlightsHint;

    bool operator==(const TVrlNoticeStates&) const = default;
};
extern TVrlNoticeStates VrlNoticeStates;

// Route highlights are shown: always by the setting while no course-deviation panel shows, or while the
// anti-grounding alerts window lists route check results.
bool RouteHighlightsShown();
// Decides both notices and their hints from the highlight words; asks for a chart redraw on a change.
void updateHighlightNotices();
