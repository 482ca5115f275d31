// The docking conning panel: heading, rate of turn, the speeds along and across the hull with direction
// lamps, and the wind (the docking display); or the ship's place around the dropped anchor with the watch
// circle (the anchor-watch display). The main window's conning buttons choose the display.
#pragma once

#include "platform/vcl/ImageList.h"
#include "sensors/DockingMotion.h"
#include "tools/SkinnedPanel.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <optional>

class QLabel;
class QPushButton;
class TiAnalogDisplay;
class TiAngularGauge;
class TiLedArrow;
class TiRotationDisplay;
class TiSlider;
class TiSwitchLed;
class TiUpDown;

class TDockingForm : public TSkinnedPanel {
public:
    explicit TDockingForm(QWidget* owner = nullptr);
    ~TDockingForm() override;

    // The once-a-second step: derived speeds and rate of turn, status bits, and the displays while shown.
    void Update();
    void ApplyColourScheme() override;
    void SetBrightness(int brightness);
    void SetLabelColour(const QColor& colour);
    void ShowWindArrow();
    void RecolorImages();
    // The heading of the heading sensor, shown at once.
    void ShowHeading(float heading);
    // The start-up's settings: the rate gauge's range from the autopilot's greatest rate of turn.
    void ApplyRotMaximum(int rotMax);

    // The chart refresh's anchor watch.
    void CheckAnchorWatch();

    // The display: docking (true) or anchor watch (false); FormShow lays the panel out for it.
    bool DockingDisplay() const { return dockingDisplay; }
    void SetDockingDisplay(bool docking) { dockingDisplay = docking; }
    void FormShow();

    // Event handlers.
    void sArrowClick();
    void iWindClick();
    void slModeChangeUser();
    void ssRangePositionChange();
    void udRangeChangingEx(bool up);
    void btnClearClick();

    bool RelativeWind() const { return relativeWind; }
    int WindUnit() const { return windUnit; }
    int ShownWindRange() const { return windRange; }
    double WatchRadius() const { return watchRadius; }
    bool AnchorAlertActive() const { return anchorAlertActive; }
    bool OffPlot() const { return offPlot; }
    std::optional<QPoint> LastDot() const { return lastDot; }
    QColor TrailColour() const { return trailColour; }
    QColor AlarmColour() const { return alarmColour; }
    QColor IndicatorColour() const { return indicatorColour; }

    QLabel* iLabel1 = nullptr;
    TiAnalogDisplay* iHdt = nullptr;
    TiAngularGauge* sRot = nullptr;
    TiAnalogDisplay* iRot = nullptr;
    TiAnalogDisplay* iSog = nullptr;
    TiLedArrow* iLedForward = nullptr;
    TiLedArrow* iLedBackward = nullptr;
    TiAnalogDisplay* iTransBow = nullptr;
    TiAnalogDisplay* iTransStern = nullptr;
    TiLedArrow* iLedStbdBow = nullptr;
    TiLedArrow* iLedPortBow = nullptr;
    TiLedArrow* iLedStbdStern = nullptr;
    TiLedArrow* iLedPortStern = nullptr;
    TiRotationDisplay* sArrow = nullptr;
    QLabel* iLabel2 = nullptr;
    TiAnalogDisplay* iWind = nullptr;
    QWidget* pnBow = nullptr;
    QLabel* PlotBow2 = nullptr;
    QLabel* PlotBow = nullptr;
    TiAnalogDisplay* iDrift = nullptr;
    TiAnalogDisplay* iRange = nullptr;
    QLabel* iLabel3 = nullptr;
    TiSlider* ssRange = nullptr;
    QLabel* iLabel4 = nullptr;
    QLabel* iLabel5 = nullptr;
    TiUpDown* udRange = nullptr;
    TiSwitchLed* slMode = nullptr;
    QPushButton* btnMove = nullptr;
    QPushButton* btnClear = nullptr;
    TImageList* ImageList = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateDockingControls();
    void CreateAnchorControls();
    void ShowDocking();
    void ShowWind();
    void ReloadPlot();
    QImage PlotImage(const QLabel* plot) const;

    bool dockingDisplay = true;
    bool relativeWind = false;
    int windUnit = 0;
    int windRange = -1;
    double watchRadius = 10.0;
    bool radiusBeingSet = false;
    bool anchorAlertActive = false;
    bool offPlot = false;
    std::optional<QPoint> lastDot;
    int paintedScheme = -1;
    QColor indicatorColour, alarmColour, digitColour, trailColour;
    double previousHeading = 0.0;
    DockingHeadingHistory history;
    DirectionFlags along, bow, stern;
    double speeds[3] = {};
};

// The panel; null until created.
extern TDockingForm* DockingForm;
