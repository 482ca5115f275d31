// The past-track window: which recorded tracks are drawn (a fixed span or a recent period), their names and
// time marks, the secondary past track, track colours, and the chart actions that select, colour or delete
// tracks. It keeps no state of its own: every control stands for a setting and writes it at once.
#pragma once

#include "userdb/TrackWindow.h"

#include <QDateTime>
#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Days of a line of the recent-period list; line 0 is `firstLineHours` hours.
double TrackPeriodDays(int line, double firstLineHours);
// The line of the recent-period list that shows `days`; -1 none. `lines` is the list's length.
int TrackPeriodLine(double days, int lines);
// The maximum deviation typed as text, in hundredths of a nautical mile; false when it does not convert or
// is not finished ("", a leading or trailing separator).
bool ParseTrackDeviation(const QString& text, int& hundredths);

class TTrackDlg : public QWidget {
public:
    explicit TTrackDlg(QWidget* owner = nullptr);
    ~TTrackDlg() override;
    // The simplification field shows its setting again (after typing has paused).
    void ResyncFields();

    QPushButton *btnShow = nullptr, *btnHide = nullptr;
    QGroupBox *gbPrimary = nullptr, *gbSecondary = nullptr, *gbTrackConv = nullptr;
    QCheckBox *ckShowName = nullptr, *ckShowMark = nullptr;
    QComboBox *cbMark1 = nullptr, *cbMark2 = nullptr, *cbTimeLast = nullptr;
    QRadioButton *rbSpan = nullptr, *rbLast = nullptr, *rb1h = nullptr, *rb12h = nullptr;
    QLabel *txFrom = nullptr, *txTo = nullptr, *txAfter = nullptr, *pnTotal = nullptr;
    QDateEdit *TimeFrom = nullptr, *TimeTo = nullptr, *TimeAfter = nullptr;
    QPushButton *btnSelect = nullptr, *btnColor = nullptr, *pnColor = nullptr, *btnDel = nullptr;
    std::array<QPushButton*, 6> swatches{};
    QCheckBox *ckVisible2 = nullptr, *ckMark2 = nullptr, *ckTrack2Route = nullptr;
    QLineEdit* edTrackConv = nullptr;
    QSpinBox* udTrackConv = nullptr;
    QPushButton* btnExecute = nullptr;
    QDateTime LastKeyTime;

    void btnHideClick();
    // The colour swatches in the current scheme's object colours.
    void ApplyColours();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetSpanMode(bool fixed);
    void EndWith(bool tracksShown);
    bool loading_ = false;
};

extern TTrackDlg* TrackDlg;
