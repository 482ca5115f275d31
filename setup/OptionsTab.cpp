/*
 * Builds the option controls on the set-up form's specification, output and track control pages
 * and ties them to the global SetupParameters and the form's SetupValues. The constructor creates
 * its own controls, moves in some that the form already has, and calls Connect last, so values set
 * while building do not reach the handlers made there. From then on the handlers store a changed
 * value at once or just mark the settings as changed. Fill goes the other way, from the stored
 * settings into the controls, with those handlers live. When the track control page comes up,
 * PageShown adapts the waypoint warnings and the autopilot groups to the current tc_ap_type.
 */
#include "setup/OptionsTab.h"

#include "setup/GroupRows.h"
#include "setup/SetupForm.h"
#include "setup/SetupSettings.h"
#include "setup/UpDown.h"
#include "state/SetupParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The range is set before the value, because QSpinBox clamps a value to the range it has at that
// moment.
QSpinBox* Spin(QWidget* parent, const char* name, int minimum, int maximum, int design)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(minimum, maximum);
    spin->setValue(design);
    spin->setMaximumWidth(64);
    return spin;
}

// tc_warning holds an index into this list or into kWolWarnings, depending on the autopilot type,
// so changing the order changes the meaning of stored settings.
const char* const kAlarmWarnings[] = {" Warning 1 min.  Alarm 30 sec.", " Warning 2 min,  Alarm 30 sec.",
                                      " Warning 3 min.  Alarm 40 sec.", " Warning 4 min.  Alarm 50 sec.",
                                      " Warning 5 min.  Alarm 60 sec."};
const char* const kWolWarnings[] = {" Warning 3 min. before WOL", " Warning 4 min. before WOL",
                                    " Warning 5 min. before WOL", " Warning 6 min. before WOL"};

} // namespace

// The form's own controls and TabSheet3 must exist before this runs. The three pages must already
// have a QGridLayout, since their layouts are cast to it without a check.
TOptionsTab::TOptionsTab(TSetupForm& form, QWidget* specPage, QWidget* outputPage, QWidget* trackPage)
    : form_(form), trackPage_(trackPage), miscPage_(form.TabSheet3)
{
    BuildSpecification(specPage);
    ckConningServer = Check(outputPage, "ckConningServer", QStringLiteral("Activate IP server port 2000"));
    auto* out = static_cast<QGridLayout*>(outputPage->layout());
    // rowCount() is the first row below those in use, so the check box goes under whatever the
    // output page already holds.
    out->addWidget(ckConningServer, out->rowCount(), 0, 1, 2);
    BuildTrackControl(trackPage);
    Connect();
}

// The tab switch connection is the one cut by hand. The connections made in Connect also have
// trackPage_ as their context and end when that page is destroyed.
TOptionsTab::~TOptionsTab()
{
    QObject::disconnect(pageShown_);
}

void TOptionsTab::Changed()
{
    form_.SettingsChanged = true;
}

