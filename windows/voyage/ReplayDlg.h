// The replay window: a recorded day shown again on the chart from a chosen time, minute by minute, at a
// chosen speed.
#pragma once

#include "voyage/ReplayReader.h"

#include <QDate>
#include <QWidget>

#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimeEdit;

class TReplayDlg : public QWidget {
public:
    explicit TReplayDlg(QWidget* parent = nullptr);
    ~TReplayDlg() override;

    void btnStartClick();
    void btnSpdClick();
    void tbSpdChange();
    void dtTimeChange();
    // Opens the day's file at `minute` and holds its first record; false when nothing is found.
    bool OpenReplayAt(int minute);
    // Applies the held minute's records, shows its time and runs one main cycle; false at the end.
    bool ReplayStep();
    void StopReplay();
    // The one-second tick while replay mode is on.
    void SecondTick();
    // The speed factor the own ship and the targets move on by between steps ("Use DR"), asked once per
    // own-ship update: 0 while stopped, without "Use DR", in the last second before a step and in the
    // first update after a step (the replayed positions stand then).
    int TakeDeadReckoningFactor();

    QDateEdit* dtDate = nullptr;
    QTimeEdit* dtTime = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnSpd = nullptr;
    QSlider* tbSpd = nullptr;
    QLineEdit* edSpd = nullptr;
    QCheckBox* ckDR = nullptr;
    QLabel* lbDamage = nullptr;

    bool Running = false;
    int SpeedFactor = 1;
    int StepSeconds = 60;
    int ReplayTickCount = 0;
    QDate ReplayDate;
    ReplayReader Reader;
    // The vessel the chart centres on when its first replayed record arrives (the AIS register's choice);
    // -1 none.
    std::int64_t ReplayVesselToCentre = -1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The replay stops at a damaged record and says where.
    void ReportDamage();
    std::vector<ReplayRecord> minute_;
    bool stepRead_ = false;
};

extern TReplayDlg* ReplayDlg;
