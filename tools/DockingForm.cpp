// The docking conning panel: layout, colours, the once-a-second step and the docking display.
#include "tools/DockingForm.h"

#include "common/ButtonPairs.h"
#include "common/KeyCodes.h"
#include "common/ScaleControls.h"
#include "platform/vcl/Instruments.h"
#include "routes/RouteMonitoringState.h"
#include "sensors/OperatorKey.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"
#include "tools/PanelColours.h"
#include "tools/PanelParts.h"
#include "tools/SkinArchive.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

#include <cmath>

// The destructor resets this pointer, but only when it points to the panel being destroyed.
TDockingForm* DockingForm = nullptr;

namespace {

TiLedArrow* Lamp(QWidget* parent, const char* name, TiLedArrow::Direction direction, const QRect& at)
{
    auto* lamp = new TiLedArrow(direction, parent);
    lamp->setObjectName(QString::fromLatin1(name));
    lamp->setGeometry(at);
    return lamp;
}

// A wind arrow of a strength class in the design colour of a scheme: a shaft with one barb per class.
QImage WindArrow(int range, QRgb colour)
{
    // The white ground is the colour that the constructor and RecolorImages hand to the image list
    // with each arrow, so an arrow itself must not be drawn in white.
    QImage picture(23, 60, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    // Antialiasing stays off, so the arrow has only pixels of the pure colour; RecolorImages looks
    // for exactly that value and would miss blended edges.
    QPainter p(&picture);
    p.setPen(QPen(QColor(colour), 3));
    p.drawLine(11, 4, 11, 56);
    p.setBrush(QColor(colour));
    p.setPen(Qt::NoPen);
    // The head points down the wind, towards the ship.
    p.drawPolygon(QPolygon({QPoint(11, 59), QPoint(3, 45), QPoint(19, 45)}));
    p.setPen(QPen(QColor(colour), 2));
    // Class 0 already has one barb and each class adds one 7 pixels further down: class 3 has
    // four, starting at y = 4, 11, 18 and 25.
    for (int i = 0; i <= range; ++i)
        p.drawLine(11, 4 + 7 * i, 21, 1 + 7 * i);
    return picture;
}

} // namespace

TDockingForm::TDockingForm(QWidget* owner) : TSkinnedPanel(QSize(280, 553), {13, 13, 13, 10}, owner)
{
    setObjectName(QStringLiteral("DockingForm"));
    face->setObjectName(QStringLiteral("imgCentre"));
    ApplySkinShape(SkinArchivePath(), "skin3BM.bmp");
    setWindowTitle(QStringLiteral("Docking conning"));

    ImageList = new TImageList(23, 60, this);
    // Day arrows in 0 ... 3, dusk in 8 ... 11, night in 16 ... 19, in the design colours the start-up
    // recolours.
    static constexpr QRgb kDesign[3] = {qRgb(0xEF, 0x8C, 0x00), qRgb(0xAD, 0x6B, 0x00),
                                        qRgb(0x6B, 0x42, 0x00)};
    // Each scheme takes eight places, so an arrow is found at 8 * scheme + class. Places 4 to 7
    // repeat class 3, which keeps the next scheme at a multiple of eight.
    for (int scheme = 0; scheme < 3; ++scheme)
        for (int i = 0; i < 8; ++i)
            ImageList->Replace(ImageList->Add(QImage(23, 60, QImage::Format_ARGB32)),
                               WindArrow(std::min(i, 3), kDesign[scheme]), qRgb(255, 255, 255));

    iLabel1 = PanelCaption(this, "iLabel1", "HDG", QRect(30, 30, 60, 20), Qt::AlignLeft | Qt::AlignVCenter);
    iHdt = PanelReadOut(this, "iHdt", QRect(60, 54, 160, 36), 1, "°");
    QFont big = iHdt->font();
    big.setPixelSize(30);
    iHdt->setFont(big);
    sArrow = new TiRotationDisplay(this);
    sArrow->setObjectName(QStringLiteral("sArrow"));
    sArrow->setGeometry(108, 300, 64, 64);
    sArrow->setToolTip(QStringLiteral("Click to toggle True / Relative"));
    sArrow->onClick = [this] { sArrowClick(); };
    iLabel2 = PanelCaption(this, "iLabel2", "T", QRect(70, 370, 24, 24));
    iLabel2->setToolTip(QStringLiteral("Click to toggle True / Relative"));
    // A plain label reports no clicks, so eventFilter watches for the mouse button's release on
    // it.
    iLabel2->installEventFilter(this);
    iWind = PanelReadOut(this, "iWind", QRect(110, 374, 120, 26), 1, " m/s");
    iWind->setToolTip(QStringLiteral("Click to toggle m/s / knots / Beaufort"));
    iWind->onClick = [this] { iWindClick(); };

    // The controls of both displays are made here whichever is wanted, and FormShow later picks
    // the ones to show. They must exist before SetBrightness and SetLabelColour, which go through
    // them all.
    CreateDockingControls();
    CreateAnchorControls();
    SetBrightness(10);
    SetLabelColour(Qt::black);
}

TDockingForm::~TDockingForm()
{
    if (DockingForm == this)
        DockingForm = nullptr;
}

void TDockingForm::CreateDockingControls()
{
    sRot = new TiAngularGauge(this);
    sRot->setObjectName(QStringLiteral("sRot"));
    sRot->setGeometry(35, 100, 210, 110);
    sRot->SetCaption(QStringLiteral("ROT"));
    // This read-out lies over the lower part of the gauge, which is why ShowDocking raises it.
    iRot = PanelReadOut(this, "iRot", QRect(100, 184, 80, 26), 0, "°");
    iLedForward = Lamp(this, "iLedForward", TiLedArrow::Direction::Up, QRect(228, 214, 20, 18));
    iSog = PanelReadOut(this, "iSog", QRect(60, 212, 160, 30), 1, "");
    iLedBackward = Lamp(this, "iLedBackward", TiLedArrow::Direction::Down, QRect(228, 234, 20, 18));
    iLedPortBow = Lamp(this, "iLedPortBow", TiLedArrow::Direction::Left, QRect(30, 254, 22, 20));
    iTransBow = PanelReadOut(this, "iTransBow", QRect(60, 249, 160, 30), 1, "");
    iLedStbdBow = Lamp(this, "iLedStbdBow", TiLedArrow::Direction::Right, QRect(228, 254, 22, 20));
    iLedPortStern = Lamp(this, "iLedPortStern", TiLedArrow::Direction::Left, QRect(30, 444, 22, 20));
    iTransStern = PanelReadOut(this, "iTransStern", QRect(60, 439, 160, 30), 1, "");
    iLedStbdStern = Lamp(this, "iLedStbdStern", TiLedArrow::Direction::Right, QRect(228, 444, 22, 20));
}

void TDockingForm::CreateAnchorControls()
{
    pnBow = new QWidget(this);
    pnBow->setObjectName(QStringLiteral("pnBow"));
    // The side of 231 pixels is 2 * 115 + 1, so the plot has a true centre pixel at 115, where
    // CheckAnchorWatch puts the anchor.
    pnBow->setGeometry(16, 116, 231, 231);
    PlotBow2 = new QLabel(pnBow);
    PlotBow2->setObjectName(QStringLiteral("PlotBow2"));
    PlotBow2->setGeometry(0, 0, 231, 231);
    PlotBow2->hide(); // holds the background and the trail; PlotBow shows them with the dot
    PlotBow = new QLabel(pnBow);
    PlotBow->setObjectName(QStringLiteral("PlotBow"));
    PlotBow->setGeometry(0, 0, 231, 231);
    ReloadPlot();
    // The copy is taken after ReloadPlot has filled PlotBow and before there is a dot, so the
    // trail picture starts with the bare background. CheckAnchorWatch draws on it and needs a
    // pixmap there.
    PlotBow2->setPixmap(PlotBow->pixmap());

    iLabel3 = PanelCaption(this, "iLabel3", "Drag(m)       Wind     Circle(m)", QRect(20, 352, 240, 16),
                           Qt::AlignLeft | Qt::AlignVCenter);
    iDrift = PanelReadOut(this, "iDrift", QRect(16, 372, 76, 26), 0, "");
    iDrift->onClick = [this] { iWindClick(); };
    iRange = PanelReadOut(this, "iRange", QRect(188, 372, 76, 26), 0, "");
    iRange->SetValue(10);
    iRange->onClick = [this] { iWindClick(); };
    iLabel4 =
        PanelCaption(this, "iLabel4", "-1000", QRect(226, 100, 40, 14), Qt::AlignRight | Qt::AlignVCenter);
    ssRange = new TiSlider(Qt::Vertical, this);
    ssRange->setObjectName(QStringLiteral("ssRange"));
    ssRange->setGeometry(248, 116, 20, 231);
    // Positions are tens of metres, so 1 to 100 stands for the 10 and 1000 metres on the labels at
    // the slider's ends.
    ssRange->SetRange(1, 100);
    ssRange->SetTicks(2, 0);
    iLabel5 =
        PanelCaption(this, "iLabel5", "-10", QRect(226, 346, 40, 14), Qt::AlignRight | Qt::AlignVCenter);
    udRange = new TiUpDown(this);
    udRange->setObjectName(QStringLiteral("udRange"));
    udRange->setGeometry(248, 404, 18, 32);
    slMode = new TiSwitchLed(QStringLiteral("Anchor watch"), this);
    slMode->setObjectName(QStringLiteral("slMode"));
    slMode->setGeometry(24, 512, 120, 24);
    btnMove = new QPushButton(QStringLiteral("Move"), this);
    btnMove->setObjectName(QStringLiteral("btnMove"));
    btnMove->setCheckable(true);
    btnMove->setGeometry(150, 512, 52, 24);
    btnClear = new QPushButton(QStringLiteral("Clear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setGeometry(206, 512, 52, 24);
    slMode->setToolTip(QStringLiteral("Switch the anchor watch on and off"));
    ssRange->setToolTip(QStringLiteral("Radius of the watch circle"));
    btnClear->setToolTip(QStringLiteral("Clear the drift trail"));
    btnMove->setToolTip(QStringLiteral("Move the anchor on the chart"));
    iDrift->setToolTip(QStringLiteral("Distance of the ship from the anchor"));
    iRange->setToolTip(QStringLiteral("Radius of the watch circle"));

    // The handlers are attached only now because they use the read-outs, the plot and the slider,
    // which must all exist by then.
    ssRange->onPositionChange = [this] { ssRangePositionChange(); };
    udRange->onChanging = [this](bool up) { udRangeChangingEx(up); };
    slMode->onChangeUser = [this] { slModeChangeUser(); };
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    // The chart's anchor move works while the button is down.
    connect(btnMove, &QPushButton::toggled, this,
            [](bool down) { cursorModes.ChartTools.dockingMoveDown = down; });
    // The first position is set after the callbacks are in place, so a change the slider reports
    // can reach ssRangePositionChange; 50 stands for 500 metres.
    ssRange->SetPosition(50);
}

// The scale is symmetric about zero, at 20 times rotMax to each side, and anything above 300
// becomes 360. The number of ticks follows the range so that they fall on round values: rotMax 3
// gives -60 to 60 with 13 ticks, 10 apart; rotMax 16 gives 320, so -360 to 360 with 13 ticks, 60
// apart.
void TDockingForm::ApplyRotMaximum(int rotMax)
{
    int range = 20 * rotMax;
    if (range > 300)
        range = 360;
    int ticks = range / 30 + 1;
    if (range < 100)
        ticks = range / 5 + 1;
    else if (range < 200)
        ticks = range / 10 + 1;
    else if (range < 300)
        ticks = range / 20 + 1;
    sRot->SetRange(-range, range);
    sRot->SetMajorTicks(ticks);
}

void TDockingForm::ShowHeading(float heading)
{
    iHdt->SetValue(heading);
}

// Schemes 0, 1 and the rest get brightness 10, 6 and 5, but only two faces: scheme 0 has its own
// and the others share one. FormShow calls this on each showing, and paintEvent calls it when the
// scheme has changed since.
void TDockingForm::ApplyColourScheme()
{
    const int scheme = UiColours.CurrentColourScheme;
    LoadFace(scheme == 0 ? "skin3B1.bmp" : "skin3B3.bmp");
    SetBrightness(scheme == 0 ? 10 : scheme == 1 ? 6 : 5);
    SetLabelColour(Qt::black);
    // paintEvent compares this with the current scheme. It must be set here, or each painting
    // would apply the scheme and ask for another painting.
    paintedScheme = scheme;
    // The arrow of the scheme is put in again.
    windRange = -1;
    // With windRange at -1 this shows the class 0 arrow for the moment; the next ShowWind finds a
    // different class and puts in the right one.
    ShowWindArrow();
    // This is Qt's request for a repaint, not Update() with a capital, which is the once-a-second
    // step.
    update();
}

// The four colours are kept in members because later drawing needs them too: CheckAnchorWatch for
// the dot and the trail, ShowDocking for the gauge's sector. Trail marks already in the picture
// keep the colour they were drawn in.
void TDockingForm::SetBrightness(int brightness)
{
    alarmColour = ToQColor(PanelAlarmColour(brightness));
    indicatorColour = ToQColor(PanelIndicatorColour(brightness));
    digitColour = ToQColor(PanelDigitColour(brightness));
    trailColour = ToQColor(PanelTrailColour(brightness));
    for (TiAnalogDisplay* d : {iHdt, iSog, iTransBow, iTransStern, iRot, iWind, iDrift, iRange})
        d->SetFontColour(digitColour);
    // An unlit lamp takes the window's own background colour from the palette, so it recedes
    // instead of looking like a second signal.
    const QColor inactive = QApplication::palette().color(QPalette::Inactive, QPalette::Window);
    for (TiLedArrow* lamp :
         {iLedForward, iLedBackward, iLedStbdBow, iLedPortBow, iLedStbdStern, iLedPortStern}) {
        lamp->SetActiveColour(indicatorColour);
        lamp->SetInactiveColour(inactive);
    }
    slMode->SetActiveColour(indicatorColour);
    ssRange->SetPointerColour(indicatorColour);
    sRot->SetTickColour(QApplication::palette().color(QPalette::WindowText));
    slMode->SetCaptionColour(QApplication::palette().color(QPalette::ButtonText));
    slMode->SetBackground(QApplication::palette().color(QPalette::Button));
}

void TDockingForm::SetLabelColour(const QColor& colour)
{
    for (QLabel* label : {iLabel1, iLabel2, iLabel3, iLabel4, iLabel5})
        SetPanelTextColour(label, colour);
    sRot->SetLabelColour(colour);
    ssRange->SetTickLabelColour(colour);
}

// Works on the arrows made in the constructor and replaces them in the image list. A second call
// finds none of the design colours left and changes nothing.
void TDockingForm::RecolorImages()
{
    // The arrows' design colours become the wind colours of each scheme.
    static constexpr TColor kFrom[3] = {0x008CEF, 0x006BAD, 0x00426B};
    // A TColor has red in its lowest byte, so 0x008CEF in kFrom is the same orange as qRgb(0xEF,
    // 0x8C, 0x00) in the constructor. The two tables must stay in step, or no pixel matches.
    static constexpr TColor kTo[3] = {0xBFBF00, 0x7F7F00, 0x5E5E00};
    for (int scheme = 0; scheme < 3; ++scheme)
        for (int i = 0; i < 4; ++i) {
            // Only the first four places of each scheme are recoloured; the repeats in places 4 to
            // 7 keep the design colour.
            QImage image = ImageList->Image(8 * scheme + i);
            const QRgb from = ToQColor(kFrom[scheme]).rgb();
            const QRgb to = ToQColor(kTo[scheme]).rgb();
            for (int y = 0; y < image.height(); ++y) {
                // Reading a row as QRgb needs 32-bit pixels, the format in which WindArrow makes
                // its pictures.
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                // Only the colour bits are compared and exchanged. The alpha byte of each pixel
                // stays as it is, so the transparency is not disturbed.
                for (int x = 0; x < image.width(); ++x)
                    if ((row[x] & 0xFFFFFF) == (from & 0xFFFFFF))
                        row[x] = (row[x] & 0xFF000000) | (to & 0xFFFFFF);
            }
            ImageList->Replace(8 * scheme + i, image, qRgb(255, 255, 255));
        }
    // The picture on the panel is still the old one; -1 differs from the class found next, so
    // ShowWind fetches the arrow again.
    windRange = -1;
}

void TDockingForm::ShowWindArrow()
{
    // windRange is -1 while no class has been put in, and the list has no such place, so class 0
    // stands in. Scheme 1 with class 2 gives place 10.
    const int range = std::max(0, windRange);
    const int offset = UiColours.CurrentColourScheme == 0 ? 0 : UiColours.CurrentColourScheme == 1 ? 8 : 16;
    sArrow->SetPicture(ImageList->Image(range + offset));
}

// The first part fills in shared ship data that the sensors do not give and runs even when the
// panel is hidden; only the display at the end depends on visibility. The docking figures are
// worked out first because ShowDocking reads them from the members.
void TDockingForm::Update()
{
    OwnShipSensorState& own = OwnShipState;
    const double heading = own.headingCopy;
    // Speeds that the speed log does not give come from course, speed and the heading change.
    speeds[0] = own.longitudinalGroundSpeed;
    // The three places are along the ship, across at the bow and across at the stern. They start
    // with the sensor's values, and a computed one takes over only where its own age is below 1.
    speeds[1] = own.transverseGroundSpeed;
    speeds[2] = own.sternTransverseGroundSpeed;
    if (own.longitudinalGroundSpeedAge < 1 || own.transverseGroundSpeedAge < 1 ||
        own.sternTransverseGroundSpeedAge < 1) {
        // One call gives all three speeds, but each is used only for a component that is missing,
        // so one the log still gives is not overwritten. What is used goes into both speeds and
        // the shared state, to keep the two equal.
        const DockingSpeeds d = ComputeDockingSpeeds(own.cog, own.sog, previousHeading, heading,
                                                     static_cast<std::int16_t>(SetupParameters.boat_length));
        if (own.longitudinalGroundSpeedAge < 1)
            own.longitudinalGroundSpeed = static_cast<float>(speeds[0] = d.longitudinal);
        if (own.transverseGroundSpeedAge < 1)
            own.transverseGroundSpeed = static_cast<float>(speeds[1] = d.bowTransverse);
        if (own.sternTransverseGroundSpeedAge < 1)
            own.sternTransverseGroundSpeed = static_cast<float>(speeds[2] = d.sternTransverse);
    }
    // This must come after the computation above, which needs the heading of the step before to
    // find the change.
    previousHeading = heading;

    along = DirectionOf(speeds[0]);
    bow = DirectionOf(speeds[1]);
    stern = DirectionOf(speeds[2]);
    // True only when the first heading source stands at -1 while the second still has an age of 0
    // or more; with both at -1 it stays false.
    const bool heading1Lost =
        SensorData.SensorDataAge[kAgeHeading1] == -1 && SensorData.SensorDataAge[kAgeHeading2] >= 0;
    // The present flags go in as well as coming out, so the new bits are worked out on top of the
    // old value.
    own.DockingMotion.ConningFlags =
        ConningStatusBits(own.DockingMotion.ConningFlags, along, bow, stern,
                          RouteMonitor.InTurn, heading1Lost);

    // Only an age of exactly 0 lets the heading history supply the rate of turn. The smoothed rate
    // below is taken from the history at each step, whatever the age.
    if (own.rotAge == 0)
        own.rateOfTurn = static_cast<float>(history.RotFallback(heading));
    own.DockingMotion.SmoothedRateOfTurn = static_cast<float>(history.Smoothed(heading));

    if (!isVisible())
        return;
    if (dockingDisplay)
        ShowDocking();
    ShowWind();
}

// Shows what the last Update left in speeds, along, bow and stern without working anything out
// again, so FormShow can call it between two steps.
void TDockingForm::ShowDocking()
{
    const OwnShipSensorState& own = OwnShipState;
    // Without a heading the course over ground takes its place, and the caption changes with it so
    // that the reader can tell which one is shown.
    if (own.headingAge != 0) {
        iHdt->SetValue(own.heading);
        iLabel1->setText(QStringLiteral("HDT"));
    } else {
        iHdt->SetValue(own.cog);
        iLabel1->setText(QStringLiteral("COG"));
    }
    // The read-outs show sizes without a sign; the direction is left to the lamps. A bow speed of
    // -0.4 reads 0.4 with the port lamp lit.
    iSog->SetValue(std::fabs(speeds[0]));
    iTransBow->SetValue(std::fabs(speeds[1]));
    iTransStern->SetValue(std::fabs(speeds[2]));
    iLedForward->SetActive(along.positive);
    iLedBackward->SetActive(along.negative);
    iLedStbdBow->SetActive(bow.positive);
    iLedPortBow->SetActive(bow.negative);
    iLedStbdStern->SetActive(stern.positive);
    iLedPortStern->SetActive(stern.negative);
    const double rot = own.rateOfTurn;
    // The sector runs from zero to the rate with the lower end first: a rate of -12 gives -12 to
    // 0, a rate of 12 gives 0 to 12.
    sRot->SetSector(rot > 0 ? 0.0 : rot, rot > 0 ? rot : 0.0, trailColour);
    iRot->SetValue(rot);
    iRot->raise();
}

void TDockingForm::ShowWind()
{
    const OwnShipSensorState& own = OwnShipState;
    // The strength class follows the true wind even when the relative wind is shown. The picture
    // is exchanged only when the class changes.
    const int range = WindRange(own.trueWindSpeed);
    if (range != windRange) {
        windRange = range;
        ShowWindArrow();
    }
    const double value = WindInUnit(relativeWind ? own.relativeWindSpeed : own.trueWindSpeed, windUnit);
    // One decimal is shown below 10 and none from 10 up, judged after the conversion, so changing
    // the unit can change the precision.
    iWind->SetPrecision(value < 10.0 ? 1 : 0);
    iWind->SetValue(value);
    // Both forms give the wind's angle from the bow, counted the other way round: a relative angle
    // of 90 gives 270, and so does a true direction of 90 on heading 0. Heading 90 with wind from
    // 120 gives -30, which the next step turns into 330.
    double angle = relativeWind ? 360.0 - own.relativeWindAngle : own.headingCopy - own.trueWindDirection;
    if (angle < 0.0)
        angle += 360.0;
    sArrow->SetAngle(angle);
    sArrow->raise();
}

// Reached by a click on the arrow and, through eventFilter, on the letter beside it. The switch
// changes both the speed and the angle that ShowWind picks.
void TDockingForm::sArrowClick()
{
    relativeWind = !relativeWind;
    iLabel2->setText(relativeWind ? QStringLiteral("R") : QStringLiteral("T"));
    Update();
}

void TDockingForm::iWindClick()
{
    // The unit runs 0, 1, 2 and back to 0. The same number goes to WindInUnit, so the order of
    // kUnits must agree with the conversions there.
    windUnit = (windUnit + 1) % 3;
    static const char* const kUnits[3] = {" m/s", " kn", " B"};
    iWind->SetUnits(QString::fromLatin1(kUnits[windUnit]));
    Update();
}

// Runs at each showing and arranges the panel for the display that dockingDisplay selects, so a
// change of that flag alone does not rearrange a panel already on the screen.
void TDockingForm::FormShow()
{
    ApplyColourScheme();
    // The panel's bottom edge is set level with the main window's, and its x stays as it was. This
    // comes before ArrangeToolWindows, so the arranging starts from the new place.
    if (auto* main = MainWindow())
        move(x(), main->Window()->y() + main->Window()->height() - height());
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
    const bool anchor = !dockingDisplay;
    // These belong to the anchor display alone and the next list to the docking display alone. The
    // heading, the wind arrow and the wind read-out are in neither list: both displays use them
    // and only their height changes.
    for (QWidget* w : std::initializer_list<QWidget*>{pnBow, slMode, ssRange, udRange, iDrift, iRange,
                                                      btnClear, btnMove, iLabel3, iLabel4, iLabel5})
        w->setVisible(anchor);
    for (QWidget* w :
         std::initializer_list<QWidget*>{iLedForward, iLedBackward, iLedStbdBow, iLedPortBow, iLedStbdStern,
                                         iLedPortStern, iTransBow, iTransStern, iSog, iRot, sRot})
        w->setVisible(dockingDisplay);
    // The anchor can be moved only while a watch is on; slModeChangeUser keeps this up to date
    // afterwards.
    btnMove->setEnabled(SetupParameters.anchor_mode != 0);
    const auto top = [](QWidget* w, int y) { w->move(w->x(), y); };
    if (dockingDisplay) {
        top(iLabel1, 30);
        top(iHdt, 54);
        top(sArrow, 300);
        top(iLabel2, 370);
        top(iWind, 374);
        // Releasing the button fires its toggled signal, which also clears dockingMoveDown, so the
        // chart does not go on with a move whose button can no longer be seen.
        btnMove->setChecked(false);
        cursorModes.ChartTools.anchorMoveActive = false;
    } else {
        top(iLabel1, 50);
        top(iHdt, 74);
        top(sArrow, 406);
        top(iLabel2, 480);
        top(iWind, 484);
    }
    // The displays as they stand; the once-a-second step keeps its own pace.
    if (dockingDisplay)
        ShowDocking();
    // ApplyColourScheme above left windRange at -1, so this call also puts in the arrow of the
    // present strength.
    ShowWind();
}

void TDockingForm::showEvent(QShowEvent* event)
{
    TSkinnedPanel::showEvent(event);
    FormShow();
}

void TDockingForm::hideEvent(QHideEvent* event)
{
    TSkinnedPanel::hideEvent(event);
    if (auto* main = MainWindow()) {
        // The main window's conning button is let up here, so it follows however the panel was
        // hidden, be it F4 or a call from elsewhere. The test skips this when there is no such
        // button.
        if (const MainControlPair conning = main->Control(MainControl::ConningBtn); conning.top)
            SetPair(conning.top, conning.side, false);
        main->ArrangeToolWindows();
    }
    // An anchor move cannot outlast the panel: releasing the button clears dockingMoveDown through
    // its signal, and the flag below ends a move already begun.
    btnMove->setChecked(false);
    cursorModes.ChartTools.anchorMoveActive = false;
}

void TDockingForm::paintEvent(QPaintEvent* event)
{
    // A change of scheme is noticed at the next painting, before the base class draws, so the new
    // face is already in place. The repaint this asks for finds the schemes equal and stops there.
    if (paintedScheme != UiColours.CurrentColourScheme)
        ApplyColourScheme();
    TSkinnedPanel::paintEvent(event);
}

bool TDockingForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == iLabel2 && event->type() == QEvent::MouseButtonRelease) {
        sArrowClick();
        // Returning true ends the release here, so the label does not handle it as well.
        return true;
    }
    return TSkinnedPanel::eventFilter(watched, event);
}

void TDockingForm::keyPressEvent(QKeyEvent* event)
{
    // A key that NoteOperatorKey claims goes no further, neither to F4 nor to the main window.
    if (NoteOperatorKey())
        return;
    if (event->key() == Qt::Key_F4) {
        hide();
        return;
    }
    // Keys other than F4 are passed on to the main window, so its shortcuts work while this panel
    // has the focus. A key without a code gives 0 and is dropped.
    int key = VirtualKeyOf(*event);
    if (auto* main = MainWindow(); main && key != 0)
        main->FormKeyDown(nullptr, key, ShiftBitsOf(event->modifiers())); // no sender: the focus stays here
}
