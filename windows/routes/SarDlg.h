// The search-and-rescue pattern window: lays out a sector, expanding square or parallel track search from
// the own ship or the chart centre, previews it on the chart while shown and stores it as a route or a
// mariner's line; its QRS frames are drawn by the chart overlay.
#pragma once

#include "common/ShowHideSteps.h"
#include "platform/geodesy/GeoTypes.h"
#include "routes/SarPattern.h"

#include <QDateTime>
#include <QWidget>

#include <array>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QSpinBox;

// A frame of the QRS type: where the overlay draws it.
struct SarQrsFrame {
    GeoPoint position;
    int legTenths = 0;
    double course = 0.0;
};

class TSarDlg : public ShowHideSteps<QWidget> {
public:
    explicit TSarDlg(QWidget* owner = nullptr);
    ~TSarDlg() override;

    // The pattern of the present settings: drawn as a polyline shifted by (shiftX, shiftY) pixels on
    // `canvas` in preview, else stored as a route, or as a mariner's line when asLine.
    void BuildPattern(bool preview, bool asLine, int shiftY, int shiftX, QPainter* canvas = nullptr);
    // The points BuildPattern lays out for the present settings.
    std::vector<GeoPoint> PatternPoints();

    void FormShow() override;
    // The four fields show their up-downs' values again (after typing has paused).
    void ResyncFields();
    void FormHide() override;
    void rgTypeClick();
    void rgStartClick();
    void btnRouteClick();
    void btnLineClick();
    void btnCancelClick();
    void ckQrsClick(int box); // 1..4
    void udCourseChangingEx(int position);
    void udDistanseChangingEx(int position);
    void udIterationsChangingEx(int position);
    void udWidthChangingEx(int position);
    void edCourseKeyUp();
    void edDistanceKeyUp();
    void edIterationsKeyUp();
    void edWidthKeyUp();
    void ColourPanelClick(int colourIndex); // pRedClick .. pBlackClick: 1 red .. 6 black

    int Type() const;
    bool FromChartCentre() const;

    QGroupBox* rgType = nullptr;
    std::array<QRadioButton*, 4> rgTypeItems{};
    QGroupBox* rgStart = nullptr;
    std::array<QRadioButton*, 2> rgStartItems{};
    QLineEdit *edCourse = nullptr, *edDistance = nullptr, *edIterations = nullptr, *edWidth = nullptr;
    QSpinBox *udCourse = nullptr, *udDistanse = nullptr, *udIterations = nullptr, *udWidth = nullptr;
    QLabel *txCourse = nullptr, *txDistance = nullptr, *txIterations = nullptr, *txWidth = nullptr;
    QGroupBox* gbQrs = nullptr;
    std::array<QCheckBox*, 4> ckQrs{};
    QPushButton *btnLine = nullptr, *btnRoute = nullptr, *btnCancel = nullptr;
    std::array<QPushButton*, 6> colourPanels{}; // pRed, pBlue, pGreen, pYellow, pMagenta, pBlack
    QLabel* pCol = nullptr;

    // State of the last generation and of the QRS frames.
    GeoPoint start;
    int leg = 0;
    double course = 0.0;
    int activeQrs = 0;
    std::array<SarQrsFrame, 4> qrsFrames{};

    // The panels take the object colours of the current colour scheme.
    void ApplyColours();

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GeoPoint StartPoint() const;
    void ShowPanelColour();
    void EditKeyUp(QLineEdit* edit, QSpinBox* upDown, const char* unit, bool tenths);
    bool ArrowChangeShown() const;
    void StoreAsRoute(const std::vector<GeoPoint>& points);
    void StoreAsLine(const std::vector<GeoPoint>& points);
    void RequestRedraw();

    QDateTime lastEditTime_;
    QString cancelText_;
};

extern TSarDlg* SarDlg;

// The preview of the shown window on the chart's live layer, shifted by the chart's drag offset.
void PaintSarPreview(QPainter& canvas, int shiftX, int shiftY);
// The search areas of the ticked QRS frames on the chart picture (not in the standard presentation).
void PaintSearchAreas(QPainter& canvas);