// Lays the switches out as a left column with the alarm, monitor and video groups beside it, in a
// container of their own so that their rows do not disturb the page's grid. Controls taken from
// the form get a new parent when a layout receives them, but are still reached through form_.
void TOptionsTab::BuildSpecification(QWidget* page)
{
    ckBackward = Check(page, "ckBackward", QStringLiteral("backward (gyro - 180\u00B0)"));
    ckTrueRadar = Check(page, "ckTrueRadar", QStringLiteral("Radar use true EBL reference"));
    ckRadarAtConning =
        Check(page, "ckRadarAtConning", QStringLiteral("Radar targets are conning referenced"));
    ckSelectWpAccess = Check(page, "ckSelectWpAccess", QStringLiteral("Allow route activation entry lane"));
    QGroupBox* alarm = Group(page, " Alarm ");
    ckShiphandle = Check(alarm, "ckShiphandle", QStringLiteral("Allow Harbour mode"));
    ckRemoteSilence = Check(alarm, "ckRemoteSilence", QStringLiteral("Remote silence only"));
    auto* alarmGrid = static_cast<QGridLayout*>(alarm->layout());
    // The heading alarm and the track course switch are the form's controls; they belong on this tab.
    form_.ckHDTalarm->setObjectName(QStringLiteral("ckHDTalarm"));
    form_.ckCTSTrackCourse->setObjectName(QStringLiteral("ckCTSTrackCourse"));
    alarmGrid->addWidget(ckShiphandle, 0, 0);
    alarmGrid->addWidget(form_.ckHDTalarm, 1, 0);
    alarmGrid->addWidget(ckRemoteSilence, 2, 0);

    QGroupBox* monitor = Group(page, " Monitor size,  main menu ");
    cmbMenu = new QComboBox(monitor);
    cmbMenu->setObjectName(QStringLiteral("cmbMenu"));
    cmbMenu->addItems(
        {QStringLiteral("topbar (3:4)"), QStringLiteral("sidebar (9:16)"), QStringLiteral("auto ")});
    static_cast<QGridLayout*>(monitor->layout())->addWidget(cmbMenu, 0, 0);

    // The video choice, unit and chart handling controls are the form's; their captions and items here.
    form_.ckVideo->setText(QStringLiteral("Video toggle"));
    form_.ckSeries1->setText(QStringLiteral("Alternative display comm."));
    const char* const sources[] = {" VGA ",    " Composite", " S-Video", " RGB",    " DVI",
                                   " input 6", " input 7",   " input 8", " input 9"};
    // Both bounds are needed: the combo may hold fewer items than there are captions, and items
    // past the ninth keep their text. No items are added here.
    for (int i = 0; i < form_.cmbVideo->count() && i < 9; ++i)
        form_.cmbVideo->setItemText(i, Latin(sources[i]));
    form_.rbCMapCharts->setText(QStringLiteral("C-Map chart handling"));
    form_.rbOstrelCharts->setText(QStringLiteral("Ostrel chart handling"));
    form_.rbCMapCharts->setChecked(true);
    QGroupBox* video = Group(page, " Video ");
    auto* videoGrid = static_cast<QGridLayout*>(video->layout());
    videoGrid->addWidget(form_.ckVideo, 0, 0);
    videoGrid->addWidget(form_.cmbVideo, 0, 1);
    videoGrid->addWidget(form_.ckSeries1, 1, 0, 1, 2);

    auto* options = new QWidget(page);
    auto* column = new QGridLayout(options);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ckBackward, 0, 0);
    column->addWidget(ckTrueRadar, 1, 0);
    column->addWidget(ckRadarAtConning, 2, 0);
    column->addWidget(ckSelectWpAccess, 3, 0);
    column->addWidget(form_.ckCTSTrackCourse, 4, 0);
    column->addWidget(form_.ckUnit3, 5, 0);
    // The spans share out the six rows of the left column: alarm takes rows 0 to 3, monitor rows 4
    // and 5, and video all six.
    column->addWidget(alarm, 0, 1, 4, 1);
    column->addWidget(monitor, 4, 1, 2, 1);
    column->addWidget(video, 0, 2, 6, 1);
    auto* grid = static_cast<QGridLayout*>(page->layout());
    grid->addWidget(options, 3, 0, 1, 5);
}

