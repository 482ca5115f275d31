// Radar overlay: the manager made when the station has a radar overlay, the overlay buttons, the radar
// panel's echo colour and transparency switches, the correction dialog and the radar overlay messages.
#include "mainwindow/Form1.h"

#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "common/ButtonPairs.h"
#include "mainwindow/Form1Handlers.h"
#include "overlays/ManagerEvents.h"
#include "platform/radar/RadarLibrary.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/RadarAntennaPosition.h"
#include "state/ChartViews.h"
#include "state/SetupParameters.h"
#include "targets/RadarEchoSource.h"
#include "targets/RadarManager3.h"
#include "targets/RadarOverlayCycle.h"
#include "windows/targets/RadarDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Reach of the simulated radar's scene beyond its range, so a picture never runs out of land.
constexpr double kSceneMarginNm = 1.5;

// The object name is taken as Latin-1 and the text is centred; the label belongs to the parent,
// which deletes it.
QLabel* PanelLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// Builds the correction dialog, the panel with its two sliders and the message label, with the
// panel and the label hidden. It has to run before LoadRadarOverlayInitials, which writes to the
// dialog's controls and to both sliders without testing them.
void TForm1::CreateRadarOverlay()
{
    RadarDlg = new TRadarDlg(this);

    pnRadar = new QFrame(this);
    pnRadar->setObjectName(QStringLiteral("pnRadar"));
    pnRadar->setFrameShape(QFrame::Panel);
    pnRadar->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(pnRadar);
    column->setContentsMargins(4, 2, 4, 2);
    RadarColourMark = PanelLabel(pnRadar, "RadarColourMark", QString());
    RadarColourMark->setFixedHeight(6);
    RadarColourMark->setAutoFillBackground(true);
    column->addWidget(RadarColourMark);
    // Echo colour: multi-colour, low and high colour.
    auto* hiliNames = new QHBoxLayout;
    hiliNames->addWidget(PanelLabel(pnRadar, "lbRadarRd", QStringLiteral("Rd")));
    hiliNames->addWidget(PanelLabel(pnRadar, "lbRadarLo", QStringLiteral("Lo")));
    hiliNames->addWidget(PanelLabel(pnRadar, "lbRadarHi", QStringLiteral("Hi")));
    column->addLayout(hiliNames);
    slRadarHiLi = new QSlider(Qt::Horizontal, pnRadar);
    slRadarHiLi->setObjectName(QStringLiteral("slRadarHiLi"));
    // Position 0 is multi-colour, 1 low and 2 high colour, in the order of the names above;
    // slRadarHiLiPositionChangeUser reads the positions in this way.
    slRadarHiLi->setRange(0, 2);
    slRadarHiLi->setPageStep(1);
    slRadarHiLi->setValue(1);
    column->addWidget(slRadarHiLi);
    // Transparency steps "4" .. "10".
    auto* transNames = new QHBoxLayout;
    transNames->addWidget(PanelLabel(pnRadar, "lbRadarTrans4", QStringLiteral("4")));
    transNames->addWidget(PanelLabel(pnRadar, "lbRadarTrans10", QStringLiteral("10")));
    column->addLayout(transNames);
    slRadarTrans = new QSlider(Qt::Horizontal, pnRadar);
    slRadarTrans->setObjectName(QStringLiteral("slRadarTrans"));
    // Seven positions stand for the steps 4 to 10: the stored step is the position plus 4 when the
    // echo colour slider is at 2, so position 6 is step 10.
    slRadarTrans->setRange(0, 6);
    slRadarTrans->setPageStep(1);
    slRadarTrans->setValue(6);
    column->addWidget(slRadarTrans);
    pnRadar->setFixedSize(140, 86);
    pnRadar->hide();
    connect(slRadarHiLi, &QSlider::actionTriggered, this, [this] {
        // The position the action moves to is set after this signal.
        QMetaObject::invokeMethod(
            this, [this] { slRadarHiLiPositionChangeUser(slRadarHiLi); }, Qt::QueuedConnection);
    });
    // The end of a drag is reported here, keys and clicks in the groove by actionTriggered.
    // Neither signal comes from setValue, so a position set by code does not run the handler.
    OnSignal(this, slRadarHiLi, &QSlider::sliderReleased, &TForm1::slRadarHiLiPositionChangeUser);
    connect(slRadarTrans, &QSlider::actionTriggered, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { slRadarTransPositionChangeFinished(slRadarTrans); }, Qt::QueuedConnection);
    });
    OnSignal(this, slRadarTrans, &QSlider::sliderReleased, &TForm1::slRadarTransPositionChangeFinished);

    // The message label is a child of the window and not of pnRadar, so a message can be seen
    // while the radar panel is hidden.
    pnRadarMsg = PanelLabel(this, "pnRadarMsg", QString());
    pnRadarMsg->setFrameShape(QFrame::Panel);
    pnRadarMsg->setAutoFillBackground(true);
    pnRadarMsg->setMinimumWidth(260);
    pnRadarMsg->hide();
}

