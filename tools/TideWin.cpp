/*
 * Shows the tide heights or the tidal stream of a chart station for one day, on one of two pages.
 * ShowAtPosition reads the station from the chart object, picks the page and calls UpdateCurves,
 * which settles the day and time and has ShowPageValues fill the panels and draw the curve. The
 * calculators keep the time last set, so code that steps them through other times must set the
 * diagram time again afterwards. The date and time-base controls of both pages are kept equal,
 * with the tide page's as the ones read. Showing the window takes the calculators and switches on
 * a chart tide layer; hiding it undoes both.
 */
#include "tools/TideWin.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "engine/ICMCLStreamCalculator.h"
#include "engine/ICMCLTidalHLW.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoSupplementaryLayers.h"
#include "sensors/SensorDataAge.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"
#include "tools/TideDiagram.h"

#include <QDateEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimeZone>
#include <QToolButton>

#include <cmath>

namespace {

constexpr std::int32_t kTideStation = 53362;
constexpr std::int32_t kAttributeName = 116;
constexpr std::int32_t kAttributeTimeZone = 54017;
// From 00:00 to 24:00 inclusive this makes 145 samples if the calculator answers for each time.
constexpr int kSampleMinutes = 10;
const QString kNone = QStringLiteral("---");

bool IsStreamStation(std::int32_t code)
{
    return code == 53360 || code == 53361 || code == 53363;
}

// The small addition keeps a time that rounding left a hair under a whole minute from dropping to
// the minute before. 6.75 gives 405 minutes and "06:45"; 24.0 gives "24:00".
QString HourMinute(double hours)
{
    const int minutes = static_cast<int>(std::floor(hours * 60.0 + 1e-6));
    return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, 16);
    return l;
}

QLabel* Panel(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* p = new QLabel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setAlignment(Qt::AlignCenter);
    p->setGeometry(x, y, w, 20);
    return p;
}