// Builds the four kinds of limits and the two autopilot groups. Within a group the AddRow calls
// come before anything is put in row 99, which keeps that last item below the rows.
void TOptionsTab::BuildTrackControl(QWidget* page)
{
    auto* grid = static_cast<QGridLayout*>(page->layout());
    QGroupBox* start = Group(page, " Starting requirements ");
    seCrsDelta = Spin(start, "seCrsDelta", 5, 45, 5);
    cbLaneDelta = new QComboBox(start);
    cbLaneDelta->setObjectName(QStringLiteral("cbLaneDelta"));
    // The index is stored, not the factor: "x 1.5" is kept as 1 and "x 3" as 3. New factors can
    // only go at the end without changing stored settings.
    cbLaneDelta->addItems({QStringLiteral("x 1"), QStringLiteral("x 1.5"), QStringLiteral("x 2"),
                           QStringLiteral("x 3"), QStringLiteral("x 4"), QStringLiteral("x 5")});
    seSpeedMin = Spin(start, "seSpeedMin", 2, 12, 5);
    AddRow(start, QStringLiteral("max course deviation"), seCrsDelta);
    AddRow(start, QStringLiteral("max lane deviation"), cbLaneDelta);
    AddRow(start, QStringLiteral("min. speed"), seSpeedMin);

    QGroupBox* route = Group(page, " Default values new route ");
    seSpdStd = Spin(route, "seSpdStd", 5, 60, 10);
    seIndexStd = Spin(route, "seIndexStd", 5, 100, 10);
    seTurnStd = Spin(route, "seTurnStd", 1, 10, 10);
    AddRow(route, QStringLiteral("speed kn"), seSpdStd);
    AddRow(route, QStringLiteral("lane x 0.01 NM"), seIndexStd);
    AddRow(route, QStringLiteral("turn radius x 0.1 NM"), seTurnStd);

    QGroupBox* limits = Group(page, " Limits ");
    // The upper end of 100 fits the default turn radius: seRadiusMinChange turns it into a minimum
    // of 10, which is just the maximum of seTurnStd.
    seRadiusMin = Spin(limits, "seRadiusMin", 1, 100, 10);
    seMaxWol = Spin(limits, "seMaxWol", 10, 100, 10);
    cbWpWarning = new QComboBox(limits);
    cbWpWarning->setObjectName(QStringLiteral("cbWpWarning"));
    for (const char* item : kAlarmWarnings)
        cbWpWarning->addItem(Latin(item));
    seHDTdifference = Spin(limits, "seHDTdifference", 1, 30, 10);
    sePosDifference = Spin(limits, "sePosDifference", 1, 100, 10);
    AddRow(limits, QStringLiteral("min. allowed turn radius x 0.01 NM"), seRadiusMin);
    AddRow(limits, QStringLiteral("max. allowed WOL distance x 0.01 NM"), seMaxWol);
    AddRow(limits, QStringLiteral("WP warning and alarm time"), cbWpWarning);
    AddRow(limits, QStringLiteral("Alarm limit difference primary and secondary heading"), seHDTdifference);
    AddRow(limits, QStringLiteral("Alarm limit difference primary and secondary position x 0.01 NM"),
           sePosDifference);
    form_.lbCourseDiffAlertLimit->setText(QStringLiteral("Course difference alert limit ( \u00B0 )"));
    form_.seCourseDiffAlertLimit->setObjectName(QStringLiteral("seCourseDiffAlertLimit"));
    // A box standing at its minimum starts at 90, while a higher value is kept. The handler that
    // stores off_course_alarm_limit is not connected yet, so this does not write the setting.
    if (form_.seCourseDiffAlertLimit->value() == form_.seCourseDiffAlertLimit->minimum())
        form_.seCourseDiffAlertLimit->setValue(90);
    AddRow(limits, QString(), form_.seCourseDiffAlertLimit);
    // The caption passed to AddRow is empty because the form has its own label, which goes into
    // column 0 of the row just added. This has to happen before ckAW is placed: with row 99 in
    // use, rowCount() - 1 would be 99.
    static_cast<QGridLayout*>(limits->layout())
        ->addWidget(form_.lbCourseDiffAlertLimit, static_cast<QGridLayout*>(limits->layout())->rowCount() - 1,
                    0);
    ckAW = Check(limits, "ckAW", QStringLiteral("Class AW"));
    static_cast<QGridLayout*>(limits->layout())->addWidget(ckAW, 99, 0);

    gb2025 = Group(page, " Anschutz 2025 ");
    gb2025->setObjectName(QStringLiteral("gb2025"));
    edRotMax = new QLineEdit(gb2025);
    edRotMax->setObjectName(QStringLiteral("edRotMax"));
    edRotMax->setReadOnly(true);
    edRotMax->setMinimumWidth(90);
    // Positions 2 to 35 stand for 20 to 350 degrees per minute. edRotMax is created first because
    // the callback writes its text.
    udRotMax = new TUpDown(gb2025, "udRotMax", 2, 35, [this](int v) { return udRotMaxChangingEx(v); });
    udRotMax->setFixedWidth(20);
    AddRow(gb2025, QStringLiteral("max Remote Control ROT"), edRotMax, udRotMax);
    auto* note = new QLabel(QStringLiteral("The display program shows its remote control panel while the "
                                           "autopilot connection External is active."),
                            gb2025);
    note->setWordWrap(true);
    static_cast<QGridLayout*>(gb2025->layout())->addWidget(note, 99, 0, 1, 3);

    gb5500 = Group(page, " Anschutz NP5500 ");
    gb5500->setObjectName(QStringLiteral("gb5500"));
    QComboBox* version = form_.cbNP5500Version;
    version->setObjectName(QStringLiteral("cbNP5500Version"));
    const char* const revisions[] = {"< 303", "= 303", ">= 304"};
    // The index of the revision is what gets stored in tc_np5000_update_state, so these captions
    // must keep their order.
    for (int i = 0; i < version->count() && i < 3; ++i)
        version->setItemText(i, Latin(revisions[i]));
    AddRow(gb5500, QStringLiteral("Autopilot software revision"), version);
    // The position output port and its label go with the autopilot they serve.
    QLayoutItem* ggaLabel = grid->itemAtPosition(7, 0);
    // The label is whatever the page's grid holds at row 7, column 0, so this depends on where the
    // form placed it. With that cell empty, only the combo box moves.
    AddRow(gb5500, QString(), form_.cbGGAoutport);
    if (ggaLabel && ggaLabel->widget())
        static_cast<QGridLayout*>(gb5500->layout())
            ->addWidget(ggaLabel->widget(), static_cast<QGridLayout*>(gb5500->layout())->rowCount() - 1, 0);

    auto* common = new QLabel(
        QStringLiteral("Use common heading and log sensors for Skarvon primary input and autopilot !"), page);
    grid->addWidget(start, 0, 2, 3, 1);
    grid->addWidget(route, 3, 2, 3, 1);
    grid->addWidget(limits, 0, 3, 9, 1);
    // The two autopilot groups can share row 9 because they take different columns, and
    // TabSheet5Show shows at most one of them.
    grid->addWidget(gb2025, 9, 0, 1, 2);
    grid->addWidget(gb5500, 9, 2, 1, 2);
    grid->addWidget(common, 10, 0, 1, 4);
}

