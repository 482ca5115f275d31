/*
 * Builds the past-track window and ties its controls to stored settings. showEvent fills the
 * controls with loading_ set, which keeps the slots from writing the same values back; after that
 * a slot stores its change and, for many of them, calls Recompose to have the chart drawn again.
 * The drawing reports back through a hook that refreshes the total. Buttons that lead on to the
 * chart set cursor modes and leave through EndWith, which has to set the main window's track
 * buttons before it hides the window, as hideEvent reads them.
 */
#include "windows/targets/TrackDlg.h"

#include "common/ButtonPairs.h"
#include "common/Colours.h"
#include "common/NamedControl.h"
#include "common/ScaleControls.h"
#include "overlays/UserObjectLayer.h"
#include "settings/TranslatedMessage.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/ManualEblVrm.h"
#include "state/NumericEntry.h"
#include "state/SetupParameters.h"
#include "state/ShipClock.h"
#include "state/ToolWindowLookup.h"
#include "state/TrackDialogOptions.h"
#include "state/UiColours.h"
#include "targets/TrackSoundingsExport.h"
#include "userdb/SelectionDatePicker.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

TTrackDlg* TrackDlg = nullptr;

namespace {

// Milliseconds after the last key in edTrackConv during which the up-down leaves the text alone.
// Without the pause, "0.2" on the way to "0.25" would be rewritten as "0.20 NM" while the operator
// types.
constexpr qint64 kTypingKeepsTextMs = 800;

// Bytes of the settings record's track-window options.
constexpr int kOptSpan = 0, kOptNames = 1, kOptMarks = 2, kOptStep1 = 4, kOptVisible2 = 6, kOptLong2 = 7,
              kOptMarks2 = 8, kOptStep2 = 10;

// The user objects are drawn again with the settings as they stand.
QString TotalText()
{
    return QString::asprintf("%d tracks %.1f NM", UserDrawing.DrawnTrackCount, UserDrawing.DrawnTrackLength);
}

// Centred on the screen, but never over the main window's tool bar: the top is at least the chart's top.
void PlaceOnScreen(QWidget& dialog)
{
    MainWindowLink* main = MainWindow();
    const QScreen* screen = main ? main->Window()->screen() : dialog.screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A dialog 1000 pixels high on a 1080 pixel screen would start at 539 - 500 = 39; with the
    // chart's top at 90 it starts at 90.
    QPoint at = area.center() - QPoint(dialog.width() / 2, dialog.height() / 2);
    if (main && main->ChartArea())
        at.setY(std::max(at.y(), main->ChartArea()->mapToGlobal(QPoint(0, 0)).y()));
    dialog.move(at);
}

// Shared last step of changes that affect the drawn tracks. The period is applied first, counted
// with the current time, so that the layer is invalidated with it in place; the last line only
// raises a flag for a later redraw.
void Recompose()
{
    ApplyTrackPeriod(QDateTime::currentSecsSinceEpoch());
    InvalidateUserObjectLayer();
    mainWindowState.ChartRedrawRequest = true;
}

// The position in this list is what the settings store as time-mark step, so reordering the
// entries changes the meaning of saved settings. showEvent clamps to 0..6, which has to match the
// seven entries.
const char* const kMarkSteps[] = {"6 min", "10 min", "15 min", "30 min", "1 hr", "2 hrs", "4 hrs"};
const char* const kPeriods[] = {" last hour", " 12 hours", " today",   " 1 day",    " 2 days", " 3 days",
                                " 1 week",    " 2 weeks",  " 1 month", " 3 months", " all"};
// (colour number given to the next clicked track, face) of the six swatches.
struct Swatch {
    const char* name;
    std::uint8_t colourIndex;
    Qt::GlobalColor face;
};
// The order matters: swatches[i] takes its colour number from entry i, while ApplyColours paints
// it with ObjectColours[i + 1]. The faces given here last until ApplyColours runs.
constexpr Swatch kSwatches[6] = {{"pnRed", 6, Qt::red},         {"pnBlue", 2, Qt::blue},
                                 {"pnGreen", 3, Qt::green},     {"pnYellow", 4, Qt::yellow},
                                 {"pnMagenta", 5, Qt::magenta}, {"pnBlack", 1, Qt::black}};

QComboBox* MarkList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const char* step : kMarkSteps)
        list->addItem(QString::fromLatin1(step));
    return list;
}

