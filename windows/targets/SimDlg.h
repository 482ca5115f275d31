// The simulated-target window: course, speed and age of the start of a simulated target, the one the
// target data window shows or a new one started at the chart centre. The one-second tick moves it.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The next speed of the speed up-down's step, knots: up (`up` true) or down; unchanged at the ends.
float SteppedSimSpeed(float speed, bool up);

// Puts a new simulated target into the first free slot of 0..1999 at `start`, `startTime` seconds since
// 1970; returns the slot, -1 when the table is full.
int NewSimulatedTarget(const GeoPoint& start, std::int32_t startTime);

class TSimDlg : public QWidget {
public:
    explicit TSimDlg(QWidget* owner = nullptr);
    ~TSimDlg() override;

    QLabel* txTop = nullptr;
    QSpinBox* udCourse = nullptr;
    QLineEdit* edSpeed = nullptr;
    QSpinBox* udSpeed = nullptr; // steps only; the speed text is edSpeed's
    QSpinBox* udHour = nullptr;
    QSpinBox* udMin = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
    float Speed = 0.0f;

    // The chart centre a new simulated target starts at, taken when the window shows for a new one.
    GeoPoint NewStart;
    // Shows the window for a new simulated target, whatever the target data window shows.
    void StartNew();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OKBtnClick();
    void CancelBtnClick();
    int editedSlot_ = -1; // the shown simulated target the window edits, -1 for a new one
    bool newRequested_ = false;
};

extern TSimDlg* SimDlg;