// Check boxes are connected through clicked, which setChecked does not emit, so Fill neither
// stores nor marks anything through them. Spin boxes and combo boxes use signals that also fire
// when code changes the value, so a Fill that moves one of them stores the value again and sets
// SettingsChanged.
void TOptionsTab::Connect()
{
    QWidget* ctx = trackPage_;
    // The store argument is a plain function pointer, so the lambdas passed in may not capture
    // anything. STORE_FLAG manages without, since SetupParameters is global.
    auto flag = [this, ctx](QCheckBox* box, void (*store)(bool)) {
        QObject::connect(box, &QCheckBox::clicked, ctx, [this, store](bool on) {
            store(on);
            Changed();
        });
    };
#define STORE_FLAG(field) [](bool on) { SetupParameters.field = on; }
    flag(ckBackward, STORE_FLAG(backward));
    flag(ckTrueRadar, STORE_FLAG(true_radar));
    flag(ckRadarAtConning, STORE_FLAG(conning_radar));
    flag(ckShiphandle, STORE_FLAG(alarm_lane));
    flag(form_.ckHDTalarm, STORE_FLAG(HDTalarm));
    flag(ckRemoteSilence, STORE_FLAG(remote_silence));
    flag(ckSelectWpAccess, STORE_FLAG(select_wp_access));
    flag(ckConningServer, STORE_FLAG(conning_ip));
#undef STORE_FLAG
    // Class AW is kept without marking a change: it reaches the files at the next save.
    QObject::connect(ckAW, &QCheckBox::clicked, ctx, [](bool on) { SetupParameters.tc_class_AW = on; });
    // The index is the stored value: 0 topbar, 1 sidebar, 2 auto. An index of -1, which Fill
    // selects for an unknown value, is ignored so that the stored value stays.
    QObject::connect(cmbMenu, &QComboBox::currentIndexChanged, ctx, [this](int i) {
        if (i < 0)
            return;
        SetupParameters.menu_toolbar = static_cast<std::int16_t>(i);
        Changed();
    });
    QObject::connect(form_.ckVideo, &QCheckBox::clicked, ctx, [this] { ckVideoClick(); });
    // This box and the two chart buttons only mark the change here; their state is not stored by
    // these handlers.
    QObject::connect(form_.ckSeries1, &QCheckBox::clicked, ctx, [this] { Changed(); });
    QObject::connect(form_.rbCMapCharts, &QRadioButton::clicked, ctx, [this] { Changed(); });
    QObject::connect(form_.rbOstrelCharts, &QRadioButton::clicked, ctx, [this] { Changed(); });

    // std::function is used here, unlike in flag, because the store for the course difference
    // limit captures this.
    auto limit = [this, ctx](QSpinBox* spin, const std::function<void(int)>& store) {
        QObject::connect(spin, &QSpinBox::valueChanged, ctx, [this, store](int v) {
            store(v);
            Changed();
        });
    };
// The cast loses nothing for the spin boxes below, since none of their ranges goes past 100.
#define STORE_BYTE(field) [](int v) { SetupParameters.field = static_cast<std::uint8_t>(v); }
    limit(seCrsDelta, STORE_BYTE(tc_crs_delta));
    limit(seSpeedMin, STORE_BYTE(tc_speed_min));
    limit(seSpdStd, STORE_BYTE(tc_spd_std));
    limit(seIndexStd, STORE_BYTE(tc_index_std));
    limit(seTurnStd, STORE_BYTE(tc_turn_std));
    limit(seMaxWol, STORE_BYTE(tc_max_wol));
    limit(seHDTdifference, STORE_BYTE(tc_heading_diff));
    limit(sePosDifference, STORE_BYTE(tc_position_diff));
#undef STORE_BYTE
    limit(form_.seCourseDiffAlertLimit, [this](int v) { form_.SetupValues.off_course_alarm_limit = v; });
    // The minimum radius has a handler of its own because it also moves the lower bound of
    // seTurnStd.
    QObject::connect(seRadiusMin, &QSpinBox::valueChanged, ctx, [this](int v) { seRadiusMinChange(v); });
    QObject::connect(cbLaneDelta, &QComboBox::currentIndexChanged, ctx, [this](int i) {
        if (i < 0)
            return;
        SetupParameters.tc_lane_delta = static_cast<std::uint8_t>(i);
        Changed();
    });
    QObject::connect(cbWpWarning, &QComboBox::currentIndexChanged, ctx, [this](int i) {
        // While the list is rebuilt, clearing it and adding the first item change the index.
        // Without busy_ the automatic selection of item 0 would overwrite tc_warning before
        // FillWaypointWarnings has read it.
        if (busy_ || i < 0)
            return;
        SetupParameters.tc_warning = static_cast<std::uint8_t>(i);
        Changed();
    });
    QObject::connect(form_.cbNP5500Version, &QComboBox::currentIndexChanged, ctx, [this](int i) {
        // With no revision selected the index is -1, which is stored as 0, the same as the first
        // revision.
        form_.SetupValues.tc_np5000_update_state = std::max(i, 0);
        Changed();
    });
    // The handle is kept for the destructor. If no tab is left, widget(-1) gives null, which
    // PageShown ignores because it is not the track page.
    pageShown_ = QObject::connect(form_.PageControl1, &QTabWidget::currentChanged, ctx,
                                  [this](int i) { PageShown(form_.PageControl1->widget(i)); });
}