// Returns the widget it was given, so creating, naming and placing fit in one expression.
template <typename T> T* Placed(T* widget, const char* name, int x, int y, int w, int h)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QDateEdit* DatePicker(QWidget* parent, const char* name, int x, int y)
{
    auto* d = Placed(new QDateEdit(parent), name, x, y, 100, 22);
    d->setDisplayFormat(QStringLiteral("dd.MMM.yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumDate(QDate(1700, 1, 1));
    return d;
}

// An attribute's value of a chart object; false when it is missing or cannot be read.
bool ReadAttribute(IGeoObject* object, std::int32_t code, Variant* value)
{
    RefPtr<IGeoAttribute> attribute;
    // A call that succeeds but yields no attribute counts as missing too.
    return SUCCEEDED(object->GetAttribute(code, attribute.Put())) && attribute &&
           SUCCEEDED(attribute->GetValue(value));
}

} // namespace

TTideWin::TTideWin(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TideWin"));
    setFixedSize(563, 262);
    PageControlTide = Placed(new QStackedWidget(this), "PageControlTide", 0, 0, 563, 262);
    TabSheetTide = new QWidget;
    TabSheetTide->setObjectName(QStringLiteral("TabSheetTide"));
    TabSheetStream = new QWidget;
    TabSheetStream->setObjectName(QStringLiteral("TabSheetStream"));
    PageControlTide->addWidget(TabSheetTide);
    PageControlTide->addWidget(TabSheetStream);

    // Tide page, its texts Norwegian (the stream page's English) until the language file's replace them.
    QWidget* t = TabSheetTide;
    m_axTide = Placed(new TTideDiagram(t), "m_axTide", 4, 4, 555, 192);
    m_rbTimeLocal = Placed(new QRadioButton(QStringLiteral("Local"), t), "m_rbTimeLocal", 4, 200, 60, 18);
    m_rbTimeGMT = Placed(new QRadioButton(QStringLiteral("GMT"), t), "m_rbTimeGMT", 4, 220, 60, 18);
    m_rbTimeGMT->setChecked(true);
    m_lblDate = PlacedLabel(t, "m_lblDate", QStringLiteral("Startdato"), 70, 198, 120);
    m_btnPrevDate = Placed(new QPushButton(QStringLiteral("<"), t), "m_btnPrevDate", 66, 216, 20, 22);
    m_dtpDate = DatePicker(t, "m_dtpDate", 88, 216);
    m_btnNextDate = Placed(new QPushButton(QStringLiteral(">"), t), "m_btnNextDate", 190, 216, 20, 22);
    m_lblMaxTide = PlacedLabel(t, "m_lblMaxTide", QStringLiteral("Neste H\u00f8y"), 216, 198, 90);
    m_pnlMaxTide = Panel(t, "m_pnlMaxTide", 216, 216, 90);
    m_lblMinTide = PlacedLabel(t, "m_lblMinTide", QStringLiteral("Neste Lav"), 310, 198, 90);
    m_pnlMinTide = Panel(t, "m_pnlMinTide", 310, 216, 90);
    m_lblTime = PlacedLabel(t, "m_lblTime", QStringLiteral("Tid"), 404, 198, 44);
    m_pnlCurTime = Panel(t, "m_pnlCurTime", 404, 216, 44);
    m_lblTide = PlacedLabel(t, "m_lblTide", QStringLiteral("Tidevann"), 452, 198, 56);
    m_pnlCurTide = Panel(t, "m_pnlCurTide", 452, 216, 56);
    m_btnClose = Placed(new QPushButton(QStringLiteral("Lukk"), t), "m_btnClose", 512, 214, 46, 24);

    // Stream page.
    QWidget* s = TabSheetStream;
    m_axStream = Placed(new TTideDiagram(s), "m_axStream", 4, 4, 555, 192);
    m_rbTimeLocal2 = Placed(new QRadioButton(QStringLiteral("Local"), s), "m_rbTimeLocal2", 4, 200, 60, 18);
    m_rbTimeGMT2 = Placed(new QRadioButton(QStringLiteral("GMT"), s), "m_rbTimeGMT2", 4, 220, 60, 18);
    m_rbTimeGMT2->setChecked(true);
    m_lblDate2 = PlacedLabel(s, "m_lblDate2", QStringLiteral("Start Date"), 70, 198, 120);
    m_btnPrevDate2 = Placed(new QPushButton(QStringLiteral("<"), s), "m_btnPrevDate2", 66, 216, 20, 22);
    m_dtpDate2 = DatePicker(s, "m_dtpDate2", 88, 216);
    m_btnNextDate2 = Placed(new QPushButton(QStringLiteral(">"), s), "m_btnNextDate2", 190, 216, 20, 22);
    m_lblFloodEbb = PlacedLabel(s, "m_lblFloodEbb", QStringLiteral("Type"), 216, 198, 60);
    m_btnFloodEbb = Placed(new QToolButton(s), "m_btnFloodEbb", 216, 216, 60, 22);
    m_btnFloodEbb->setText(QStringLiteral("Flood"));
    m_btnFloodEbb->setCheckable(true);
    m_lblTime2 = PlacedLabel(s, "m_lblTime2", QStringLiteral("Time"), 282, 198, 60);
    m_pnlCurTime2 = Panel(s, "m_pnlCurTime2", 282, 216, 60);
    m_lblStreamDirection = PlacedLabel(s, "m_lblStreamDirection", QStringLiteral("Direction"), 346, 198, 76);
    m_pnlStreamDirection = Panel(s, "m_pnlStreamDirection", 346, 216, 76);
    m_lblStreamSpeed = PlacedLabel(s, "m_lblStreamSpeed", QStringLiteral("Speed"), 426, 198, 80);
    m_pnlStreamSpeed = Panel(s, "m_pnlStreamSpeed", 426, 216, 80);
    m_btnClose2 = Placed(new QPushButton(QStringLiteral("Close"), s), "m_btnClose2", 512, 214, 46, 24);

    connect(m_btnClose, &QPushButton::clicked, this, [this] { m_btnCloseClick(); });
    connect(m_btnClose2, &QPushButton::clicked, this, [this] { m_btnCloseClick(); });
    // Both pages' buttons share one handler that changes the tide page's date; that picker's
    // signal then updates the stream page.
    for (QPushButton* b : {m_btnNextDate, m_btnNextDate2})
        connect(b, &QPushButton::clicked, this, [this] { m_btnNextDateClick(); });
    for (QPushButton* b : {m_btnPrevDate, m_btnPrevDate2})
        connect(b, &QPushButton::clicked, this, [this] { m_btnPrevDateClick(); });
    // Unlike clicked, this signal also comes when code sets the date. Hence the signal blockers
    // wherever both pickers are set together.
    connect(m_dtpDate, &QDateEdit::dateChanged, this, [this] { m_dtpDateChange(); });
    connect(m_dtpDate2, &QDateEdit::dateChanged, this, [this] { m_dtpDate2Change(); });
    // clicked is not emitted by setChecked, so code that checks a button itself must call the
    // handler too, as ShowAtPosition does.
    connect(m_rbTimeGMT, &QRadioButton::clicked, this, [this] { m_rbTimeGMTClick(); });
    connect(m_rbTimeLocal, &QRadioButton::clicked, this, [this] { m_rbTimeLocalClick(); });
    connect(m_rbTimeGMT2, &QRadioButton::clicked, this, [this] { m_rbTimeGMT2Click(); });
    connect(m_rbTimeLocal2, &QRadioButton::clicked, this, [this] { m_rbTimeLocal2Click(); });
    connect(m_btnFloodEbb, &QToolButton::clicked, this, [this] { m_btnFloodEbbClick(); });
    m_axTide->OnMouseAction = [this](double h, double v) { m_axTideMouseAction(h, v); };
    m_axStream->OnMouseAction = [this](double h, double v) { m_axStreamMouseAction(h, v); };
    // A mouse move over the pages and their controls.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != m_axTide && w != m_axStream) {
            // Without tracking, moves arrive only with a button held. The two diagrams are left
            // out so that a value picked on them stays in the panels until the mouse moves over
            // something else.
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }

    Clock = [] { return QDateTime::currentDateTimeUtc(); };
    // The global manager is looked up at each call, not here, so a manager created or replaced
    // later is still found.
    HeightCalculatorSource = [] { return g_MapManager ? g_MapManager->TideCalculator() : nullptr; };
    StreamCalculatorSource = [] { return g_MapManager ? g_MapManager->StreamCalculator() : nullptr; };
}