void PaintFace(QPushButton* button, const QColor& face)
{
    button->setAutoFillBackground(true);
    QPalette p = button->palette();
    p.setColor(QPalette::Button, face);
    button->setPalette(p);
}

QString DeviationText(int hundredths)
{
    return QString::asprintf("%.2f NM", hundredths / 100.0);
}

} // namespace

void TTrackDlg::ResyncFields()
{
    ResyncEntryText(edTrackConv, DeviationText(SetupParameters.track_conv_value));
}

double TrackPeriodDays(int line, double firstLineHours)
{
    static constexpr double kDays[] = {0, 0.5, 0, 1, 2, 3, 7, 14, 30, 90, 1000, 2000, 3000};
    if (line == 0)
        return firstLineHours / 24.0;
    return line > 0 && line < static_cast<int>(std::size(kDays)) ? kDays[line] : 0.0;
}

int TrackPeriodLine(double days, int lines)
{
    if (days == 0.0)
        return 2;
    if (days == 0.5)
        return 1;
    static constexpr struct {
        double below;
        int line;
    } kBounds[] = {{1, 0}, {2, 3}, {3, 4}, {7, 5}, {14, 6}, {30, 7}, {90, 8}, {1000, 9}};
    for (const auto& b : kBounds)
        if (days < b.below)
            return b.line;
    if (days < 2000)
        return lines > 10 ? 10 : -1;
    if (days < 3000)
        return lines > 11 ? 11 : -1;
    return -1;
}

bool ParseTrackDeviation(const QString& text, int& hundredths)
{
    // front() and back() need a character, so the empty text leaves first. `hundredths` is written
    // only on success, and a refused text keeps the caller's value.
    if (text.isEmpty())
        return false;
    const QChar first = text.front(), last = text.back();
    if (first == u'.' || first == u',' || last == u'.' || last == u',')
        return false;
    QString number = text;
    number.remove(QStringLiteral("NM")).replace(u',', u'.');
    bool ok = false;
    const double value = number.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1.0e6)
        return false;
    // Rounds down, with a small allowance for binary fractions: 0.29 * 100 comes out just below 29
    // and would become 28 without it. 0.259 still gives 25.
    hundredths = static_cast<int>(std::floor(value * 100.0 + 1e-9));
    return true;
}

