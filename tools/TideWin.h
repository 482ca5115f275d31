// The tide and tidal-stream window: for one tide station or tidal-stream station of the chart, the day's
// curve with the high and low waters (or the stream), the day chosen by the operator, and the values at
// the present time: height and next high and low water, or stream direction, speed and flood or ebb.
// The values come from the chart manager's tide calculators; times are GMT or the station's local time.
#pragma once

#include "platform/com/Unknown.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <string>

struct ICMCLTidalHLW;
struct ICMCLStreamCalculator;
struct IGeoObject;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TTideDiagram;

class TTideWin : public QWidget {
public:
    explicit TTideWin(QWidget* owner = nullptr);
    ~TTideWin() override;

    // Opens or re-targets the window for a tide or tidal-stream station; ignores any other object.
    void ShowAtPosition(IGeoObject* object);
    // Where the station shown lies from the place it was asked for, in the caption ("12.3 NM 045°"); an
    // empty text for a station picked on the chart.
    void SetStationRange(const QString& range);
    // Refreshes the diagrams and values for the present time (while the window is shown).
    void UpdateCurves();
    // Puts the present values back when the panels show values under the diagram cursor.
    void ShowCurrentValues();
    void SetDiagramColors(const QColor& c1, const QColor& c2, const QColor& c3, const QColor& c4,
                          const QColor& c5, const QColor& c6, const QColor& c7, const QColor& c8);

    // The present time (GMT); the chart's clock by default.
    std::function<QDateTime()> Clock;
    // The calculators are the chart manager's; tests may give others.
    std::function<ICMCLTidalHLW*()> HeightCalculatorSource;
    std::function<ICMCLStreamCalculator*()> StreamCalculatorSource;

    void m_btnCloseClick();
    void m_btnNextDateClick();
    void m_btnPrevDateClick();
    void m_dtpDateChange();
    void m_dtpDate2Change();
    void m_rbTimeGMTClick();
    void m_rbTimeLocalClick();
    void m_rbTimeGMT2Click();
    void m_rbTimeLocal2Click();
    void m_btnFloodEbbClick();
    void m_axTideMouseAction(double hours, double metres);
    void m_axStreamMouseAction(double hours, double knots);
    void TideMouseMove();

    QStackedWidget* PageControlTide = nullptr;
    QWidget *TabSheetTide = nullptr, *TabSheetStream = nullptr;
    TTideDiagram *m_axTide = nullptr, *m_axStream = nullptr;
    QRadioButton *m_rbTimeLocal = nullptr, *m_rbTimeGMT = nullptr, *m_rbTimeLocal2 = nullptr,
                 *m_rbTimeGMT2 = nullptr;
    QPushButton *m_btnPrevDate = nullptr, *m_btnNextDate = nullptr, *m_btnPrevDate2 = nullptr,
                *m_btnNextDate2 = nullptr, *m_btnClose = nullptr, *m_btnClose2 = nullptr;
    QDateEdit *m_dtpDate = nullptr, *m_dtpDate2 = nullptr;
    QLabel *m_lblDate = nullptr, *m_lblDate2 = nullptr, *m_lblMaxTide = nullptr, *m_lblMinTide = nullptr,
           *m_lblTime = nullptr, *m_lblTide = nullptr, *m_lblTime2 = nullptr, *m_lblFloodEbb = nullptr,
           *m_lblStreamDirection = nullptr, *m_lblStreamSpeed = nullptr;
    QLabel *m_pnlMaxTide = nullptr, *m_pnlMinTide = nullptr, *m_pnlCurTime = nullptr, *m_pnlCurTide = nullptr,
           *m_pnlCurTime2 = nullptr, *m_pnlStreamDirection = nullptr, *m_pnlStreamSpeed = nullptr;
    QToolButton* m_btnFloodEbb = nullptr;

    // State, read by tests.
    int m_diagramYear = 0, m_diagramMonth = 0, m_diagramDay = 0;
    double m_diagramHours = 0.0;
    bool m_gmtMode = true;
    double m_timeZone = 0.0;
    bool m_currentShown = true;
    std::string m_stationName;
    QString m_stationRange;
    QColor m_cursorColor{0, 128, 0};
    bool HoldsCalculators() const { return m_heightCalculator && m_streamCalculator; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeCalculators();
    // The present instant in the window's time base (GMT, or local = GMT - zone).
    QDateTime ReferenceTime() const;
    void SetCaption();
    void SetPanelColour(const QColor& colour);
    void ShowTideValues();
    void ShowStreamValues(bool setVisibility);
    bool ShowPageValues(bool withCurve);
    void DrawTideCurve();
    void DrawStreamCurve();
    void SwitchTimeBase(bool gmt);
    QDate DiagramDate() const;

    RefPtr<ICMCLTidalHLW> m_heightCalculator;
    RefPtr<ICMCLStreamCalculator> m_streamCalculator;
    QDateTime m_lastTime; // invalid = none
    bool m_busy = false;

public:
    // The tide layer of the databases "Professional+", "CAES", "ENC+", "JeppesenPRIMAR" when the window was
    // last shown, and where it was found ("CAES", "ENC+", "JeppesenPRIMAR"): the window switches the layer on
    // while it shows and back off when hidden.
    bool m_layerWasOn[4] = {false, false, false, false};
    bool m_layerFound[3] = {false, false, false};

private:
    void SwitchOnTideLayer();
    void RestoreTideLayer();
};