// Makes the manager and hands it the stored settings of both radars. Most functions here take an
// empty g_radar to mean that the station has no radar overlay, so without the ini switch they do
// nothing. A second call while a manager exists returns early and leaves it as it is.
void TForm1::LoadRadarOverlayInitials()
{
    // Only a station configured for it has a radar overlay; its radar is the simulated one.
    const IniFile ini(ProgramPath(QStringLiteral("Corvana.ini")));
    if (!ini.ReadBool("Setup", "radar_overlay", false) || g_radar)
        return;
    g_radar = new RadarManager3;
    ManagerEvents.RadarOverlayPresent = true;
    g_radar->eventCallback = OnRadarOverlayError;
    TSetupParameters& s = SetupParameters;
    // The heading correction is stored in tenths of a degree: 25 is passed on as 2.5.
    g_radar->SetCorrection(0, s.radar_range, s.radar_head * 0.1);
    g_radar->SetCorrection(1, s.radar_range2, s.radar_head2 * 0.1);
    g_radar->SetRadarSource(0, s.radar_select);
    g_radar->SetRadarSource(1, s.radar_select2);
    {
        // Loading the stored values must not look like an operator's change, so the controls are
        // silent in this block. Nothing connected to them can update the two texts then, which is
        // why they are written here as well.
        const QSignalBlocker quiet1(RadarDlg->tbHead), quiet2(RadarDlg->tbRange), quiet3(RadarDlg->csSelect);
        RadarDlg->tbHead->setValue(s.radar_head);
        RadarDlg->tbRange->setValue(s.radar_range);
        RadarDlg->csSelect->setValue(s.radar_select);
        RadarDlg->txHead->setText(QString::asprintf(" %.1f °", RadarDlg->tbHead->value() * 0.1));
        RadarDlg->txRange->setText(
            QString::asprintf(" %.0f m.", static_cast<double>(RadarDlg->tbRange->value())));
    }
    // A step outside 4 to 10 becomes 10, so the position set below stays within the slider's 0 to
    // 6: a stored 3 turns into 10 and gives position 6.
    if (s.radar_transp > 10 || s.radar_transp < 4)
        s.radar_transp = 10;
    const QSignalBlocker quiet(slRadarTrans), quietHiLi(slRadarHiLi);
    slRadarTrans->setValue(s.radar_transp - 4);
    // Multi-colour wins when both flags are stored: the slider then goes to 0 whatever radar_hicol
    // says.
    slRadarHiLi->setValue(s.radar_multicol ? 0 : s.radar_hicol ? 2 : 1);
}