// Widgets are created with this window or one of its group boxes as parent, so Qt deletes them
// with it. The signals are connected only after the lists and ranges are set up.
TTrackDlg::TTrackDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TrackDlg"));
    TrackDlg = this;
    setWindowTitle(QStringLiteral("Past Tracks"));
    // While the dialog is open the drawing counts the tracks it draws; each drawing brings the total here.
    SetUserObjectsDrawnHook([this] {
        if (isVisible())
            pnTotal->setText(TotalText());
    });
    auto* layout = new QGridLayout(this);

    gbPrimary = Named<QGroupBox>(this, "gbPrimary", "Primary");
    auto* primary = new QGridLayout(gbPrimary);
    primary->addWidget(Named<QLabel>(gbPrimary, "txShow", "Show:"), 0, 0);
    ckShowName = Named<QCheckBox>(gbPrimary, "ckShowName", "Name / date");
    ckShowMark = Named<QCheckBox>(gbPrimary, "ckShowMark", "Timemark");
    ckShowMark->setToolTip(QStringLiteral("Show track date and time"));
    cbMark1 = MarkList(gbPrimary, "cbMark1");
    primary->addWidget(ckShowName, 0, 1);
    primary->addWidget(ckShowMark, 1, 1);
    primary->addWidget(cbMark1, 1, 2);
    primary->addWidget(Named<QLabel>(gbPrimary, "txSelect", "Select:"), 2, 0);
    // rbSpan and rbLast share gbPrimary as parent, which makes Qt treat them as one exclusive
    // pair; rb1h and rb12h form another in gbSecondary. Moving a button to another parent would
    // break its pair.
    rbSpan = Named<QRadioButton>(gbPrimary, "rbSpan", "");
    txFrom = Named<QLabel>(gbPrimary, "txFrom", "From:");
    TimeFrom = MakeSelectionDatePicker(gbPrimary, "TimeFrom");
    txTo = Named<QLabel>(gbPrimary, "txTo", "To:");
    TimeTo = MakeSelectionDatePicker(gbPrimary, "TimeTo");
    txAfter = Named<QLabel>(gbPrimary, "txAfter", "After:");
    TimeAfter = MakeSelectionDatePicker(gbPrimary, "TimeAfter");
    rbLast = Named<QRadioButton>(gbPrimary, "rbLast", "");
    cbTimeLast = new QComboBox(gbPrimary);
    cbTimeLast->setObjectName(QStringLiteral("cbTimeLast"));
    cbTimeLast->setMaxVisibleItems(11);
    for (const char* period : kPeriods)
        cbTimeLast->addItem(QString::fromLatin1(period));
    primary->addWidget(rbSpan, 2, 1);
    primary->addWidget(txFrom, 3, 1);
    primary->addWidget(TimeFrom, 3, 2);
    primary->addWidget(txTo, 4, 1);
    primary->addWidget(TimeTo, 4, 2);
    primary->addWidget(txAfter, 5, 1);
    primary->addWidget(TimeAfter, 5, 2);
    primary->addWidget(rbLast, 6, 1);
    primary->addWidget(cbTimeLast, 6, 2);
    primary->addWidget(Named<QLabel>(gbPrimary, "txTotal", "Total:"), 7, 0);
    pnTotal = Named<QLabel>(gbPrimary, "pnTotal", "---");
    primary->addWidget(pnTotal, 7, 1, 1, 2);
    auto* actions = new QHBoxLayout;
    btnSelect = Named<QPushButton>(gbPrimary, "btnSelect", "Select");
    btnColor = Named<QPushButton>(gbPrimary, "btnColor", "Colour");
    pnColor = Named<QPushButton>(gbPrimary, "pnColor", "");
    pnColor->setFixedSize(16, 16);
    PaintFace(pnColor, Qt::black);
    actions->addWidget(btnSelect);
    actions->addWidget(btnColor);
    actions->addWidget(pnColor);
    for (std::size_t i = 0; i < std::size(kSwatches); ++i) {
        swatches[i] = Named<QPushButton>(gbPrimary, kSwatches[i].name, "");
        swatches[i]->setFixedSize(16, 16);
        PaintFace(swatches[i], kSwatches[i].face);
        actions->addWidget(swatches[i]);
        const Swatch swatch = kSwatches[i];
        // The face is read from the button at the click, as ApplyColours may have repainted it;
        // only the colour number comes from the table.
        connect(swatches[i], &QPushButton::clicked, this, [this, swatch, i] {
            SetupParameters.track_colour = swatch.colourIndex;
            PaintFace(pnColor, swatches[i]->palette().color(QPalette::Button));
        });
    }
    btnDel = Named<QPushButton>(gbPrimary, "btnDel", "Delete");
    btnDel->setToolTip(QStringLiteral("Delete"));
    actions->addWidget(btnDel);
    primary->addLayout(actions, 8, 0, 1, 3);
    layout->addWidget(gbPrimary, 0, 0, 1, 2);

    gbSecondary = Named<QGroupBox>(this, "gbSecondary", "Secondary");
    auto* secondary = new QGridLayout(gbSecondary);
    secondary->addWidget(Named<QLabel>(gbSecondary, "txShow2", "Show:"), 0, 0);
    ckVisible2 = Named<QCheckBox>(gbSecondary, "ckVisible2", "Visible");
    rb1h = Named<QRadioButton>(gbSecondary, "rb1h", "1 hr");
    rb12h = Named<QRadioButton>(gbSecondary, "rb12h", "12 hr");
    ckMark2 = Named<QCheckBox>(gbSecondary, "ckMark2", "Timemark");
    cbMark2 = MarkList(gbSecondary, "cbMark2");
    secondary->addWidget(ckVisible2, 0, 1);
    secondary->addWidget(rb1h, 0, 2);
    secondary->addWidget(rb12h, 0, 3);
    secondary->addWidget(ckMark2, 1, 1);
    secondary->addWidget(cbMark2, 1, 2, 1, 2);
    layout->addWidget(gbSecondary, 1, 0, 1, 2);

    gbTrackConv = Named<QGroupBox>(this, "gbTrackConv", "Convert past track to route");
    auto* conv = new QHBoxLayout(gbTrackConv);
    ckTrack2Route = Named<QCheckBox>(gbTrackConv, "ckTrack2Route", "Allow, max dev.");
    edTrackConv = new QLineEdit(gbTrackConv);
    edTrackConv->setObjectName(QStringLiteral("edTrackConv"));
    udTrackConv = new QSpinBox(gbTrackConv);
    udTrackConv->setObjectName(QStringLiteral("udTrackConv"));
    // Hundredths of a nautical mile, so 0 to 1.00 NM. The box supplies the arrows only: its width
    // is cut to its height, and edTrackConv beside it shows the value with its unit.
    udTrackConv->setRange(0, 100);
    udTrackConv->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    udTrackConv->setFixedWidth(udTrackConv->sizeHint().height());
    btnExecute = Named<QPushButton>(gbTrackConv, "btnExecute", "Execute");
    btnExecute->hide();
    connect(btnExecute, &QPushButton::clicked, this, [this] {
        if (MainIniValues.ExportTrackSoundings)
            WriteTrackSoundings(this);
    });
    conv->addWidget(ckTrack2Route);
    conv->addWidget(edTrackConv);
    conv->addWidget(udTrackConv);
    conv->addWidget(btnExecute);
    layout->addWidget(gbTrackConv, 2, 0, 1, 2);

    btnShow = Named<QPushButton>(this, "btnShow", "Show");
    btnShow->setDefault(true);
    btnHide = Named<QPushButton>(this, "btnHide", "Hide");
    layout->addWidget(btnShow, 3, 0);
    layout->addWidget(btnHide, 3, 1);

    // Settings follow the controls at once.
    const auto stored = [this](int byte, bool on, bool recompose) {
        if (loading_)
            return;
        TrackDialogOption(byte) = on ? 1 : 0;
        if (recompose)
            Recompose();
    };
    connect(ckShowName, &QCheckBox::toggled, this, [stored](bool on) { stored(kOptNames, on, true); });
    connect(ckShowMark, &QCheckBox::toggled, this, [stored](bool on) { stored(kOptMarks, on, true); });
    connect(ckMark2, &QCheckBox::toggled, this, [stored](bool on) { stored(kOptMarks2, on, false); });
    // Connecting rb12h is enough: the pair is exclusive, so choosing rb1h switches rb12h off and
    // stores 0.
    connect(rb12h, &QRadioButton::toggled, this, [stored](bool on) { stored(kOptLong2, on, false); });
    connect(cbMark1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!loading_ && i >= 0)
            SetTrackDialogStep(kOptStep1, static_cast<std::int16_t>(i));
    });
    connect(cbMark2, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!loading_ && i >= 0)
            SetTrackDialogStep(kOptStep2, static_cast<std::int16_t>(i));
    });
    connect(ckVisible2, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_)
            return;
        TrackDialogOption(kOptVisible2) = on ? 1 : 0;
        // Done on switching off as well as on, but only while ship_pos2_show is set; otherwise the
        // recorded points stay.
        if (SetupParameters.ship_pos2_show) {
            // The secondary past track starts anew.
            SetupParameters.secondary_track_count = 0;
            for (TSecondaryTrackPoint& p : SetupParameters.secondary_track)
                p.lat = 0;
        }
    });
    connect(rbSpan, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetSpanMode(true);
    });
    connect(rbLast, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetSpanMode(false);
    });
    // One handler serves the three pickers, and the member pointer names the setting to write.
    // Dates are kept as whole days since kSettingsDayZero, in a double.
    const auto pickerStore = [this](QDateEdit* picker, double TSetupParameters::*field) {
        connect(picker, &QDateEdit::dateChanged, this, [this, field](const QDate& date) {
            if (loading_)
                return;
            SetupParameters.*field = static_cast<double>(kSettingsDayZero.daysTo(date));
            Recompose();
        });
    };
    pickerStore(TimeFrom, &TSetupParameters::trk_sel_from);
    pickerStore(TimeTo, &TSetupParameters::trk_sel_to);
    pickerStore(TimeAfter, &TSetupParameters::trk_sel_after);
    // Has to be connected after the list is filled. The first addItem moves a combo box from -1 to
    // 0 and emits this signal, which, with loading_ false during construction, would overwrite the
    // stored period.
    connect(cbTimeLast, &QComboBox::currentIndexChanged, this, [this](int line) {
        if (loading_ || line < 0)
            return;
        MainIniValues.TrackSelectDays =
            TrackPeriodDays(line, MainIniValues.MainWindowIni.tracksHoursOptionValue);
        Recompose();
    });
    connect(ckTrack2Route, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_)
            return;
        SetupParameters.track_to_route = on ? 1 : 0;
        // The route-picking button's hint depends on it.
        if (auto* main = MainWindow())
            main->Run(MainCommand::cmbLanguageChange, ckTrack2Route);
    });
    // Reached from the arrows and from typing. Typing has just set LastKeyTime, so its text is
    // left alone; an arrow click more than 800 ms after the last key rewrites it, 26 as "0.26 NM".
    connect(udTrackConv, &QSpinBox::valueChanged, this, [this](int value) {
        if (loading_)
            return;
        SetupParameters.track_conv_value = static_cast<std::int16_t>(value);
        if (!LastKeyTime.isValid() || LastKeyTime.msecsTo(QDateTime::currentDateTime()) > kTypingKeepsTextMs)
            edTrackConv->setText(DeviationText(value));
    });
    connect(edTrackConv, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Set before setValue below, whose handler looks at it. textEdited comes from the
        // operator's edits and not from setText, so rewriting the text does not lead back here.
        LastKeyTime = QDateTime::currentDateTime();
        NoteEntryKeyRelease();
        int hundredths = 0;
        if (!ParseTrackDeviation(text, hundredths))
            return;
        // A typed value beyond the arrows' range moves the arrows but is not stored.
        if (hundredths < udTrackConv->minimum() || hundredths > udTrackConv->maximum()) {
            // Blocked signals keep the valueChanged handler from storing the clamped value: "2.5"
            // gives 250, the arrows stop at 100 and track_conv_value stays.
            const QSignalBlocker quiet(udTrackConv);
            udTrackConv->setValue(hundredths);
            return;
        }
        udTrackConv->setValue(hundredths);
    });

    connect(btnShow, &QPushButton::clicked, this, [this] { EndWith(true); });
    connect(btnHide, &QPushButton::clicked, this, [this] { btnHideClick(); });
    connect(btnSelect, &QPushButton::clicked, this, [this] {
        // Stored tracks are picked: the chart marks them while the selection window lists them.
        cursorModes.EditedObjectKind = 1;
        UserDrawing.SelectionListState = 1;
        SetToolWindowVisible("DbObj", true);
        EndWith(true);
    });
    const auto colourMode = [this] {
        cursorModes.TrackColourMode = true;
        EndWith(true);
    };
    connect(btnColor, &QPushButton::clicked, this, colourMode);
    connect(pnColor, &QPushButton::clicked, this, colourMode);
    // Deletes nothing itself: it sets the cursor's mode and a flag in DbObj, then leaves the
    // operator to the chart.
    connect(btnDel, &QPushButton::clicked, this, [this] {
        cursorModes.CursorActionMode = 1;
        DbObj.TrackDlgWarnOnce = true;
        EndWith(true);
    });
}