TTideWin::~TTideWin() = default;

void TTideWin::TakeCalculators()
{
    // Fetches only what is not held yet, so a second call, as when ShowAtPosition leads to
    // showEvent, keeps the calculator whose station is already set.
    if (!m_heightCalculator && HeightCalculatorSource)
        m_heightCalculator = RefPtr<ICMCLTidalHLW>(HeightCalculatorSource());
    if (!m_streamCalculator && StreamCalculatorSource)
        m_streamCalculator = RefPtr<ICMCLStreamCalculator>(StreamCalculatorSource());
}

QDateTime TTideWin::ReferenceTime() const
{
    QDateTime t = Clock ? Clock() : QDateTime::currentDateTimeUtc();
    t = t.toUTC();
    // Local time is GMT minus m_timeZone: with a zone of -1, 12:00 GMT becomes 13:00. The result
    // is still marked as UTC, so its date and time fields can be read without another conversion.
    if (!m_gmtMode)
        t = t.addMSecs(static_cast<qint64>(std::llround(-m_timeZone * 3600000.0)));
    return t;
}

QDate TTideWin::DiagramDate() const
{
    return QDate(m_diagramYear, m_diagramMonth, m_diagramDay);
}

void TTideWin::SetCaption()
{
    QString caption = QString::asprintf(" %s  ", m_stationName.c_str());
    if (!m_stationRange.isEmpty())
        caption += m_stationRange + QStringLiteral("  ");
    // Local time is named by the language file alone (empty without one).
    caption +=
        m_rbTimeGMT->isChecked() ? QStringLiteral("(GMT)") : FromCp1252(LanguageText("AuxText", "10", ""));
    setWindowTitle(caption);
}

void TTideWin::SetPanelColour(const QColor& colour)
{
    // The panels of the next high and low water are left out; the mouse does not change them.
    for (QLabel* p : {m_pnlCurTime, m_pnlCurTide, m_pnlCurTime2, m_pnlStreamDirection, m_pnlStreamSpeed}) {
        QPalette pal = p->palette();
        pal.setColor(QPalette::WindowText, colour);
        p->setPalette(pal);
    }
}

void TTideWin::SetStationRange(const QString& range)
{
    // To be called after ShowAtPosition, which clears the range.
    m_stationRange = range;
    SetCaption();
}

