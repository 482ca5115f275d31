// The request area of the weather window's set-up page: the chart's visible area, or a rectangle marked on
// the chart ("Select on Map"), cut to the chosen model's coverage and held to its area limit. The main
// window draws the rectangle and the coverage and runs the marking.
#include "windows/weather/WeatherDlg2.h"

#include "common/NamedControl.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/geodesy/cmgbase.h"
#include "weather/WeatherCoordinateText.h"
#include "weatherdl/WeatherSub.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The one product id without a selectable area: UseModelArea hides the area button and size label
// for it, and UseScreenAreaForRequest never shows its rectangle.
constexpr int kCycloneProduct = 10;

} // namespace

// Counts in hundredths of a minute, 6000 to a degree, so all digit groups come from one rounded
// number. Latitude 12.5 gives 75000: 75000 / 6000 = 12 degrees, 75000 % 6000 / 100 = 30 minutes,
// no hundredths, hence "12 30.00N".
QString WeatherCoordinateText(double degrees, bool longitude)
{
    // Degrees and minutes with two decimals, rounded as a whole so that 59.999' turns into the next degree.
    const double limit = longitude ? 180.0 : 90.0;
    // Input beyond the pole or 180 degrees is held at the limit. The sign then only picks the
    // hemisphere letter, so zero reads as N or E.
    const double clamped = std::clamp(degrees, -limit, limit);
    const long long hundredths = std::llround(std::fabs(clamped) * 6000.0);
    const char hemisphere = clamped < 0 ? (longitude ? 'W' : 'S') : (longitude ? 'E' : 'N');
    return QStringLiteral("%1 %2.%3%4")
        .arg(hundredths / 6000, longitude ? 3 : 2, 10, QLatin1Char('0'))
        .arg(hundredths % 6000 / 100, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'))
        .arg(QLatin1Char(hemisphere));
}

void TWeatherDlg2::BuildAreaPanel()
{
    WDSbtnMapCoverage = Named(new QPushButton(QStringLiteral("Select on Map")), "WDSbtnMapCoverage");
    WDSlblAreaNorth = Named(new QLabel, "WDSlblAreaNorth");
    WDSlblAreaSouth = Named(new QLabel, "WDSlblAreaSouth");
    WDSlblAreaWest = Named(new QLabel, "WDSlblAreaWest");
    WDSlblAreaEast = Named(new QLabel, "WDSlblAreaEast");
    WDSlblAreaDegrees = Named(new QLabel, "WDSlblAreaDegrees");
    if (auto* grid = qobject_cast<QGridLayout*>(TabDataSetupReq->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(WDSbtnMapCoverage, row, 0);
        grid->addWidget(WDSlblAreaNorth, row, 1);
        grid->addWidget(WDSlblAreaSouth, row, 2);
        grid->addWidget(WDSlblAreaWest, row + 1, 1);
        grid->addWidget(WDSlblAreaEast, row + 1, 2);
        grid->addWidget(WDSlblAreaDegrees, row + 1, 3);
    }
    // An explicit hide keeps these controls out of sight when the page itself is shown.
    // UseModelArea brings back the button and the size label, ShowAreaEdges the four edge labels.
    for (QWidget* w : {static_cast<QWidget*>(WDSbtnMapCoverage), static_cast<QWidget*>(WDSlblAreaNorth),
                       static_cast<QWidget*>(WDSlblAreaSouth), static_cast<QWidget*>(WDSlblAreaWest),
                       static_cast<QWidget*>(WDSlblAreaEast), static_cast<QWidget*>(WDSlblAreaDegrees)})
        w->hide();
    connect(WDSbtnMapCoverage, &QPushButton::clicked, this, [this] { WDSbtnMapCoverageClick(); });
}

// True only while the dialog is visible, its data button is down and the set-up page is the
// current one. UseScreenAreaForRequest refits the area under no other condition.
bool TWeatherDlg2::RequestSetupShown() const
{
    return isVisible() && sbtData && sbtData->isChecked() &&
           PageControlClient->currentWidget() == TabDataSetupReq;
}

bool TWeatherDlg2::VisibleArea(WeatherArea& area) const
{
    double n = 0, s = 0, w = 0, e = 0, scale = 0;
    if (!chartArea || !chartArea(n, s, w, e, scale))
        return false;
    // The chart reports north, south, west, east, while WeatherArea is filled west, south, east,
    // north. RequestArea uses yet another order: north, south, west, east by index. Mixing them up
    // compiles without complaint, as all are doubles.
    area = {w, s, e, n};
    return true;
}

// Called with the chosen product, or null for none. It sets the coverage that FitRequestArea cuts
// to, then fits the area again, so ModelCoverage must be set before the last step.
void TWeatherDlg2::UseModelArea(const WeatherSub_Product* product)
{
    // The catalogue's limits of a coverage without bounds: the whole world.
    if (!product || (product->North == 80 && product->South == -80 && product->West == -180 && product->East == 180))
        ModelCoverage = {-180.0, -90.0, 180.0, 90.0};
    else
        ModelCoverage = {product->West, product->South, product->East, product->North};
    const bool cyclones = product && product->id == kCycloneProduct;
    // No product and the cyclone product both leave the coverage undrawn and the area controls
    // hidden.
    ShowModelCoverage = product && !cyclones;
    for (QWidget* w : {static_cast<QWidget*>(WDSbtnMapCoverage), static_cast<QWidget*>(WDSlblAreaDegrees)})
        w->setVisible(product && !cyclones);
    WeatherArea visible;
    if (VisibleArea(visible))
        UseScreenAreaForRequest(visible);
    else
        InvalidateArea(QStringLiteral("Could not use Screen Area!"));
}

void TWeatherDlg2::SetWeatherAreaShown(bool shown)
{
    // Reorders RequestArea from north, south, west, east to the west, south, east, north of
    // WeatherArea.
    ShowAreaOnChart({RequestArea[2], RequestArea[1], RequestArea[3], RequestArea[0]}, shown);
}

void TWeatherDlg2::ShowAreaOnChart(const WeatherArea& area, bool shown)
{
    // The main cycle hands the area in ten times a second: the chart is drawn again only on a change.
    if (shown == ShowWeatherArea && area == WeatherAreaShown)
        return;
    // Stored before the redraw call, so that a chart drawn at once finds the new state.
    ShowWeatherArea = shown;
    WeatherAreaShown = area;
    if (chartRedraw)
        chartRedraw();
}

// Puts the reason in red where the size normally stands and drops the request area. ShowAreaEdges
// undoes the style when a usable area returns.
void TWeatherDlg2::InvalidateArea(const QString& text)
{
    WDSlblAreaDegrees->setText(text);
    WDSlblAreaDegrees->setStyleSheet(QStringLiteral("color: red"));
    for (QLabel* l : {WDSlblAreaNorth, WDSlblAreaSouth, WDSlblAreaWest, WDSlblAreaEast})
        l->hide();
    // Cleared before SetWeatherAreaShown, which passes on whatever RequestArea holds at that
    // moment.
    std::fill(std::begin(RequestArea), std::end(RequestArea), 0.0);
    RequestAreaSize = 0;
    SetWeatherAreaShown(false);
}

void TWeatherDlg2::ShowAreaEdges()
{
    WDSlblAreaNorth->setText(WeatherCoordinateText(RequestArea[0], false));
    WDSlblAreaSouth->setText(WeatherCoordinateText(RequestArea[1], false));
    WDSlblAreaWest->setText(WeatherCoordinateText(RequestArea[2], true));
    WDSlblAreaEast->setText(WeatherCoordinateText(RequestArea[3], true));
    // The edge labels follow the size label, which UseModelArea hides for products without an
    // area. isVisibleTo asks about the page, so the answer also holds while another page is in
    // front.
    const bool shown = WDSlblAreaDegrees->isVisibleTo(TabDataSetupReq);
    for (QLabel* l : {WDSlblAreaNorth, WDSlblAreaSouth, WDSlblAreaWest, WDSlblAreaEast})
        l->setVisible(shown);
    WDSlblAreaDegrees->setStyleSheet(QString());
    RequestAreaSize = AreaInSquareDegrees({RequestArea[2], RequestArea[1], RequestArea[3], RequestArea[0]});
    WDSlblAreaDegrees->setText(
        QStringLiteral("%1 sq.deg (Max %2)").arg(RequestAreaSize, 0, 'f', 0).arg(MaxRequestArea, 0, 'f', 0));
}

// Takes the chart's present area, refits the request when the page and the state allow it, and
// updates the start button in either case.
void TWeatherDlg2::UseScreenAreaForRequest(const WeatherArea& visible)
{
    ScreenArea = visible;
    // The button's caption doubles as the state of the marking: a change of this text must be made
    // in WDSbtnMapCoverageClick too, or the rectangle would be refitted while it is being drawn.
    const bool selecting = UseMapArea && WDSbtnMapCoverage->text() == QLatin1String("Selecting...");
    if (RequestSetupShown() && WDSbtnMapCoverage->isVisibleTo(TabDataSetupReq) && !selecting) {
        const WeatherArea marked{RequestArea[2], RequestArea[1], RequestArea[3], RequestArea[0]};
        // A marked rectangle is fitted again as well, since the model, and with it the coverage,
        // may have changed. Each fit starts from the previous result, which RequestArea now holds.
        const WeatherArea cover = UseMapArea ? marked : ScreenArea;
        WeatherArea fitted;
        GeoPoint centre;
        double cx = 0, cy = 0;
        const bool haveCentre = mapCentre && mapCentre(&centre);
        if (haveCentre)
            cx = nrm2deg(centre.lon), cy = nrm2deg(centre.lat);
        // The centre is optional: without one, null pointers are passed in place of coordinates.
        // All values handed over are in degrees, hence the conversion above.
        switch (FitRequestArea(cover, ModelCoverage, MaxRequestArea, haveCentre ? &cx : nullptr,
                               haveCentre ? &cy : nullptr, fitted)) {
        case RequestAreaFit::NoData:
            InvalidateArea(QStringLiteral("The Model has no data here!!"));
            break;
        case RequestAreaFit::Unusable:
            InvalidateArea(QStringLiteral("Could not use Screen Area!"));
            break;
        case RequestAreaFit::Ok:
            RequestArea[0] = fitted.north, RequestArea[1] = fitted.south;
            RequestArea[2] = fitted.west, RequestArea[3] = fitted.east;
            if (UseMapArea)
                SetRequestArea(fitted);
            else
                ShowAreaEdges();
            SetWeatherAreaShown(WDScmbModel->currentData().toInt() != kCycloneProduct);
            break;
        }
    }
    UpdateStartButton();
}

void TWeatherDlg2::SetRequestArea(const WeatherArea& area)
{
    // Ignored in screen mode, so a late rectangle from the marking cannot replace the screen area.
    if (!UseMapArea)
        return;
    RequestArea[0] = area.north, RequestArea[1] = area.south, RequestArea[2] = area.west,
    RequestArea[3] = area.east;
    ShowAreaEdges();
    UpdateStartButton();
}

// Toggles between the two sources. From screen mode it starts the marking; with a marked area in
// use it returns to the screen area.
void TWeatherDlg2::WDSbtnMapCoverageClick()
{
    if (!UseMapArea) {
        UseMapArea = true;
        WDSlblArea->setText(QStringLiteral("Area"));
        WDSbtnMapCoverage->setText(QStringLiteral("Selecting..."));
        // The page stays disabled during the marking, so that the model cannot be changed
        // meanwhile; EndAreaSelection enables it again.
        TabDataSetupReq->setEnabled(false);
        SetWeatherAreaShown(false);
        if (startAreaMarking)
            startAreaMarking(MaxRequestArea);
        return;
    }
    // Caption and UseMapArea are reset before the fit, which reads both to choose its source.
    WDSbtnMapCoverage->setText(QStringLiteral("Select on Map"));
    WDSlblArea->setText(QStringLiteral("Area (Screen)"));
    UseMapArea = false;
    WeatherArea visible;
    if (VisibleArea(visible))
        UseScreenAreaForRequest(visible);
}

void TWeatherDlg2::EndAreaSelection(bool selected)
{
    TabDataSetupReq->setEnabled(true);
    if (selected) {
        // UseMapArea stays true here, so the marked area remains in force and the next click on
        // the button goes back to the screen.
        WDSbtnMapCoverage->setText(QStringLiteral("Select Screen"));
        SetWeatherAreaShown(true);
        return;
    }
    // An abandoned marking falls back to screen mode; as above, the mode is reset before the fit.
    UseMapArea = false;
    WDSlblArea->setText(QStringLiteral("Area (Screen)"));
    WDSbtnMapCoverage->setText(QStringLiteral("Select on Map"));
    WeatherArea visible;
    if (VisibleArea(visible))
        UseScreenAreaForRequest(visible);
    SetWeatherAreaShown(true);
    if (stopAreaMarking)
        stopAreaMarking();
}
