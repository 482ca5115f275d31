// "Radar overlay correction": the service engineer's heading offset, range offset and radar source of the
// radar overlay, stored in the settings record and applied to the radar overlay manager at once.
#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QSpinBox;
class QToolButton;

class TRadarDlg : public QWidget {
public:
    explicit TRadarDlg(QWidget* owner);

    QLabel *Label1, *txHead, *Label2, *txRange, *Label3, *txTime, *txSkip;
    QSlider *tbHead, *tbRange;
    QSpinBox* csSelect;
    QToolButton *btnRadar1, *btnRadar2;

    void tbHeadChange();
    void tbRangeChange();
    void csSelectChange();
    void btnRadar1Click();
    void btnRadar2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadRadar(bool second);
};