void TTideWin::ShowAtPosition(IGeoObject* object)
{
    if (!object || !m_axTide || !m_axStream)
        return;
    m_stationRange.clear();
    m_busy = false;
    TakeCalculators();
    // An invalid last time keeps UpdateCurves from taking the new station for a passing of
    // midnight.
    m_lastTime = QDateTime();
    const bool gmt = m_rbTimeGMT->isChecked();
    if (m_heightCalculator) {
        m_heightCalculator->SetInputTimeGMT(gmt ? 1 : 0);
        m_heightCalculator->SetOutputTimeGMT(gmt ? 1 : 0);
    }
    std::int32_t code = -1;
    if (FAILED(object->GetClassCode(&code)))
        return;
    Variant name;
    // A name that is missing or not a string falls back to a general title chosen by the object's
    // class.
    if (ReadAttribute(object, kAttributeName, &name) && name.vt == VT_BSTR)
        m_stationName = QString::fromStdU16String(name.bstrVal).toStdString();
    else
        m_stationName = code == kTideStation ? "Tide Info" : "Stream Info";
    Variant zone;
    // An object without this attribute ends the call here, before any page is chosen or shown.
    if (!ReadAttribute(object, kAttributeTimeZone, &zone))
        return;
    m_timeZone = zone.ToDouble(0.0);
    // A zone of 0 is treated as not known: the window is forced to GMT and the time buttons are
    // disabled, as local time could not be worked out.
    const bool zoneKnown = m_timeZone != 0.0;
    if (!zoneKnown && !m_rbTimeGMT->isChecked()) {
        m_rbTimeGMT->setChecked(true);
        m_rbTimeGMTClick();
    }
    for (QRadioButton* r : {m_rbTimeLocal, m_rbTimeGMT, m_rbTimeLocal2, m_rbTimeGMT2})
        r->setEnabled(zoneKnown);

    const QDateTime t = ReferenceTime();
    // Only a hidden window starts on the present day. When it is already open, the day the
    // operator chose is kept for the new station and only the time of day is refreshed.
    if (!isVisible()) {
        m_diagramYear = t.date().year();
        m_diagramMonth = t.date().month();
        m_diagramDay = t.date().day();
    }
    // Hours as a fraction, without the seconds: 14:30 becomes 14.5.
    m_diagramHours = t.time().hour() + t.time().minute() / 60.0;
    SetCaption();

    QWidget* page = nullptr;
    if (code == kTideStation) {
        // The station must be accepted before the page is switched; a refusal leaves the page
        // shown as it is.
        if (!m_heightCalculator || FAILED(m_heightCalculator->SetStation(object)))
            return;
        page = TabSheetTide;
    } else if (IsStreamStation(code)) {
        if (!m_streamCalculator || FAILED(m_streamCalculator->SetStation(object)))
            return;
        page = TabSheetStream;
    } else {
        return;
    }
    // Read before show(), which would make it false.
    const bool wasHidden = !isVisible();
    PageControlTide->setCurrentWidget(page);
    if (wasHidden) {
        // Setting the dates unblocked would run UpdateCurves from the pickers' signals before the
        // window is shown.
        const QSignalBlocker b1(m_dtpDate), b2(m_dtpDate2);
        m_dtpDate->setDate(DiagramDate());
        m_dtpDate2->setDate(DiagramDate());
    }
    show();
    // Comes after show(), whose showEvent makes sure of the calculators and switches on the tide
    // layer.
    UpdateCurves();
}

void TTideWin::UpdateCurves()
{
    if (!HoldsCalculators())
        return;
    const QDateTime t = ReferenceTime();
    // The day follows the clock across midnight while the operator looks at the present day.
    if (m_lastTime.isValid() && m_lastTime.date() == DiagramDate() && t.date() != DiagramDate()) {
        // With the last update at 23:59 on the day shown and the clock now at 00:01, both pickers
        // go on one day. If the operator had chosen another day, the last time's date would differ
        // from the diagram's and the choice would stay.
        const QSignalBlocker b1(m_dtpDate), b2(m_dtpDate2);
        m_dtpDate->setDate(t.date());
        m_dtpDate2->setDate(t.date());
    }
    // The tide page's picker is the one source of the day for both pages, so a change on the
    // stream page has to be copied to it first.
    const QDate day = m_dtpDate->date();
    m_diagramYear = day.year();
    m_diagramMonth = day.month();
    m_diagramDay = day.day();
    m_diagramHours = t.time().hour() + t.time().minute() / 60.0;
    m_lastTime = t;
    // The panels still have the cursor colour from a value picked with the mouse; present values
    // go back to the normal one.
    if (!m_currentShown)
        SetPanelColour(palette().color(QPalette::WindowText));
    // If the calculator refuses the time, the flag stays as it was; while it is false, the next
    // mouse move tries again through ShowCurrentValues.
    if (ShowPageValues(true))
        m_currentShown = true;
}

