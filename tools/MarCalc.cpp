/*
 * Builds the window that works out distance and bearing between two positions, or the end position
 * from a bearing and distance, and keeps departure and arrival times in step. The boxes hold the
 * working data: a calculation parses them into members, shifts the positions to WGS 84, computes
 * there and writes the results back as text. Both calculations set distanceNm from the boxes
 * before calling edSpeedChange, which derives the time to go and has the arrival pickers follow
 * the departure. Showing the window resets the inputs; hiding it releases the chart modes and
 * buttons its LOP page may hold.
 */
#include "tools/MarCalc.h"

#include "chartengine/MapView.h"
#include "common/GeoTexts.h"
#include "common/NamedControl.h"
#include "common/ScaleControls.h"
#include "overlays/AutoMode.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OperatorKey.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SharedTables.h"
#include "tools/LopTable.h"
#include "tools/MainButtonPair.h"
#include "tools/MarCalcParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

// Set by the constructor and cleared by the destructor. It is null while no window exists, so code
// outside the class has to test it first, as DrawPanMarker does.
TMarCalc* MarCalc = nullptr;

namespace {

// The layout is 13 characters wide and CalcBoxDegrees reads it by position: degrees at 1-2 (0-2
// for a longitude), minutes at 4-9, the letter at 12. The literal is split after \xB0 because the
// hex escape would otherwise swallow the digits behind it. The underscore stands for a character
// not yet typed.
const char* const kLatitudeMask = " 00\xC2\xB0"
                                  "00.000' >a;_";
const char* const kLongitudeMask = "000\xC2\xB0"
                                   "00.000' >a;_";
// Five characters, which the "%05.1f" of btnCalcDistClick fills exactly: 7.5 goes in as "007.5".
// Without the leading zeros the digits would land in the wrong places of the mask.
const char* const kBearingMask = "000.0;_";

// The number a box holds, 0 when it holds none.
double Number(QString text)
{
    // A masked box displays untyped characters as underscores, so these go before parsing. An
    // empty bearing box "___._" is reduced to ".", fails to convert and counts as 0.
    text.remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString PositionText(double degrees, bool isLongitude)
{
    // Rounded to whole thousandths of a minute before the split, so that a carry reaches the
    // degrees: 9.999995 gives 599999.7, rounds to 600000 and prints as 10 degrees 00.000. Rounding
    // the minutes on their own could print 60.000.
    const long long thousandths = std::llround(std::fabs(degrees) * 60000.0);
    const int whole = static_cast<int>(thousandths / 60000);
    const double minutes = static_cast<double>(thousandths % 60000) / 1000.0;
    const char letter = isLongitude ? (degrees < 0 ? 'W' : 'E') : (degrees < 0 ? 'S' : 'N');
    char text[32];
    // The leading space of a latitude fills position 0 of its mask, so both kinds of text are 13
    // characters long with the minutes and the letter in the same places.
    std::snprintf(text, sizeof text, isLongitude ? "%03d" : " %02d", whole);
    char rest[32];
    std::snprintf(rest, sizeof rest, "%06.3f' %c", minutes, letter);
    return QString::fromLatin1(text) + QChar(0xB0) + QString::fromLatin1(rest);
}

QLineEdit* MaskedBox(QWidget* parent, const char* name, const char* mask)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setInputMask(QString::fromUtf8(mask));
    return box;
}

QLineEdit* Box(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* MarLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

double Degrees(std::int32_t units)
{
    return nrm2deg(units);
}

// 0 to 360 degrees; a north that came back as -0 prints as 000.0, not as a sign the box cannot hold.
double BearingDegrees(double azimuth)
{
    // The azimuth comes in radians and may be negative for westerly courses: -90 degrees becomes
    // 270.
    double degrees = rad2deg(azimuth);
    if (degrees < 0)
        degrees += 360.0;
    return degrees + 0.0;
}

bool ViewCentre(GeoPoint& centre)
{
    double scale = 0.0, rotation = 0.0;
    std::uint32_t selScale = 0;
    // The view is tested before g_map is used. On false the centre must not be used, which is why
    // both callers leave their boxes alone then.
    return MainViewReady() &&
           SUCCEEDED(g_map->GetState(&scale, &centre.lon, &centre.lat, &rotation, &selScale));
}

} // namespace

void DrawPanMarker(QPainter& canvas)
{
    if (!MarCalc || !MarCalc->isVisible() || !MainViewReady())
        return;
    TPoint p;
    // A position that the view cannot convert to a screen point leaves the chart without a marker.
    if (!g_map->GeoToPoint(&MarCalc->PanMarkerPosition, &p))
        return;
    canvas.setPen(QPen(Qt::magenta, 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawLine(p.x - 20, p.y, p.x + 20, p.y);
    canvas.drawLine(p.x, p.y - 20, p.x, p.y + 20);
    canvas.drawEllipse(QPoint(p.x, p.y), 10, 10);
}

QString CalcLatitudeText(double degrees)
{
    return PositionText(degrees, false);
}

QString CalcLongitudeText(double degrees)
{
    return PositionText(degrees, true);
}

double CalcBoxDegrees(const QString& text, bool isLongitude)
{
    // Padding to 13 characters keeps the fixed positions below valid for a short or empty text;
    // the letter then reads as a space and the value stays positive. "012°30.000' W" gives 12 + 30
    // / 60 = 12.5 and comes back as -12.5.
    const QString t = text.leftJustified(13, QLatin1Char(' '));
    const double degrees = isLongitude ? Number(t.mid(0, 3)) : Number(t.mid(1, 2));
    const double value = degrees + Number(t.mid(4, 6)) / 60.0;
    const QChar letter = t.at(12).toUpper();
    return letter == QLatin1Char(isLongitude ? 'W' : 'S') ? -value : value;
}

QString CalcDistanceText(double distanceNm, double rlDistanceNm, bool metres)
{
    // Above 100 km the text is in whole kilometres, marked by a trailing dot that CalcDistanceNm
    // looks for: 60 NM is 111120 m and prints as "111.". Dropping the dot would make it read back
    // as 111 metres.
    if (metres) {
        if (rlDistanceNm * 1852.0 > 100000.0)
            return NumberText("%.f.", distanceNm * 1852.0 / 1000.0);
        return NumberText("%.f", distanceNm * 1852.0);
    }
    // The number of decimals follows the RL distance, even for the GC text, so that the two boxes
    // show the same precision and can be compared. An RL distance of 100.5 NM gives both two
    // decimals.
    if (rlDistanceNm > 10000.0)
        return NumberText("%0.f", distanceNm);
    if (rlDistanceNm > 1000.0)
        return NumberText("%.1f", distanceNm);
    if (rlDistanceNm > 100.0)
        return NumberText("%.2f", distanceNm);
    return NumberText("%.3f", distanceNm);
}

double CalcDistanceNm(const QString& text, bool metres)
{
    if (!metres)
        return Number(text);
    const QString t = text.trimmed();
    // The trailing dot means kilometres: "111." is 111 * 1000 / 1852, about 59.935 NM, so the
    // rounding to whole kilometres stays in the value. "111" without the dot is metres.
    if (t.endsWith(QLatin1Char('.')))
        return Number(t.chopped(1)) * 1000.0 / 1852.0;
    return Number(t) / 1852.0;
}

TMarCalc::TMarCalc(QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint)
{
    MarCalc = this;
    setObjectName(QStringLiteral("MarCalc"));
    setWindowTitle(QStringLiteral("Maritime calculations"));
    resize(457, 377);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Calculations"));
    PageControl1->addTab(TabSheet2, QStringLiteral("  LOP"));
    BuildCalculationsPage();
    BuildLopPage();
}

TMarCalc::~TMarCalc()
{
    // Clears the pointer only if it still names this window, so a window created later keeps its
    // registration.
    if (MarCalc == this)
        MarCalc = nullptr;
}

void TMarCalc::BuildCalculationsPage()
{
    auto* page = new QGridLayout(TabSheet1);
    gbCalc = Named<QGroupBox>(TabSheet1, "gbCalc", "Calculate");
    page->addWidget(gbCalc, 0, 0, 1, 2);
    auto* calc = new QGridLayout(gbCalc);

    gbFrom = Named<QGroupBox>(gbCalc, "gbFrom", "From");
    auto* from = new QGridLayout(gbFrom);
    edFromLat = MaskedBox(gbFrom, "edFromLat", kLatitudeMask);
    edFromLon = MaskedBox(gbFrom, "edFromLon", kLongitudeMask);
    btnShowFrom = Named<QPushButton>(gbFrom, "btnShowFrom", "Pan to pos.");
    btnCenterFrom = Named<QPushButton>(gbFrom, "btnCenterFrom", "Chart center");
    from->addWidget(edFromLat, 0, 0);
    from->addWidget(edFromLon, 1, 0);
    from->addWidget(btnShowFrom, 2, 0);
    from->addWidget(btnCenterFrom, 3, 0);
    calc->addWidget(gbFrom, 0, 0);

    gbDist = Named<QGroupBox>(gbCalc, "gbDist", "Dist / brg.");
    auto* dist = new QGridLayout(gbDist);
    rbRL = new QRadioButton(QStringLiteral("RL"), gbDist);
    rbRL->setObjectName(QStringLiteral("rbRL"));
    rbGC = new QRadioButton(QStringLiteral("GC"), gbDist);
    rbGC->setObjectName(QStringLiteral("rbGC"));
    edLoxDst = Box(gbDist, "edLoxDst");
    // Takes the focus by mouse click only; the Tab key passes it by.
    edLoxDst->setFocusPolicy(Qt::ClickFocus);
    edGcDst = Box(gbDist, "edGcDst");
    Label5 = MarLabel(gbDist, "Label5", QStringLiteral("NM"));
    Label6 = MarLabel(gbDist, "Label6", QStringLiteral("NM"));
    edLoxBrg = MaskedBox(gbDist, "edLoxBrg", kBearingMask);
    edGcBrg = MaskedBox(gbDist, "edGcBrg", kBearingMask);
    edRetBrg = MaskedBox(gbDist, "edRetBrg", kBearingMask);
    ckMeter = new QCheckBox(QStringLiteral("meter"), gbDist);
    ckMeter->setObjectName(QStringLiteral("ckMeter"));
    btnCalcDist = Named<QPushButton>(gbDist, "btnCalcDist", "Calculate");
    const QString degree(QChar(0xB0));
    dist->addWidget(rbRL, 0, 0);
    dist->addWidget(edLoxDst, 0, 1);
    dist->addWidget(Label5, 0, 2);
    dist->addWidget(edLoxBrg, 0, 3);
    dist->addWidget(MarLabel(gbDist, nullptr, degree), 0, 4);
    dist->addWidget(rbGC, 1, 0);
    dist->addWidget(edGcDst, 1, 1);
    dist->addWidget(Label6, 1, 2);
    dist->addWidget(edGcBrg, 1, 3);
    dist->addWidget(MarLabel(gbDist, nullptr, degree), 1, 4);
    dist->addWidget(MarLabel(gbDist, "txRet", QStringLiteral("ret.")), 2, 2);
    dist->addWidget(edRetBrg, 2, 3);
    dist->addWidget(MarLabel(gbDist, nullptr, degree), 2, 4);
    dist->addWidget(ckMeter, 3, 0, 1, 2);
    dist->addWidget(btnCalcDist, 3, 3, 1, 2);
    calc->addWidget(gbDist, 0, 1);

    gbTo = Named<QGroupBox>(gbCalc, "gbTo", "To");
    auto* to = new QGridLayout(gbTo);
    edToLat = MaskedBox(gbTo, "edToLat", kLatitudeMask);
    edToLon = MaskedBox(gbTo, "edToLon", kLongitudeMask);
    btnShowTo = Named<QPushButton>(gbTo, "btnShowTo", "Pan");
    btnCenterTo = Named<QPushButton>(gbTo, "btnCenterTo", "Center");
    btnCalcTo = Named<QPushButton>(gbTo, "btnCalcTo", "Calculate");
    to->addWidget(edToLat, 0, 0, 1, 2);
    to->addWidget(edToLon, 1, 0, 1, 2);
    to->addWidget(btnShowTo, 2, 0);
    to->addWidget(btnCenterTo, 2, 1);
    to->addWidget(btnCalcTo, 3, 0, 1, 2);
    calc->addWidget(gbTo, 0, 2);

    gbTime = Named<QGroupBox>(TabSheet1, "gbTime", "Time");
    auto* time = new QGridLayout(gbTime);
    dtFromD = new QDateEdit(gbTime);
    dtFromD->setObjectName(QStringLiteral("dtFromD"));
    dtFromH = new QTimeEdit(gbTime);
    dtFromH->setObjectName(QStringLiteral("dtFromH"));
    dtToD = new QDateEdit(gbTime);
    dtToD->setObjectName(QStringLiteral("dtToD"));
    dtToH = new QTimeEdit(gbTime);
    dtToH->setObjectName(QStringLiteral("dtToH"));
    for (QDateEdit* d : {dtFromD, dtToD}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    for (QTimeEdit* t : {dtFromH, dtToH})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    txSpeed = MarLabel(gbTime, "txSpeed", QStringLiteral("Speed"));
    edSpeed = Box(gbTime, "edSpeed");
    edSpeed->setText(QStringLiteral("10.0"));
    edDistTime = Box(gbTime, "edDistTime");
    edDistTime->setReadOnly(true);
    time->addWidget(dtFromD, 0, 0);
    time->addWidget(dtFromH, 0, 1);
    time->addWidget(txSpeed, 0, 2);
    time->addWidget(edSpeed, 0, 3);
    time->addWidget(MarLabel(gbTime, "txKt", QStringLiteral("kt")), 0, 4);
    time->addWidget(dtToD, 1, 0);
    time->addWidget(dtToH, 1, 1);
    time->addWidget(edDistTime, 1, 2, 1, 3);
    page->addWidget(gbTime, 1, 0);

    gbDatum = Named<QGroupBox>(TabSheet1, "gbDatum", "Datum");
    auto* datum = new QVBoxLayout(gbDatum);
    cbFromDatum = new QComboBox(gbDatum);
    cbFromDatum->setObjectName(QStringLiteral("cbFromDatum"));
    cbToDatum = new QComboBox(gbDatum);
    cbToDatum->setObjectName(QStringLiteral("cbToDatum"));
    for (QComboBox* list : {cbFromDatum, cbToDatum}) {
        list->setMaxVisibleItems(15);
        // Datum codes start at 1 and are added in order, so the list index is always the code less
        // one. ApplyDatumShift depends on this when it adds 1 to the index.
        for (int code = 1; code <= kGeodeticDatumCount; ++code)
            list->addItem(QString::fromUtf8(GetGeodeticDatumTypeName(code)));
        list->setCurrentIndex(1);
        datum->addWidget(list);
    }
    page->addWidget(gbDatum, 1, 1);
    SpeedButton1 = Named<QPushButton>(TabSheet1, "SpeedButton1", "Fullsize");
    page->addWidget(SpeedButton1, 2, 1, Qt::AlignRight);

    rbRL->setChecked(true);
    connect(btnCalcDist, &QPushButton::clicked, this, [this] { btnCalcDistClick(); });
    connect(btnCalcTo, &QPushButton::clicked, this, [this] { btnCalcToClick(); });
    connect(rbRL, &QRadioButton::clicked, this, [this] { rbRLClick(); });
    connect(rbGC, &QRadioButton::clicked, this, [this] { rbRLClick(); });
    connect(ckMeter, &QCheckBox::clicked, this, [this] { ckMeterClick(); });
    connect(edSpeed, &QLineEdit::textChanged, this, [this] { edSpeedChange(); });
    // Connected after the lists are filled, because filling them changes the index too. The signal
    // also comes from program changes, so the reset in showEvent can start a calculation. Changing
    // either datum recomputes the To position from the From position, course and distance.
    for (QComboBox* list : {cbFromDatum, cbToDatum})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { btnCalcToClick(); });
    // These signals also fire when SetPickers writes the pickers. Passing false lets the handlers
    // tell such an echo from the operator's change by the focus.
    connect(dtFromD, &QDateEdit::dateChanged, this, [this] { dtFromDChange(false); });
    connect(dtFromH, &QTimeEdit::timeChanged, this, [this] { dtFromDChange(false); });
    connect(dtToD, &QDateEdit::dateChanged, this, [this] { dtToDChange(false); });
    connect(dtToH, &QTimeEdit::timeChanged, this, [this] { dtToDChange(false); });
    connect(btnShowFrom, &QPushButton::clicked, this, [this] { btnShowFromClick(); });
    connect(btnShowTo, &QPushButton::clicked, this, [this] { btnShowToClick(); });
    connect(btnCenterFrom, &QPushButton::clicked, this, [this] { btnCenterFromClick(); });
    connect(btnCenterTo, &QPushButton::clicked, this, [this] { btnCenterToClick(); });
    // The first calculation runs on through btnCalcDistClick and edSpeedChange to the date
    // pickers, so it has to come after all the widgets of this page exist.
    rbRLClick();
}

void TMarCalc::ApplyDatumShift(const GeoPoint& in, GeoPoint& out, bool towardsWgs84,
                               const QComboBox* list) const
{
    const double lat = deg2rad(nrm2deg(in.lat));
    const double lon = deg2rad(nrm2deg(in.lon));
    // Code 1 has a correction function of its own; the other codes share one that takes the code.
    const int code = list->currentIndex() + 1;
    double dLat = 0.0, dLon = 0.0;
    if (code == 1)
        CalcCorrections_WGS72_WGS84(lat, lon, &dLat, &dLon, 0);
    else
        CalcCorrections(code, lat, lon, &dLat, &dLon, 0);
    // The corrections are in seconds of arc and are added on the way to WGS 84, subtracted on the
    // way back: a dLat of 3.6 moves the latitude by 0.001 degrees. In both directions they are
    // computed at the input position.
    const double sign = towardsWgs84 ? 1.0 : -1.0;
    out.lat = deg2nrm(rad2deg(lat + sign * deg2rad(dLat / 3600.0)));
    out.lon = deg2nrm(rad2deg(lon + sign * deg2rad(dLon / 3600.0)));
}

void TMarCalc::ReadPositions()
{
    // displayText keeps the blanks of the mask, while text() drops them and would shift the later
    // characters out of the positions CalcBoxDegrees reads.
    fromEntered.lat = deg2nrm(CalcBoxDegrees(edFromLat->displayText(), false));
    fromEntered.lon = deg2nrm(CalcBoxDegrees(edFromLon->displayText(), true));
    toEntered.lat = deg2nrm(CalcBoxDegrees(edToLat->displayText(), false));
    toEntered.lon = deg2nrm(CalcBoxDegrees(edToLon->displayText(), true));
    ApplyDatumShift(fromEntered, fromPos, true, cbFromDatum);
    ApplyDatumShift(toEntered, toPos, true, cbToDatum);
}

void TMarCalc::ReadSelectedDistanceAndCourse()
{
    const bool rl = rbRL->isChecked();
    // The distance box has no mask and is read with text(). The unit comes from the check box, so
    // the text must already be in that unit when this runs.
    distanceNm = CalcDistanceNm((rl ? edLoxDst : edGcDst)->text(), ckMeter->isChecked());
    course = Number((rl ? edLoxBrg : edGcBrg)->displayText());
}

void TMarCalc::btnCalcDistClick()
{
    ReadPositions();
    double gcDistance = 0.0, gcAzimuth = 0.0, rlDistance = 0.0, rlAzimuth = 0.0;
    // Both methods are computed whichever is selected, so the operator can compare them; the
    // selection only decides which result the time calculation uses.
    InvPosComputation(&fromPos, &toPos, &gcDistance, &gcAzimuth, 0);
    RL_InvPosComputation(&fromPos, &toPos, &rlDistance, &rlAzimuth);
    const double gcBearing = BearingDegrees(gcAzimuth);
    const double rlBearing = BearingDegrees(rlAzimuth);
    const bool metres = ckMeter->isChecked();
    edLoxDst->setText(CalcDistanceText(rlDistance, rlDistance, metres));
    edGcDst->setText(CalcDistanceText(gcDistance, rlDistance, metres));
    // The return bearing belongs to the rhumb line, whose course is constant and simply reverses:
    // 250 gives 430, less 360, so 70. A great circle's bearing changes along the way, so adding
    // 180 would not hold for it.
    double back = rlBearing + 180.0;
    if (back >= 360.0)
        back -= 360.0;
    edGcBrg->setText(NumberText("%05.1f", gcBearing));
    edLoxBrg->setText(NumberText("%05.1f", rlBearing));
    edRetBrg->setText(NumberText("%05.1f", back));
    // Reads the distance back from the box, so the times rest on the value shown: 123.456 NM is
    // displayed and used as 123.46.
    ReadSelectedDistanceAndCourse();
    edSpeedChange();
}

// The old To position is parsed as well, but the computation overwrites toPos. Empty distance and
// bearing boxes count as 0 NM on 000.
void TMarCalc::btnCalcToClick()
{
    ReadPositions();
    ReadSelectedDistanceAndCourse();
    if (rbRL->isChecked())
        RL_DirPosComputation(&fromPos, &toPos, deg2rad(course), distanceNm);
    else
        DirPosComputation(&fromPos, &toPos, deg2rad(course), distanceNm, 0);
    // The result is in WGS 84 and goes back to the To datum before it is shown; otherwise the next
    // ReadPositions would apply the shift a second time.
    ApplyDatumShift(toPos, toEntered, false, cbToDatum);
    WritePosition(edToLat, edToLon, toEntered);
    edSpeedChange();
}

void TMarCalc::rbRLClick()
{
    // Only the boxes of the selected method accept typing, since ReadSelectedDistanceAndCourse
    // reads no others. The other pair still shows its results, because read-only does not stop
    // setText.
    const bool rl = rbRL->isChecked();
    for (QLineEdit* box : {edLoxDst, edLoxBrg})
        box->setReadOnly(!rl);
    for (QLineEdit* box : {edGcDst, edGcBrg})
        box->setReadOnly(rl);
    btnCalcDistClick();
}

void TMarCalc::ckMeterClick()
{
    const QString unit = ckMeter->isChecked() ? QStringLiteral("m") : QStringLiteral("NM");
    Label5->setText(unit);
    Label6->setText(unit);
    // The texts are not converted to the new unit but computed again from the two positions, so a
    // typed distance is replaced here.
    btnCalcDistClick();
}

void TMarCalc::edSpeedChange()
{
    char text[kGeoTextSize];
    FormatTimeToGo(static_cast<float>(distanceNm), static_cast<float>(Number(edSpeed->text())), text, false);
    edDistTime->setText(QString::fromLatin1(text));
    // A new speed or distance keeps the departure and moves the arrival; true skips the focus
    // test, as the operator is not in the departure pickers.
    dtFromDChange(true);
}

namespace {

double CalcSpeed(const QLineEdit* box)
{
    const double speed = Number(box->text());
    // A tiny speed stands in for zero, negative or unreadable input, so that the divisions in both
    // time handlers stay defined.
    return speed > 0.0 ? speed : 0.0001;
}

void SetPickers(QDateEdit* date, QTimeEdit* time, const QDateTime& when)
{
    date->setDate(when.date());
    time->setTime(when.time());
}

} // namespace

void TMarCalc::dtFromDChange(bool program)
{
    // Without the focus test, writing one pair of pickers would set off the handler of the other
    // pair, which would write back into the first.
    if (!program && !dtFromD->hasFocus() && !dtFromH->hasFocus())
        return;
    const QDateTime start(dtFromD->date(), dtFromH->time());
    // 25 NM at 10 kt is 2.5 hours, so the arrival is set 9000 seconds after the departure.
    const qint64 seconds = std::llround(distanceNm / CalcSpeed(edSpeed) * 3600.0);
    SetPickers(dtToD, dtToH, start.addSecs(seconds));
}

void TMarCalc::dtToDChange(bool program)
{
    if (!program && !dtToD->hasFocus() && !dtToH->hasFocus())
        return;
    // The reverse of dtFromDChange: the arrival the operator sets stays, and the departure moves
    // back by the passage time.
    const QDateTime arrival(dtToD->date(), dtToH->time());
    const qint64 seconds = std::llround(distanceNm / CalcSpeed(edSpeed) * 3600.0);
    SetPickers(dtFromD, dtFromH, arrival.addSecs(-seconds));
}

void TMarCalc::WritePosition(QLineEdit* lat, QLineEdit* lon, const GeoPoint& p)
{
    lat->setText(CalcLatitudeText(Degrees(p.lat)));
    lon->setText(CalcLongitudeText(Degrees(p.lon)));
}

bool TMarCalc::PanTo(const GeoPoint& p)
{
    SetAutoMode(false);
    // Stored before the view is tested, so the marker position is kept even when the chart cannot
    // be moved now.
    PanMarkerPosition = p;
    if (!MainViewReady())
        return false;
    const bool moved = g_map->SetCentre(&p);
    // The redraw is requested only after a successful move; the marker is drawn with the chart and
    // appears then.
    if (moved)
        mainWindowState.ChartRedrawRequest = true;
    return moved;
}

void TMarCalc::btnShowFromClick()
{
    ReadPositions();
    // Pans to the position shifted to WGS 84, not to the one typed in the From datum.
    PanTo(fromPos);
}

void TMarCalc::btnShowToClick()
{
    ReadPositions();
    PanTo(toPos);
}

void TMarCalc::btnCenterFromClick()
{
    GeoPoint centre;
    if (ViewCentre(centre))
        WritePosition(edFromLat, edFromLon, centre);
}

void TMarCalc::btnCenterToClick()
{
    GeoPoint centre;
    if (ViewCentre(centre))
        WritePosition(edToLat, edToLon, centre);
}

void TMarCalc::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only on the calculations page is the window placed at the lower edge of the main window;
    // index 0 is the tab added first.
    if (auto* main = MainWindow(); main && PageControl1->currentIndex() == 0) {
        move(x(), main->Window()->height() - height());
        main->ArrangeToolWindows();
    }
    // Has to come before btnCalcToClick below, which then finds an empty distance and bearing and
    // starts from a leg of 0 NM instead of the last one.
    for (QLineEdit* box : {edLoxDst, edGcDst, edLoxBrg, edGcBrg, edRetBrg, edDistTime})
        box->clear();
    const QDateTime now = QDateTime::currentDateTime();
    SetPickers(dtFromD, dtFromH, now);
    SetPickers(dtToD, dtToH, now);
    cbFromDatum->setCurrentIndex(1);
    cbToDatum->setCurrentIndex(1);
    rbRL->setChecked(true);
    WritePosition(edFromLat, edFromLon, SharedTables.OwnShipPosition);
    edSpeed->setText(NumberText("%.1f", OwnShipState.sog));
    btnCalcToClick();
    if (height() > 60)
        pnMini->hide();
    for (QLineEdit* box : edTime)
        box->setFixedHeight(26);
    // The LOP page starts afresh without erasing its lines.
    btnClearLopClick(false);
    ckAutoDr->setChecked(false);
    ckAutoDr->setEnabled(false);
    HideBearingListOnLopPage();
    for (QPushButton* b : {btnReAnchor, btnReAnchor2})
        b->setChecked(false);
}

void TMarCalc::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    CheckButtonPair(main->Control(MainControl::CalcBtn), false);
    HoldBearingButtons(*main, false);
    for (QWidget* w : {main->Area(MainArea::EtaPanel), main->Area(MainArea::CpaPanel)})
        if (w)
            w->hide();
    btnClearLopClick(false);
    // setChecked emits no clicked signal, so the handler is called by hand. It reads the button's
    // state, so the button must be released first; the same goes for btnSetDR.
    if (btnMarkEP->isChecked()) {
        btnMarkEP->setChecked(false);
        btnMarkEPClick();
    }
    if (btnSetDR->isChecked()) {
        btnSetDR->setChecked(false);
        btnSetDRClick();
    }
    for (QPushButton* b : btnLop)
        b->setChecked(false);
    // Drops a line of position that was armed or half taken, so that no capture stays pending
    // while the window is hidden.
    LopTable.LopCaptureState = 0;
    cursorModes.ChartTools.positionLineStep = 0;
    // The pan marker shows only while the window is visible, so the chart must be drawn again to
    // remove it.
    mainWindowState.ChartRedrawRequest = true;
}

void TMarCalc::keyPressEvent(QKeyEvent* event)
{
    if (NoteOperatorKey())
        return;
    if (event->key() == Qt::Key_Escape) {
        // Closing only hides the window, as it is not set to be deleted on close; hideEvent then
        // does the tidying up.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