// Starts or stops the overlay and shows or hides what belongs to it. The manager is used without a
// test, so LoadRadarOverlayInitials must have made it before this is called.
void TForm1::SwitchRadarOverlay(bool on)
{
    if (on) {
        // The weather overlay gives way to the radar: its buttons are released first and its
        // handler is called after that, the same order ReleaseRadarOverlay uses for the radar
        // buttons.
        if (WeatherBtn->isChecked()) {
            SetPair(WeatherBtn, WeatherBtn2, false);
            WeatherExecute(nullptr);
        }
        // The antenna position and the scene are set before the start, so the first picture
        // already has them.
        FeedRadarOverlay();
        g_radar->Start(g_map, std::string());
        MarkRadarColours(SetupParameters.radar_multicol);
        // Passes highlight, multi-colour and, through the transparency handler, the transparency
        // to the manager, all taken from where the sliders stand now.
        slRadarHiLiPositionChangeUser(nullptr);
        // Lower left corner of the chart, 4 pixels from both edges: with the bottom at 700 and a
        // height of 86 the panel's top is at 610.
        pnRadar->move(MapPanel ? MapPanel->geometry().left() + 4 : 4,
                      MapPanel ? MapPanel->geometry().bottom() - pnRadar->height() - 4 : 4);
        pnRadar->show();
        pnRadar->raise();
        // The panel takes its place among the tool windows along the bottom.
        ArrangeToolWindows();
        return;
    }
    g_radar->Stop();
    RadarDlg->hide();
    pnRadar->hide();
    // The message about the lost connection has no meaning once the overlay is off. Other messages
    // stay until RadarOverlaySecondTick has counted them down.
    if (pnRadarMsg->text() == QLatin1String("Radar overlay lost connection to radar"))
        pnRadarMsg->hide();
}

void TForm1::MarkRadarColours(bool fuchsia)
{
    QPalette mark = RadarColourMark->palette();
    mark.setColor(QPalette::Window, fuchsia ? QColor(Qt::magenta) : QColor(Qt::green));
    RadarColourMark->setPalette(mark);
}

// The argument is not used, so SwitchRadarOverlay can call this with null to apply the slider as
// it stands. With pres_mode 0 multi-colour stays off even at position 0; both flags are false
// then, the same as at position 1.
void TForm1::slRadarHiLiPositionChangeUser(QObject*)
{
    const int position = slRadarHiLi->value();
    SetupParameters.radar_multicol = SetupParameters.pres_mode != 0 && position == 0;
    SetupParameters.radar_hicol = position == 2;
    if (g_radar) {
        g_radar->SetHighlight(SetupParameters.radar_hicol);
        g_radar->SetMultiColour(SetupParameters.radar_multicol);
    }
    // The transparency scale depends on this slider, so it has to be worked out again after every
    // move here.
    slRadarTransPositionChangeFinished(nullptr);
}

// The scale depends on the echo colour. At high colour, positions 0 to 6 are stored as 4 to 10 and
// give 0.4 to 1.0; at the other two they are stored as 6 to 12 and give 0.3 to 0.6. Position 3 is
// thus 0.7 in high colour and 0.45 otherwise.
void TForm1::slRadarTransPositionChangeFinished(QObject*)
{
    const int position = slRadarTrans->value();
    float transparency;
    if (slRadarHiLi->value() == 2) {
        SetupParameters.radar_transp = position + 4;
        transparency = static_cast<float>(SetupParameters.radar_transp * 0.1);
    } else {
        SetupParameters.radar_transp = position + 6;
        transparency = static_cast<float>(SetupParameters.radar_transp * 0.05);
    }
    if (g_radar)
        g_radar->SetTransparency(transparency);
}

// Makes the simulated scene around the antenna. It is called at switch-on and then once a second
// by RadarOverlaySecondTick, and does nothing without a manager or a chart.
void TForm1::FeedRadarOverlay()
{
    if (!g_radar || !g_map)
        return;
    const GeoPoint antenna = RadarOverlayAntenna();
    g_radar->position = antenna;
    // The range counts as at least 1 NM, and the scene reaches at least 8 NM. Range 6 gives 6 *
    // 1.5 + 1 = 10 NM; range 3 gives 5.5, which is raised to 8.
    const double reach = std::max(g_radar->RangeNm(), 1.0) * kSceneMarginNm + 1.0;
    radarsim::SetScene(RadarEchoScene(g_map, antenna, std::max(reach, 8.0)));
}