void TTideWin::ShowTideValues()
{
    // Expects the calculator to be set to the diagram time already, which ShowPageValues does just
    // before.
    m_pnlCurTime->setText(HourMinute(m_diagramHours));
    double metres = 0.0;
    m_pnlCurTide->setText(
        SUCCEEDED(m_heightCalculator->GetHeight(&metres)) ? QString::asprintf("%.2f m.", metres) : kNone);
}

void TTideWin::DrawTideCurve()
{
    // Next high and low water: today's and tomorrow's waters after the present instant.
    TideEvent events[32];
    std::int32_t highs = 0, lows = 0;
    std::int32_t count = 0;
    std::vector<TTideDiagram::Mark> marks;
    const bool have = SUCCEEDED(m_heightCalculator->GetHighLowWaters(events, 32, &highs, &lows));
    if (have) {
        count = highs + lows;
        // The marks are taken before tomorrow's waters are added to events, so the diagram shows
        // only those of its own day.
        for (std::int32_t k = 0; k < count; ++k)
            marks.push_back({events[k].hours, events[k].height, events[k].highWater != 0});
        const QDate next = DiagramDate().addDays(1);
        // Late in the day the next water may fall on the following one: at 22:00, with the last
        // high water at 15:35, the next is tomorrow's. The additions stop when the array of 32 is
        // full.
        if (count < 32 && SUCCEEDED(m_heightCalculator->SetDateTime(next.year(), next.month(), next.day(),
                                                                    m_diagramHours))) {
            TideEvent more[16];
            std::int32_t h2 = 0, l2 = 0;
            if (SUCCEEDED(m_heightCalculator->GetHighLowWaters(more, 16, &h2, &l2)))
                for (std::int32_t k = 0; k < h2 + l2 && count < 32; ++k)
                    events[count++] = more[k];
            // Back to the day shown, since the calculator was moved to tomorrow.
            m_heightCalculator->SetDateTime(m_diagramYear, m_diagramMonth, m_diagramDay, m_diagramHours);
        }
    }
    if (!have || count == 0) {
        m_pnlMaxTide->setText(kNone);
        m_pnlMinTide->setText(kNone);
    } else {
        const QDate epoch(1899, 12, 30);
        // Days as one number with the time as a fraction, so that waters of two dates can be
        // compared: 18:00 adds 0.75. Only differences are used, so the choice of the epoch day
        // cancels out.
        const double reference = epoch.daysTo(DiagramDate()) + m_diagramHours / 24.0;
        int high = 0, low = 0;
        double bestHigh = 99999.0, bestLow = 99999.0;
        for (std::int32_t k = 0; k < count; ++k) {
            const double at =
                epoch.daysTo(QDate(events[k].year, events[k].month, events[k].day)) + events[k].hours / 24.0;
            // Waters already past are skipped; one exactly at the diagram time still counts as
            // next.
            if (at < reference)
                continue;
            // Refers to the shortest wait so far for this kind of water, so high and low are
            // searched in the same pass. From 18:00 to 04:00 tomorrow the wait is 10 hours, or
            // about 0.417 of a day.
            double& best = events[k].highWater ? bestHigh : bestLow;
            if (at - reference < best) {
                best = at - reference;
                (events[k].highWater ? high : low) = k;
            }
        }
        m_pnlMaxTide->setText(HourMinute(events[high].hours) +
                              QString::asprintf(" %.2f m.", events[high].height));
        m_pnlMinTide->setText(HourMinute(events[low].hours) +
                              QString::asprintf(" %.2f m.", events[low].height));
    }
    // The day's curve from the calculator, then back to the present time.
    std::vector<QPointF> samples;
    // A time the calculator refuses gives no sample, and the diagram joins its neighbours with a
    // straight line.
    for (int minute = 0; minute <= 24 * 60; minute += kSampleMinutes) {
        double metres = 0.0;
        if (SUCCEEDED(m_heightCalculator->SetDateTime(m_diagramYear, m_diagramMonth, m_diagramDay,
                                                      minute / 60.0)) &&
            SUCCEEDED(m_heightCalculator->GetHeight(&metres)))
            samples.emplace_back(minute / 60.0, metres);
    }
    // The loop has left the calculator at 24:00; a later GetHeight would answer for that time.
    m_heightCalculator->SetDateTime(m_diagramYear, m_diagramMonth, m_diagramDay, m_diagramHours);
    // The present-time line is drawn only on the present day, as reckoned in the time base in use;
    // -1 leaves it out on other days.
    const bool today = ReferenceTime().date() == DiagramDate();
    m_axTide->SetCurve(std::move(samples), std::move(marks), today ? m_diagramHours : -1.0,
                       QStringLiteral("m"));
}