// Switching the video off also drops the chosen source, so switching it on again starts with
// nothing selected.
void TOptionsTab::ckVideoClick()
{
    const bool on = form_.ckVideo->isChecked();
    form_.cmbVideo->setEnabled(on);
    form_.ckSeries1->setEnabled(on);
    if (!on)
        form_.cmbVideo->setCurrentIndex(-1);
    Changed();
}

// A minimum radius of 25 gives 2.5 + 0.9 = 3.4, cut to 3, while 20 gives 2.9, cut to 2. If the
// default turn radius was 2, a minimum of 3 moves its spin box to 3, and that box's own handler
// then stores the new value in tc_turn_std.
void TOptionsTab::seRadiusMinChange(int value)
{
    SetupParameters.tc_radius_min = static_cast<std::uint8_t>(value);
    // The smallest default turn radius (tenths of a mile) is the minimum radius (hundredths) rounded up;
    // raising the minimum raises a smaller turn radius with it.
    seTurnStd->setMinimum(static_cast<int>(value * 0.1 + 0.9));
    Changed();
}

// The position counts tens of degrees per minute: 12 is stored as 12 and shown as 120. Every
// position is accepted.
bool TOptionsTab::udRotMaxChangingEx(int position)
{
    SetupParameters.tc_rot_max = static_cast<std::uint8_t>(position);
    edRotMax->setText(QStringLiteral("%1 \u00B0/min.").arg(position * 10));
    Changed();
    return true;
}