TTrackDlg::~TTrackDlg()
{
    // The hook holds a pointer to this window and must not outlive it. The shown flag is cleared
    // here as well, because a hide during the base class's destructor no longer reaches this
    // class's hideEvent.
    if (TrackDlg == this) {
        TrackDlg = nullptr;
        SetUserObjectsDrawnHook({});
        UserDrawing.UserDrawSettings.trackDialogShown = false;
    }
}

// The enabling runs during loading too, since showEvent relies on it; only the storing and the
// redraw are left out then.
void TTrackDlg::SetSpanMode(bool fixed)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txFrom, TimeFrom, txTo, TimeTo, txAfter, TimeAfter})
        w->setEnabled(fixed);
    cbTimeLast->setEnabled(!fixed);
    if (loading_)
        return;
    TrackDialogOption(kOptSpan) = fixed ? 1 : 0;
    Recompose();
}

// Show, Select, Colour and Delete leave the tracks drawn (the "Track" buttons down); Hide takes them off.
void TTrackDlg::EndWith(bool tracksShown)
{
    // The pair is set before hide(), which runs hideEvent, where the top button's state is copied
    // to the side button. Without a main window only the hiding remains.
    if (auto* main = MainWindow()) {
        const MainControlPair tracks = main->Control(MainControl::TrackBtn);
        SetPair(tracks.top, tracks.side, tracksShown);
    }
    hide();
}