void TTideWin::ShowStreamValues(bool setVisibility)
{
    m_pnlCurTime2->setText(HourMinute(m_diagramHours));
    double knots = 0.0, degrees = 0.0;
    std::uint8_t kind = kStreamNone;
    if (FAILED(m_streamCalculator->GetStream(&knots, &degrees, &kind))) {
        m_pnlStreamDirection->setText(kNone);
        m_pnlStreamSpeed->setText(kNone);
        m_btnFloodEbb->setText(kNone);
    } else {
        m_pnlStreamSpeed->setText(QString::asprintf("%.2f kn", knots));
        m_pnlStreamDirection->setText(QString::asprintf("%.0f \u00b0", degrees));
        // A kind other than these three leaves the button's text as it was.
        if (kind == kStreamEbb)
            m_btnFloodEbb->setText(QStringLiteral("Ebb"));
        else if (kind == kStreamFlood)
            m_btnFloodEbb->setText(QStringLiteral("Flood"));
        else if (kind == kStreamNone)
            m_btnFloodEbb->setText(kNone);
    }
    // True only when the curve is drawn as well, so returning from a mouse reading does not make
    // the flood and ebb controls come and go.
    if (setVisibility) {
        m_lblFloodEbb->setVisible(kind != kStreamNone);
        m_btnFloodEbb->setVisible(kind != kStreamNone);
    }
}

void TTideWin::DrawStreamCurve()
{
    // Flood up, ebb down; with the button down only the speed.
    const bool speedOnly = m_btnFloodEbb->isChecked();
    std::vector<QPointF> samples;
    for (int minute = 0; minute <= 24 * 60; minute += kSampleMinutes) {
        double knots = 0.0, degrees = 0.0;
        std::uint8_t kind = kStreamNone;
        // An ebb of 1.8 knots at 04:00 becomes the sample (4.0, -1.8), or (4.0, 1.8) with the
        // button down. A stream of no kind is drawn upwards like the flood.
        if (SUCCEEDED(m_streamCalculator->SetDateTime(m_diagramYear, m_diagramMonth, m_diagramDay,
                                                      minute / 60.0)) &&
            SUCCEEDED(m_streamCalculator->GetStream(&knots, &degrees, &kind)))
            samples.emplace_back(minute / 60.0, speedOnly || kind != kStreamEbb ? knots : -knots);
    }
    // The sampling has left the calculator at 24:00, so the diagram time is set again.
    m_streamCalculator->SetDateTime(m_diagramYear, m_diagramMonth, m_diagramDay, m_diagramHours);
    const bool today = ReferenceTime().date() == DiagramDate();
    m_axStream->SetCurve(std::move(samples), {}, today ? m_diagramHours : -1.0, QStringLiteral("kn"));
}

void TTideWin::ShowCurrentValues()
{
    // Does nothing while the present values are already shown, which keeps ordinary mouse moves
    // cheap.
    if (m_currentShown || !HoldsCalculators())
        return;
    SetPanelColour(palette().color(QPalette::WindowText));
    // Shows the diagram time of the last UpdateCurves, not a fresh reading of the clock, so the
    // curve can stay as drawn.
    if (ShowPageValues(false))
        m_currentShown = true;
}

// The shown page's values at the diagram time, with its curve redrawn when asked; false where the
// calculator refuses the time.
bool TTideWin::ShowPageValues(bool withCurve)
{
    if (PageControlTide->currentWidget() == TabSheetTide) {
        // The time must be set before the values are read. A refusal returns before any panel is
        // touched.
        if (FAILED(
                m_heightCalculator->SetDateTime(m_diagramYear, m_diagramMonth, m_diagramDay, m_diagramHours)))
            return false;
        ShowTideValues();
        if (withCurve)
            DrawTideCurve();
    } else {
        if (FAILED(
                m_streamCalculator->SetDateTime(m_diagramYear, m_diagramMonth, m_diagramDay, m_diagramHours)))
            return false;
        ShowStreamValues(withCurve);
        if (withCurve)
            DrawStreamCurve();
    }
    return true;
}