// Without an own ship the chart centre takes the antenna's place. The chart is used without a
// test, so callers check g_map first, as both callers here do.
GeoPoint RadarOverlayAntenna()
{
    if (!g_map->HasOwnShip())
        return GeoPoint{g_map->centre};
    return RadarAntennaPosition(g_map->OwnShipPosition(), 0, OwnShipState.headingCopy);
}

// Between two scenes this keeps the antenna position up to date, but does not make a new scene;
// that is left to the second tick.
void RadarOverlayMainCycle(TForm1& form)
{
    if (!g_radar || !g_map)
        return;
    // Only a real antenna moves between scenes; the chart centre that stands in for it without an own ship
    // stays where the scene was made.
    if (form.RadarBtn && form.RadarBtn->isChecked() && g_map->HasOwnShip())
        g_radar->position = RadarOverlayAntenna();
    // The picture time is written just while the correction dialog is open.
    if (form.RadarDlg && form.RadarDlg->isVisible())
        form.RadarDlg->txTime->setText(
            QString::asprintf("%d ms.", static_cast<int>(g_radar->LastPictureMs())));
}

// RadarOverlayState carries two things: 95 to 99 are message codes, smaller values are the seconds
// left to show the message, and a negative value means there is nothing to do. Code 99 shows its
// text, becomes 10 and leaves this call as 9; the call that finds 0 hides the label and leaves -1.
void TForm1::RadarOverlaySecondTick()
{
    // What the antenna sees changes slowly: the scene is made again once a second.
    if (g_radar && RadarBtn && RadarBtn->isChecked())
        FeedRadarOverlay();
    // The radar overlay messages, counted down once a second.
    if (ManagerEvents.RadarOverlayState < 0 || !pnRadarMsg)
        return;
    const char* text = nullptr;
    int shownFor = 10;
    switch (ManagerEvents.RadarOverlayState) {
    case 99:
        text = "Radar overlay lost connection to radar";
        break;
    // This code has no fixed text: the label shows RadarOverlayErrorText instead.
    case 98:
        break;
    case 97:
        text = "Radar overlay could not connect";
        break;
    case 96:
        text = "Radar overlay connecting";
        // Connecting may take longer, so this text stays for up to a minute. The value must stay
        // below 95, or the next tick would take it for a message code.
        shownFor = 60;
        break;
    case 95:
        text = "Radar is in Stand-by";
        break;
    default:
        shownFor = 0;
    }
    if (ManagerEvents.RadarOverlayState >= 95) {
        pnRadarMsg->setText(text ? QString::fromLatin1(text)
                                 : QString::fromStdString(ManagerEvents.RadarOverlayErrorText));
        pnRadarMsg->adjustSize();
        // Beside the radar panel when that is visible, otherwise in its place at the left edge.
        // The size was adjusted just before because the height is needed here.
        pnRadarMsg->move(pnRadar->isVisible() ? pnRadar->geometry().right() + 4 : 4,
                         MapPanel ? MapPanel->geometry().bottom() - pnRadarMsg->height() - 4 : 4);
        pnRadarMsg->show();
        pnRadarMsg->raise();
        ManagerEvents.RadarOverlayState = shownFor;
    } else if (ManagerEvents.RadarOverlayState == 0) {
        pnRadarMsg->hide();
    }
    --ManagerEvents.RadarOverlayState;
}

// The order matters: the manager is stopped and the simulated scene cleared before the manager is
// deleted, so that nothing is still feeding it when it goes.
void TForm1::EndRadarOverlay()
{
    if (!g_radar)
        return;
    g_radar->Stop();
    // No spoke arrives any more, then the manager goes (its threads end with it).
    radarsim::Reset();
    ManagerEvents.RadarOverlayPresent = false;
    // A view's drawing thread may be handing the manager its picture right now.
    DeleteRadarManager();
}

// Switches the overlay off from code in the way of a click: the buttons are released first, then
// the button's handler runs.
void TForm1::ReleaseRadarOverlay()
{
    SetPair(RadarBtn, RadarBtn2, false);
    RadarExecute(nullptr);
}
