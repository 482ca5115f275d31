// The two chart notices that say danger highlighting is partly or wholly off, and their hint texts.
#pragma once

#include <cstdint>
#include <string>

// The notice states the static layer shows as chart notices.
struct TVrlNoticeStates {
    bool HighlightsOff = false;
    std::string HighlightsHint;
    bool RouteHighlightsOff = false;
    std::string RouteHighlightsHint;
    // The other notices' states, recomputed by the chart information step.
    bool AtOwnShip = false;
    bool NoEnc = false;
    bool NonEcdisPresentation = false;
    bool BetterEnc = false;
    std::uint32_t BetterScale = 20000000;
    bool ReplayMode = false;
    bool ChartInfoNotUpToDate = false;
    // The outdated ENC cells by name: one line, and three lines for the notice's hint.
    std::string ChartCurrencyText1;
    std::string ChartCurrencyText2;
    bool NonEncData = false;
    bool NotRealTime = false;
    bool Overlap = false;
    bool UpdateReviewOn = false;
    bool UpdateReviewAll = false;
    bool RelativeVectors = false;
    bool EcsMode = false;
    bool BrightnessAbove = false;
    bool BrightnessBelow = false;

    bool operator==(const TVrlNoticeStates&) const = default;
};
extern TVrlNoticeStates VrlNoticeStates;

// Route highlights are shown: always by the setting while no course-deviation panel shows, or while the
// anti-grounding alerts window lists route check results.
bool RouteHighlightsShown();
// The anti-grounding alerts window is shown and lists route check results.
bool AlertsWindowListsRouteResults();
// The main window's course-deviation panel (`WpPanel`) is shown.
bool CourseDeviationPanelShown();
// Decides both notices and their hints from the highlight words; asks for a chart redraw on a change.
void updateHighlightNotices();