void TTideWin::SetDiagramColors(const QColor& c1, const QColor& c2, const QColor& c3, const QColor& c4,
                                const QColor& c5, const QColor& c6, const QColor& c7, const QColor& c8)
{
    // The panels' text colour while they show a value picked with the mouse.
    m_cursorColor = c8;
    // Shadow, face, background and text; red marks, green present time; the stream curve in blue.
    m_axTide->SetColors(c4, c2, c3, c1, c4, c5, c6);
    m_axStream->SetColors(c4, c2, c3, c1, c7, c5, c6);
}

void TTideWin::m_btnCloseClick()
{
    hide();
}

void TTideWin::m_btnNextDateClick()
{
    // Nothing more is needed: the picker's dateChanged signal runs m_dtpDateChange, which copies
    // the date to the other page and redraws.
    m_dtpDate->setDate(m_dtpDate->date().addDays(1));
}

void TTideWin::m_btnPrevDateClick()
{
    m_dtpDate->setDate(m_dtpDate->date().addDays(-1));
}

void TTideWin::m_dtpDateChange()
{
    // Without the blocker the other picker's signal would run its own handler and draw the curves
    // a second time.
    const QSignalBlocker b(m_dtpDate2);
    m_dtpDate2->setDate(m_dtpDate->date());
    UpdateCurves();
}

void TTideWin::m_dtpDate2Change()
{
    const QSignalBlocker b(m_dtpDate);
    // Must come before UpdateCurves, which reads the day from this picker only.
    m_dtpDate->setDate(m_dtpDate2->date());
    UpdateCurves();
}

void TTideWin::SwitchTimeBase(bool gmt)
{
    // Turns away a call made while a switch is still under way.
    if (m_busy)
        return;
    m_busy = true;
    (gmt ? m_rbTimeGMT2 : m_rbTimeLocal2)->setChecked(true);
    // When the base is already the wanted one, only the stream page's button is brought into line.
    if (m_gmtMode != gmt) {
        if (m_heightCalculator) {
            m_heightCalculator->SetInputTimeGMT(gmt ? 1 : 0);
            m_heightCalculator->SetOutputTimeGMT(gmt ? 1 : 0);
        }
        // The present instant in the other time base may lie on another day.
        const QDateTime a(DiagramDate(), QTime(0, 0), Qt::UTC);
        // The reverse of ReferenceTime: GMT is local time plus the zone. With a zone of -1, 00:30
        // local gives -0.5 hours, which is 23:30 GMT the day before, so the pickers go back one
        // day.
        const double shift = gmt ? m_timeZone : -m_timeZone;
        const QDateTime b =
            a.addMSecs(static_cast<qint64>(std::llround((m_diagramHours + shift) * 3600000.0)));
        if (b.date() != DiagramDate()) {
            const QSignalBlocker b1(m_dtpDate), b2(m_dtpDate2);
            m_dtpDate->setDate(b.date());
            m_dtpDate2->setDate(b.date());
        }
        // Otherwise UpdateCurves could take the changed day for a passing of midnight and move the
        // date once more.
        m_lastTime = QDateTime();
        // Set before UpdateCurves, since ReferenceTime reads it to choose the time base.
        m_gmtMode = gmt;
        SetCaption();
        UpdateCurves();
    }
    m_busy = false;
}

void TTideWin::m_rbTimeGMTClick()
{
    SwitchTimeBase(true);
}

void TTideWin::m_rbTimeLocalClick()
{
    SwitchTimeBase(false);
}

void TTideWin::m_rbTimeGMT2Click()
{
    // The tide page's button is checked first because SetCaption and ShowAtPosition read the time
    // base from it, whichever page is shown.
    m_rbTimeGMT->setChecked(true);
    m_rbTimeGMTClick();
}

void TTideWin::m_rbTimeLocal2Click()
{
    m_rbTimeLocal->setChecked(true);
    m_rbTimeLocalClick();
}

void TTideWin::m_btnFloodEbbClick()
{
    // DrawStreamCurve reads the button's new state, so a redraw is enough to switch between signed
    // flow and speed alone.
    UpdateCurves();
}