// The spin boxes clamp what they are given. If that moves the box, its handler writes the clamped
// value back: a tc_crs_delta of 3 shown in a box standing at 10 becomes 5 in the settings too.
void TOptionsTab::Fill()
{
    const TSetupParameters& s = SetupParameters;
    ckBackward->setChecked(s.backward);
    ckTrueRadar->setChecked(s.true_radar);
    ckRadarAtConning->setChecked(s.conning_radar);
    ckShiphandle->setChecked(s.alarm_lane);
    form_.ckHDTalarm->setChecked(s.HDTalarm);
    ckRemoteSilence->setChecked(s.remote_silence);
    ckSelectWpAccess->setChecked(s.select_wp_access);
    form_.ckCTSTrackCourse->setChecked(form_.SetupValues.track_course_as_cts);
    ckConningServer->setChecked(s.conning_ip);
    // A value outside 0 to 2 selects nothing, and the handler ignores -1, so showing it does not
    // alter the setting. The lane deviation below works the same way for 0 to 5.
    cmbMenu->setCurrentIndex(s.menu_toolbar >= 0 && s.menu_toolbar <= 2 ? s.menu_toolbar : -1);
    seCrsDelta->setValue(s.tc_crs_delta);
    cbLaneDelta->setCurrentIndex(s.tc_lane_delta < 6 ? s.tc_lane_delta : -1);
    seSpeedMin->setValue(s.tc_speed_min);
    seSpdStd->setValue(s.tc_spd_std);
    seIndexStd->setValue(s.tc_index_std);
    // The minimum turn radius first: it bounds the default one.
    const int turn = s.tc_turn_std;
    // The default turn radius was copied beforehand because this call can raise seTurnStd, whose
    // handler then overwrites tc_turn_std.
    seRadiusMin->setValue(s.tc_radius_min);
    // Repeated from seRadiusMinChange, which does not run when the box already shows the stored
    // radius, as no valueChanged is sent then.
    seTurnStd->setMinimum(static_cast<int>(seRadiusMin->value() * 0.1 + 0.9));
    // Brings back the stored radius unless it lies below the new minimum: 2 with a minimum of 3
    // shows as 3.
    seTurnStd->setValue(turn);
    seMaxWol->setValue(s.tc_max_wol);
    seHDTdifference->setValue(s.tc_heading_diff);
    sePosDifference->setValue(s.tc_position_diff);
    ckAW->setChecked(s.tc_class_AW);
    udRotMax->SetPosition(s.tc_rot_max);
    FillWaypointWarnings();
}

// Autopilot types 2 and 3 get the four WOL texts, all others the five alarm texts. The stored
// index is kept across the change of list.
void TOptionsTab::FillWaypointWarnings()
{
    busy_ = true;
    cbWpWarning->clear();
    const int type = SetupParameters.tc_ap_type;
    if (type == 2 || type == 3) {
        for (const char* item : kWolWarnings)
            cbWpWarning->addItem(Latin(item));
    } else {
        for (const char* item : kAlarmWarnings)
            cbWpWarning->addItem(Latin(item));
    }
    const int warning = SetupParameters.tc_warning;
    // An index of 4 fits the alarm texts but not the four WOL texts, so nothing is selected then.
    // As busy_ is still set, tc_warning keeps the 4 and is shown again once the longer list is
    // back.
    cbWpWarning->setCurrentIndex(warning < cbWpWarning->count() ? warning : -1);
    busy_ = false;
}

// Type 0 shows the 2025 group and type 2 the NP5500 group; any other type hides both.
void TOptionsTab::TabSheet5Show()
{
    gb2025->setVisible(SetupParameters.tc_ap_type == 0);
    gb5500->setVisible(SetupParameters.tc_ap_type == 2);
}

// Done at each showing because no handler here follows a change of tc_ap_type.
void TOptionsTab::PageShown(QWidget* page)
{
    if (page != trackPage_)
        return;
    FillWaypointWarnings();
    TabSheet5Show();
}
