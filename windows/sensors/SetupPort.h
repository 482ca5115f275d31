// The "Nmea data inputs" window: for each of the 15 sensor slots where its data come from, which sentence
// is expected, the operator's description and whether data are arriving; the choice of the primary
// position sensor and whether both positions are drawn. The configuration itself is the set-up program's.
#pragma once

#include "common/ShowHideSteps.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;

constexpr int kSetupPortRows = 15;

// The id column's text of grid row 1..15 from the slot's sentence choice; the wind row (14) follows the
// depth slot's choice.
QString SensorSentenceText(int row, std::uint8_t choice, std::uint8_t depthChoice);
// The source column's text of a slot's source value; `sfi` is the slot's network identity.
QString SensorSourceText(std::uint8_t source, const char* sfi);

class TSetupPort : public ShowHideSteps<QWidget> {
public:
    explicit TSetupPort(QWidget* parent = nullptr);

    // The data column and the primary position list's state; the main window's second tick calls it while
    // the window is shown.
    void Update();
    void FormShow() override;
    void FormHide() override;
    bool FormKeyDown(QKeyEvent* event);
    void SensorGridMouseDown(int row);
    void cbPosChange();
    void ckBothClick();
    void Button1Click();

    QTableWidget* SensorGrid = nullptr;
    QLabel* tx1 = nullptr;
    QComboBox* cbPos = nullptr;
    QLabel* tx2 = nullptr;
    QCheckBox* ckBoth = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillGrid();
    void SelectPrimaryPosition();
    bool filling = false;
};