void TTideWin::m_axTideMouseAction(double hours, double metres)
{
    // Only the first reading after the present values changes the colour; further ones in the same
    // drag find the flag already false.
    if (m_currentShown)
        SetPanelColour(m_cursorColor);
    m_pnlCurTide->setText(QString::asprintf("%.2f m.", metres));
    m_pnlCurTime->setText(HourMinute(hours));
    m_currentShown = false;
}

void TTideWin::m_axStreamMouseAction(double hours, double knots)
{
    if (m_currentShown)
        SetPanelColour(m_cursorColor);
    m_pnlCurTime2->setText(HourMinute(hours));
    // The curve has the ebb below zero, but the panel shows a speed: -1.8 is written as "1.80 kn".
    m_pnlStreamSpeed->setText(QString::asprintf("%.2f kn", std::abs(knots)));
    m_currentShown = false;
}

void TTideWin::TideMouseMove()
{
    NoteOperatorActivity(0);
    // The first move off the diagram after a reading brings the present values back.
    if (!m_currentShown)
        ShowCurrentValues();
}

void TTideWin::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_busy = false;
    // Needed when the window is shown other than through ShowAtPosition, as hideEvent lets go of
    // both calculators.
    TakeCalculators();
    SwitchOnTideLayer();
}

void TTideWin::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_axTide->Reset();
    m_axStream->Reset();
    // The station goes with the calculator, so curves can be drawn again only after ShowAtPosition
    // has set one.
    m_heightCalculator = nullptr;
    m_streamCalculator = nullptr;
    RestoreTideLayer();
}

namespace {

// The databases whose tide layer the window shows, in the order it looks for one.
const char* const kTideLayerDatabases[] = {"CAES", "ENC+", "JeppesenPRIMAR", "Professional+"};
// Their entries in m_layerWasOn.
constexpr int kWasOnIndex[] = {1, 2, 3, 0};

void RedrawMainView()
{
    if (g_map) {
        g_map->BeginUpdate();
        g_map->EndUpdate();
    }
}

} // namespace

void TTideWin::SwitchOnTideLayer()
{
    if (!g_MapManager)
        return;
    // True means there is nothing to switch off later, which also covers databases that are not
    // reached or have no tide layer.
    for (bool& on : m_layerWasOn)
        on = true;
    for (int i = 0; i < 4; ++i) {
        std::vector<TMapSupplementaryData> layers;
        g_MapManager->GetSupplementaryData(kTideLayerDatabases[i], &layers);
        bool found = false;
        for (const TMapSupplementaryData& layer : layers) {
            if (layer.type != kLayerTide)
                continue;
            found = true;
            // The earlier state is kept before the layer is switched on, so that RestoreTideLayer
            // can tell the operator's setting from the window's own change.
            m_layerWasOn[kWasOnIndex[i]] = layer.state != 0;
            if (!layer.state) {
                g_MapManager->SetSupplementaryLayer(kTideLayerDatabases[i], kLayerTide, true, true);
                RedrawMainView();
            }
        }
        if (found) {
            // There are marks for the first three databases only; the fourth is what
            // RestoreTideLayer assumes when none is marked.
            if (i < 3)
                m_layerFound[i] = true;
            // The search ends at the first database that has a tide layer; later ones are left
            // alone.
            return;
        }
    }
}

void TTideWin::RestoreTideLayer()
{
    if (!g_MapManager)
        return;
    int database = 3; // "Professional+" when none is marked
    for (int i = 0; i < 3; ++i)
        if (m_layerFound[i]) {
            database = i;
            break;
        }
    // Switches off only what the window switched on. If "ENC+" (index 1) had its layer off, entry
    // 2 is false and the layer goes off again; a layer that was already on stays on.
    if (!m_layerWasOn[kWasOnIndex[database]]) {
        g_MapManager->SetSupplementaryLayer(kTideLayerDatabases[database], kLayerTide, false, true);
        RedrawMainView();
    }
    if (auto* main = MainWindow(); main && main->Control(MainControl::btnTide).top)
        main->Control(MainControl::btnTide).top->setChecked(false);
}

void TTideWin::mouseMoveEvent(QMouseEvent* event)
{
    TideMouseMove();
    QWidget::mouseMoveEvent(event);
}

bool TTideWin::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only watches: the event is passed on, so the buttons and pickers work as usual.
    if (event->type() == QEvent::MouseMove)
        TideMouseMove();
    return QWidget::eventFilter(watched, event);
}
