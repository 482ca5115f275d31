// The "Danger Highlights" tool window: which kinds of danger objects the route check and the anti-grounding
// look-ahead highlight on the chart, one 32-bit word each, edited through check boxes per tab.
#pragma once

#include "common/ShowHideSteps.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QTabBar;

// Bits of a highlight word.
constexpr std::int32_t kHighlightAreas = 0x1ffe;       // the twelve special-condition areas
constexpr std::int32_t kHighlightNavHazards = 0x10000; // navigational hazards
constexpr std::int32_t kHighlightSafetyContour = 0x20000;
constexpr std::int32_t kHighlightEverything = 0x31ffe; // stored as -1 when all are set

// The word the boxes give: `base` (the anti-grounding word always has the safety-contour bit) with the
// checked bits, -1 when every shown bit is set.
std::int32_t HighlightWord(std::int32_t base, std::int32_t checkedBits);

class TDngHighlightDlg : public ShowHideSteps<QWidget> {
public:
    explicit TDngHighlightDlg(QWidget* parent = nullptr);
    ~TDngHighlightDlg() override;

    void ShowFlags();
    void StoreFlags();
    void FormShow() override;
    void FormHide() override;
    void tabMainChange();
    void ckSpecialCondAllClick(QObject* sender);
    void ckOptionClick();

    QTabBar* tabMain = nullptr; // "Route check" (0), "Anti grounding" (1)
    QCheckBox* ckSfCnt = nullptr;
    QCheckBox* ckNavHaz = nullptr;
    QCheckBox* ckSpecialCondAll = nullptr;
    QWidget* pnSpecialCond = nullptr;
    // The twelve area boxes in panel order.
    QCheckBox* areaBoxes[12] = {};
    bool updating = false;

private:
    bool AntiGroundingTab() const;
};

extern TDngHighlightDlg* DngHighlightDlg;