void TTrackDlg::btnHideClick()
{
    DbObj.ClearSelectedTracks();
    EndWith(false);
}

void TTrackDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceOnScreen(*this);
    // The pointer onto "Show", the button the operator takes next, 90 pixels in from the window's edge.
    QCursor::setPos(frameGeometry().left() + 90, btnShow->mapToGlobal(QPoint(0, btnShow->height() / 2)).y());
    UserDrawing.UserDrawSettings.trackDialogShown = true;
    const TSetupParameters& s = SetupParameters;
    // Each setter below may emit its signal. With the flag set, none of them stores or redraws,
    // and the single Recompose further down serves them all.
    loading_ = true;
    TimeFrom->setDate(kSettingsDayZero.addDays(static_cast<qint64>(s.trk_sel_from)));
    TimeTo->setDate(kSettingsDayZero.addDays(static_cast<qint64>(s.trk_sel_to)));
    TimeAfter->setDate(kSettingsDayZero.addDays(static_cast<qint64>(s.trk_sel_after)));
    ckShowName->setChecked(TrackDialogOption(kOptNames) != 0);
    ckShowMark->setChecked(TrackDialogOption(kOptMarks) != 0);
    cbMark1->setCurrentIndex(std::clamp<int>(TrackDialogStep(kOptStep1), 0, 6));
    ckVisible2->setChecked(TrackDialogOption(kOptVisible2) != 0);
    rb1h->setChecked(TrackDialogOption(kOptLong2) == 0);
    rb12h->setChecked(TrackDialogOption(kOptLong2) != 0);
    ckMark2->setChecked(TrackDialogOption(kOptMarks2) != 0);
    cbMark2->setCurrentIndex(std::clamp<int>(TrackDialogStep(kOptStep2), 0, 6));
    const bool fixed = TrackDialogOption(kOptSpan) != 0;
    rbSpan->setChecked(fixed);
    rbLast->setChecked(!fixed);
    // Called directly because setChecked emits no toggled when the button already has that state,
    // and the pickers would then keep the wrong enabling.
    SetSpanMode(fixed);
    ckTrack2Route->setChecked(s.track_to_route != 0);
    udTrackConv->setValue(std::clamp<int>(s.track_conv_value, 0, 100));
    edTrackConv->setText(DeviationText(s.track_conv_value));
    // With the eleven lines of this list, a stored period of 2000 days or more gives -1 and leaves
    // the list without a selection.
    cbTimeLast->setCurrentIndex(TrackPeriodLine(MainIniValues.TrackSelectDays, cbTimeLast->count()));
    pnTotal->setText(TotalText());
    // The tracks are drawn again, counted, for the total.
    Recompose();
    const bool ownColours = s.pres_mode == 1;
    btnColor->setVisible(ownColours);
    pnColor->setVisible(ownColours);
    for (QPushButton* swatch : swatches)
        swatch->setVisible(ownColours);
    if (MainIniValues.ExportTrackSoundings) {
        gbTrackConv->setTitle(QString::fromStdString(LanguageText("TrackDlg", "t1", "Export soundings")));
        ckTrack2Route->hide();
        edTrackConv->hide();
        udTrackConv->hide();
        btnExecute->show();
    }
    // Ten seconds back is well past the 800 ms pause, so the first arrow click after opening
    // updates the text.
    LastKeyTime = QDateTime::currentDateTime().addSecs(-10);
    loading_ = false;
}

void TTrackDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Cleared before Recompose, so the redraw asked for below finds the window marked as closed.
    UserDrawing.UserDrawSettings.trackDialogShown = false;
    if (auto* main = MainWindow()) {
        const MainControlPair tracks = main->Control(MainControl::TrackBtn);
        tracks.side->setChecked(tracks.top->isChecked());
        main->UpdateDataPage();
    }
    Recompose();
}

void TTrackDlg::ApplyColours()
{
    // The swatches show the scheme's object colours, red to black.
    for (std::size_t i = 0; i < swatches.size(); ++i)
        if (swatches[i])
            PaintFace(swatches[i], ToQColor(ObjectColours[i + 1]));
}
