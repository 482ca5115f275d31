/*
 * Shows one slot of the target table, the one in TargetTable.ShownTarget, and lets the operator
 * change or free it. ShowTarget opens the window for a newly chosen slot; Update then refreshes it
 * from the table, turning the slot into texts with DescribeTarget, placing them and letting
 * InfoClick pick the page. Buttons and boxes write straight into the table and ask the chart for a
 * redraw. The rest of the program reaches the window through hooks that the constructor fills and
 * the destructor empties.
 */
#include "targets/ArpaDlg.h"

#include "alerts/AlarmList.h"
#include "common/NamedControl.h"
#include "sensors/SensorDataAge.h"
#include "settings/TranslatedMessage.h"
#include "state/MainWindowLink.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "state/UiColours.h"
#include "targets/AisMessage.h"
#include "targets/StationWeatherText.h"
#include "targets/TargetTable.h"
#include "targets/TargetHooks.h"
#include "userdb/AisInfoStore.h"
#include "userdb/TDbObj.h"

#include <QCheckBox>
#include <QCursor>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

// Set by the constructor and cleared by the destructor. Test it before use: the hooks and
// ShowTargetWindow can run while there is no window.
TArpaDlg* ArpaDlg = nullptr;

namespace {

constexpr int kTrackRedrawReason = 32;

// The six colour panels: object name and the colour number they give a target; each shows that colour
// of the current scheme.
struct ColourPanel {
    const char* name;
    std::int8_t colour;
};
constexpr ColourPanel kColourPanels[6] = {
    {"pnRed", 1}, {"pnBlue", 2}, {"pnGreen", 3}, {"pnYellow", 4}, {"pnMagenta", 5}, {"pnBlack", 6},
};

// The most of a station record that is read; its first bytes are the report.
constexpr int kStationRecordBytes = 4808;

// A station that sends weather reports has a weather page.
bool HasWeatherPage(const Arpa_typ& t)
{
    return t.kind == kKindAisStation &&
           (t.navStatus == kNavMetHydro || t.staticData.epfd == kEpfdMetHydroReceived);
}

// The own AIS slot is the highest one accepted, and -1 for no target fails. Code that frees a slot
// or asks for its AIS twin must also test against kTargetSlots, because the own record passes this
// check.
bool ValidSlot(int slot)
{
    return slot >= 0 && slot <= kOwnAisSlot;
}

// The radar target sources' names of the settings (sensor slots 8 and 9) name the radars in the caption.
RadarNames ConfiguredRadarNames()
{
    // The length is bounded by the field size, since a name that fills its field may have no
    // terminating zero.
    const auto text = [](const char* s) {
        return QString::fromLatin1(s,
                                   static_cast<qsizetype>(strnlen(s, sizeof SetupParameters.sensor_txt[0])))
            .trimmed();
    };
    return RadarNames{text(SetupParameters.sensor_txt[7]), text(SetupParameters.sensor_txt[8])};
}

void RequestRedraw()
{
    if (TargetHooks.requestOverlayRedraw)
        TargetHooks.requestOverlayRedraw(kTrackRedrawReason);
}

// A line of the grid: a label word in column 0, its value in column 1 and its unit, if any, in column 2.
TargetLineLabels AddLine(QWidget* parent, QGridLayout* grid, const char* labelName, const char* valueName,
                         const char* unitName = nullptr, const char* unit = nullptr)
{
    // Read once, before anything is added: adding the label makes the grid grow, and a second
    // reading would put the value one row lower.
    const int row = grid->rowCount();
    TargetLineLabels line{Named(new QLabel(parent), labelName), Named(new QLabel(parent), valueName)};
    grid->addWidget(line.label, row, 0);
    grid->addWidget(line.value, row, 1);
    if (unitName) {
        line.unit = Named<QLabel>(parent, unitName, unit);
        grid->addWidget(line.unit, row, 2);
    }
    return line;
}

QLabel* AddField(QWidget* page, QGridLayout* grid, const char* labelName, const char* caption,
                 const char* valueName)
{
    const int row = grid->rowCount();
    grid->addWidget(Named<QLabel>(page, labelName, caption), row, 0);
    QLabel* value = Named(new QLabel(page), valueName);
    grid->addWidget(value, row, 1);
    return value;
}

void Show(const TargetLineLabels& line, const TargetTextLine& text)
{
    // An empty label text keeps the word already on the line, so a description can leave the label
    // as it is and change the value alone.
    if (!text.label.isEmpty() || line.label->text().isEmpty())
        line.label->setText(text.label);
    line.value->setText(text.value);
    line.label->setVisible(text.shown);
    line.value->setVisible(text.shown);
    // Lines made without a unit name have no unit label.
    if (line.unit)
        line.unit->setVisible(text.shown);
}

} // namespace

TArpaDlg::TArpaDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ArpaDlg"));
    ArpaDlg = this;
    setWindowTitle(QStringLiteral("Target"));
    auto* layout = new QVBoxLayout(this);

    edArpaId = Named(new QLineEdit(this), "edArpaId");
    edArpaId->setMaxLength(32);
    layout->addWidget(edArpaId);
    // textEdited comes from typing and not from setText, so ShowTarget can fill the field without
    // writing back into the table.
    connect(edArpaId, &QLineEdit::textEdited, this, [](const QString& text) {
        if (TargetTable.ShownTarget < 0 || TargetTable.ShownTarget > kOwnAisSlot)
            return;
        char* label = TargetTable[TargetTable.ShownTarget].label;
        // strncpy adds no terminating zero when the text fills the space it is given, so the last
        // byte is set separately. A longer text is cut.
        std::strncpy(label, text.toLatin1().constData(), sizeof TargetTable[0].label - 1);
        label[sizeof TargetTable[0].label - 1] = '\0';
    });

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    id = AddLine(this, grid, "txId", "vlId");
    latitude = AddLine(this, grid, "txLat", "vlLat");
    longitude = AddLine(this, grid, "txLon", "vlLon");
    bearing = AddLine(this, grid, "txBrg", "vlBrg");
    distance = AddLine(this, grid, "txDist", "vlDist", "uDist", "NM");
    course = AddLine(this, grid, "txCourse", "vlCourse");
    speed = AddLine(this, grid, "txSpeed", "vlSpeed", "uSpeed", "kn");
    cpa = AddLine(this, grid, "txCpa", "vlCpa", "uCpa", "NM");
    tcpa = AddLine(this, grid, "txTcpa", "vlTcpa", "uTcpa", "min");
    heading = AddLine(this, grid, "txHdg", "vlHdg");
    rot = AddLine(this, grid, "txRot", "vlRot", "uRot", "\xB0/min");
    status = AddLine(this, grid, "txStatus", "vlStatus");
    quality = AddLine(this, grid, "txQuality", "vlQuality");

    pnAtoN = Named(new QWidget(this), "pnAtoN");
    auto* atonGrid = new QGridLayout(pnAtoN);
    vlAtonMmsi = AddField(pnAtoN, atonGrid, "txAtonMmsi", "Mmsi:", "vlAtonMmsi");
    vlAtonType = AddField(pnAtoN, atonGrid, "txAtonType", "Type:", "vlAtonType");
    vlAtonStatus = AddField(pnAtoN, atonGrid, "txAtonStatus", "Status:", "vlAtonStatus");
    vlAtonSize = AddField(pnAtoN, atonGrid, "txAtonSize", "Size:", "vlAtonSize");
    layout->addWidget(pnAtoN);

    gbTrack = Named<QGroupBox>(this, "gbTrack", "Track");
    auto* trackRow = new QHBoxLayout(gbTrack);
    Save = Named<QPushButton>(gbTrack, "Save", "Save");
    Save->setToolTip(QStringLiteral("Save target track"));
    Delete = Named<QPushButton>(gbTrack, "Delete", "Clear");
    ckActive = Named<QCheckBox>(gbTrack, "ckActive", "Activate");
    trackRow->addWidget(Save);
    trackRow->addWidget(Delete);
    trackRow->addWidget(ckActive);
    for (std::size_t i = 0; i < std::size(kColourPanels); ++i) {
        auto* panel = Named(new QPushButton(gbTrack), kColourPanels[i].name);
        panel->setFixedSize(16, 16);
        panel->setFlat(true);
        panel->setAutoFillBackground(true);
        trackRow->addWidget(panel);
        colourPanels[i] = panel;
        // Copied into the handler by value, because the handler runs long after this turn of the
        // loop has ended.
        const std::int8_t colour = kColourPanels[i].colour;
        connect(panel, &QPushButton::clicked, this, [colour] {
            if (!ValidSlot(TargetTable.ShownTarget))
                return;
            TargetTable[TargetTable.ShownTarget].colour = colour;
            RequestRedraw();
        });
    }
    // The panels must exist by now: SetColors passes over those that have not been created.
    SetColors(true);
    layout->addWidget(gbTrack);
    ckCPA = Named<QCheckBox>(this, "ckCPA", "CPA");
    layout->addWidget(ckCPA);
    connect(ckCPA, &QCheckBox::clicked, this, [] { RequestRedraw(); });
    connect(Save, &QPushButton::clicked, this, [this] {
        if (!ValidSlot(TargetTable.ShownTarget))
            return;
        // The track is stored before hide(), because hiding runs hideEvent, which may free this
        // slot.
        DbObj.StoreTargetTrack(TargetTable[TargetTable.ShownTarget]);
        hide();
    });
    connect(Delete, &QPushButton::clicked, this, [] {
        if (!ValidSlot(TargetTable.ShownTarget))
            return;
        // Setting the count to zero is what empties the track; the rest of the target's record
        // stays as it was.
        TargetTable[TargetTable.ShownTarget].trackCount = 0;
        RequestRedraw();
    });
    connect(ckActive, &QCheckBox::clicked, this, [](bool checked) {
        if (!ValidSlot(TargetTable.ShownTarget))
            return;
        TargetTable[TargetTable.ShownTarget].active = checked ? 1 : 0;
        // Set for ticking and unticking alike, so the table knows that the present state was the
        // operator's choice. ShowTarget's setChecked does not come here, as clicked is sent for a
        // user's action and not for that call.
        TargetTable[TargetTable.ShownTarget].activeByOperator = 1;
        RequestRedraw();
    });

    auto* buttons = new QHBoxLayout;
    btnAis = Named<QPushButton>(this, "btnAis", "I N F O");
    btnAis->setCheckable(true);
    btnNextAssociated = Named<QPushButton>(this, "btnNextAssociated", "Associated");
    btnNextPage = Named<QPushButton>(this, "btnNextPage", "Next page");
    btnOK = Named<QPushButton>(this, "btnOK", "Close");
    for (QPushButton* b : {btnAis, btnNextAssociated, btnNextPage, btnOK})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btnAis, &QPushButton::clicked, this, [this] {
        NoteOperatorActivity(0);
        InfoClick(false);
    });
    connect(btnNextAssociated, &QPushButton::clicked, this, [this] {
        const int next = ValidSlot(TargetTable.ShownTarget)
                             ? TargetTable.TargetConnector.NextAssociated(TargetTable.ShownTarget)
                             : -1;
        if (next != -1) {
            // The slot is changed first, because ShowTarget takes its target from it. An answer of
            // -1 means there is no partner, and the window stays on its target.
            TargetTable.ShownTarget = next;
            ShowTarget();
        }
    });
    connect(btnNextPage, &QPushButton::clicked, this, [this] {
        if (ShownAisTwin < 0)
            return;
        // Turns between the radar page and the page of the AIS twin. No refresh is needed, since
        // PlaceLines fills both pages whether or not they are on view, and the choice holds
        // through later updates because InfoClick leaves the page alone for a radar target with a
        // twin.
        pages->setCurrentWidget(pages->currentWidget() == pnRadar ? pnAis : pnRadar);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { CloseClick(); });

    pages = Named(new QStackedWidget(this), "pages");
    pnRadar = Named(new QWidget(pages), "pnRadar");
    auto* radarGrid = new QGridLayout(pnRadar);
    vlRadarStatus = AddField(pnRadar, radarGrid, "txRadarStatus", "Status:", "vlRadarStatus");
    vlRadarType = AddField(pnRadar, radarGrid, "txRadarType", "Type:", "vlRadarType");
    vlRadarAlert = AddField(pnRadar, radarGrid, "txRadarAlert", "Alert:", "vlRadarAlert");
    vlRadarAcquisition = AddField(pnRadar, radarGrid, "txRadarAcq", "Acquisition:", "vlRadarAcq");
    vlRadarMmsi = AddField(pnRadar, radarGrid, "txRadarMmsi", "MMSI:", "vlRadarMmsi");
    pnAis = Named(new QWidget(pages), "pnAis");
    auto* aisGrid = new QGridLayout(pnAis);
    vlCallSign = AddField(pnAis, aisGrid, "txCallSign", "Call sign:", "vlCallSign");
    vlImo = AddField(pnAis, aisGrid, "txImo", "IMO:", "vlImo");
    vlMmsi = AddField(pnAis, aisGrid, "txMmsi", "MMSI:", "vlMmsi");
    vlSecCh = AddField(pnAis, aisGrid, "txSecCh", "Sec./ Ch.", "vlSecCh");
    vlShipType = AddField(pnAis, aisGrid, "txShipType", "Type:", "vlShipType");
    vlCargo = AddField(pnAis, aisGrid, "txCargo", "Hzd.cargo:", "vlCargo");
    vlDestination = AddField(pnAis, aisGrid, "txDestination", "Destination:", "vlDestination");
    vlEta = AddField(pnAis, aisGrid, "txEta", "ETA:", "vlEta");
    vlSize = AddField(pnAis, aisGrid, "txSize", "Size:", "vlSize");
    pnMeto = Named(new QWidget(pages), "pnMeto");
    auto* metoColumn = new QVBoxLayout(pnMeto);
    metoColumn->setContentsMargins(0, 0, 0, 0);
    gdAtoN = Named(new QTableWidget(0, 2, pnMeto), "gdAtoN");
    gdAtoN->horizontalHeader()->hide();
    gdAtoN->verticalHeader()->hide();
    gdAtoN->horizontalHeader()->setStretchLastSection(true);
    gdAtoN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gdAtoN->setSelectionMode(QAbstractItemView::NoSelection);
    gdAtoN->setMinimumHeight(180);
    metoColumn->addWidget(gdAtoN);
    pages->addWidget(pnRadar);
    pages->addWidget(pnAis);
    pages->addWidget(pnMeto);
    layout->addWidget(pages);
    pages->hide();
    CreateMessagePage(buttons);
    CreateOwnPage(buttons);
    CreateKeyboard(layout);

    // The slot number passed in is ignored: a call for any target refreshes the one shown. A
    // hidden window is left alone and catches up in showEvent.
    TargetHooks.refreshDialog = [](int) {
        if (ArpaDlg && ArpaDlg->isVisible())
            ArpaDlg->Update();
    };
    TargetHooks.hideDialog = [] {
        if (ArpaDlg)
            ArpaDlg->hide();
    };
    // A hidden window reports no twin, even if the last target shown had one.
    TargetHooks.shownAisTwin = [] { return ArpaDlg && ArpaDlg->isVisible() ? ArpaDlg->ShownAisTwin : -1; };
    aisDecoder.AisDecoderHooks.showTextMessage = [](const std::string& header, const std::string& text) {
        if (ArpaDlg)
            ArpaDlg->ShowTextMessage(header, text);
    };
    aisDecoder.AisDecoderHooks.showAlarm = [](int alarm, const std::string& text) {
        if (ArpaDlg)
            ArpaDlg->ShowAlarm(alarm, text);
    };
}

TArpaDlg::~TArpaDlg()
{
    // Clears the hooks only while this window is the registered one, so that destroying an older
    // window does not cut off a newer one.
    if (ArpaDlg == this) {
        ArpaDlg = nullptr;
        TargetHooks.refreshDialog = nullptr;
        TargetHooks.hideDialog = nullptr;
        TargetHooks.shownAisTwin = nullptr;
        aisDecoder.AisDecoderHooks.showTextMessage = nullptr;
        aisDecoder.AisDecoderHooks.showAlarm = nullptr;
    }
}

bool TArpaDlg::PageOpen() const
{
    // A child of a hidden window counts as not visible, so while the window is hidden the page
    // area's own hidden flag tells whether it will be open when the window appears.
    return pages->isVisible() || (!isVisible() && !pages->isHidden());
}

void TArpaDlg::SetPageOpen(bool open)
{
    pages->setVisible(open);
    // The window takes the size its contents now need, growing for an open page and shrinking
    // again when it closes.
    adjustSize();
}

void TArpaDlg::ShowTarget()
{
    // While own data are being edited the window keeps to them, and the choice of another target
    // does not replace its contents.
    if (!ValidSlot(TargetTable.ShownTarget) || editingOwnData)
        return;
    Arpa_typ& t = TargetTable[TargetTable.ShownTarget];
    ReleaseMessage();
    edArpaId->setText(QString::fromLatin1(t.label, static_cast<qsizetype>(strnlen(t.label, sizeof t.label))));
    ckActive->setChecked(t.active != 0);
    if (t.kind == kKindSimulated)
        ckCPA->setChecked(false);
    // Placed before it is first shown too, so that the window system opens it there.
    if (!isVisible())
        PlaceInChartArea();
    // On a hidden window this runs showEvent, which places the window and already calls Update
    // once. The Update at the end is still needed for a window that was open before.
    show();
    raise();
    const bool aisKind = t.kind >= kKindAisVessel && t.kind <= kKindTextSender;
    // The info button keeps its state from target to target. A radar target's page is closed here
    // and opened again by InfoClick within Update if the button is down.
    SetPageOpen(aisKind && btnAis->isChecked());
    if (t.kind == kKindSimulated)
        SetToolWindowVisible("SimDlg", true);
    // Remembers which slot of an associated pair is the one shown on the chart. Update compares it
    // with the slot in the window and hides the track, CPA and activation controls for the
    // partner. If the pair's other slot is the shown one, the remembered value stays as it was; a
    // target without association resets it.
    if (t.assocFlags > 0 && TargetTable.ShownTarget < kTargetSlots &&
        IsAssociatedTargetShown(TargetTable.ShownTarget))
        ShownAssociated = TargetTable.ShownTarget;
    else if (t.assocFlags == 0)
        ShownAssociated = -1;
    RequestRedraw();
    Update();
}

void TArpaDlg::Update()
{
    // updating_ turns away a second refresh that starts while the page is being chosen below.
    if (!ValidSlot(TargetTable.ShownTarget) || updating_ || editingOwnData)
        return;
    Arpa_typ& t = TargetTable[TargetTable.ShownTarget];
    if (TargetTable.ShownTarget == kOwnAisSlot) {
        t.pos = t.aisPos; // the raw report is in 1/10000 minute, not engine units
        // The own record holds the values as received, in tenths: a sog of 102 becomes 10.2 kn and
        // a cog of 905 becomes 90.5 degrees. Values at or above the limits become kNotAvailable
        // instead of being shown as numbers. This must come before DescribeTarget, which reads the
        // converted fields.
        t.speed = t.sog < kSogNotAvailable ? t.sog * 0.1f : kNotAvailable;
        t.course = t.cog < kCogNotAvailable ? t.cog * 0.1f : kNotAvailable;
        t.id = static_cast<std::int32_t>(t.mmsi);
    }
    const int twin = t.kind == kKindRadar && t.assocFlags > 0 && TargetTable.ShownTarget < kTargetSlots
                         ? TargetTable.TargetConnector.AisTargetOf(TargetTable.ShownTarget)
                         : -1;
    // A partner counts as a twin when its slot is in the table proper and its heading is below
    // kHeadingNoAisData. In every other case the value is -1, which hides the page button and
    // leaves the radar target described on its own.
    ShownAisTwin =
        twin >= 0 && twin < kTargetSlots && TargetTable[twin].heading < kHeadingNoAisData ? twin : -1;
    Texts =
        DescribeTarget(t, ShownAisTwin >= 0 ? &TargetTable[ShownAisTwin] : nullptr, ConfiguredRadarNames());
    setWindowTitle(Texts.caption);
    PlaceLines(Texts);

    const bool aisKind = t.kind >= kKindAisVessel && t.kind <= kKindTextSender;
    const bool station = t.kind == kKindAisStation;
    btnAis->setVisible(t.kind == kKindRadar || ShownAisTwin >= 0 || aisKind || HasWeatherPage(t));
    btnNextAssociated->setVisible(t.assocFlags > 0);
    btnMess->setVisible(aisKind);
    btnOwn->setVisible(t.kind == kKindTextSender && TargetTable.ShownTarget == kOwnAisSlot);
    btnNextPage->setVisible(btnAis->isChecked() && ShownAisTwin >= 0);
    // True for the partner of the pair's shown target; its track, CPA and activation controls are
    // hidden.
    const bool otherTwin = t.assocFlags > 0 && ShownAssociated != TargetTable.ShownTarget;
    gbTrack->setVisible(t.kind <= kKindAisStatic && !otherTwin);
    const bool cpaKnown = t.tcpa < kNotAvailable && t.cpa < kNotAvailable;
    // Unticks the box as well as hiding it, so it does not come back ticked when the values are
    // known again.
    if (!cpaKnown)
        ckCPA->setChecked(false);
    ckCPA->setVisible(t.kind <= kKindAisStatic && !otherTwin && cpaKnown);
    // An associated target's activation can be seen here but not changed.
    ckActive->setEnabled(t.assocFlags == 0);
    ckActive->setVisible(!IsSarAircraft(t) && !otherTwin);
    pnAtoN->setVisible(station);
    // The page of a text sender is not chosen again here, so a refresh does not turn away the one
    // that is open.
    if (t.kind != kKindTextSender) {
        updating_ = true;
        InfoClick(true);
        updating_ = false;
    }
}

void TArpaDlg::PlaceLines(const TargetDataTexts& x)
{
    Show(id, x.id);
    Show(latitude, x.latitude);
    Show(longitude, x.longitude);
    Show(bearing, x.bearing);
    Show(distance, x.distance);
    Show(course, x.course);
    Show(speed, x.speed);
    Show(cpa, x.cpa);
    Show(tcpa, x.tcpa);
    Show(heading, x.heading);
    Show(rot, x.rot);
    Show(status, x.status);
    Show(quality, x.quality);
    vlAtonMmsi->setText(x.atonMmsi);
    vlAtonType->setText(x.atonType);
    vlAtonStatus->setText(x.atonStatus);
    vlAtonSize->setText(x.atonSize);
    vlRadarStatus->setText(x.radarStatus);
    vlRadarType->setText(x.radarType);
    vlRadarAlert->setText(x.radarAlert);
    vlRadarAcquisition->setText(x.radarAcquisition);
    vlRadarMmsi->setText(x.radarMmsi);
    vlCallSign->setText(x.aisCallSign);
    vlImo->setText(x.aisImo);
    vlMmsi->setText(x.aisMmsi);
    vlSecCh->setText(x.aisSecondChannel);
    vlShipType->setText(x.aisShipType);
    vlCargo->setText(x.aisCargo);
    vlDestination->setText(x.aisDestination);
    vlEta->setText(x.aisEta);
    vlSize->setText(x.aisSize);
}

// "I N F O": down opens the data page of the target's kind; up closes it.
void TArpaDlg::InfoClick(bool fromUpdate)
{
    if (!ValidSlot(TargetTable.ShownTarget))
        return;
    const Arpa_typ& t = TargetTable[TargetTable.ShownTarget];
    // A click by the operator drops the alarm waiting for acknowledgement; a refresh must leave it
    // waiting.
    if (!fromUpdate)
        AisAlarmToAck = -1;
    // With the info button up, the area belongs to the message button: its page is shown if that
    // button is down, otherwise the area closes.
    if (!btnAis->isChecked()) {
        if (btnMess->isChecked())
            pages->setCurrentWidget(pnMess);
        SetPageOpen(btnMess->isChecked());
        return;
    }
    // Tested first, because a weather station is also a target other than radar and would
    // otherwise get the AIS page below.
    if (HasWeatherPage(t)) {
        FillMetGrid();
        pages->setCurrentWidget(pnMeto);
    } else if (t.kind == kKindRadar && ShownAisTwin < 0) {
        pages->setCurrentWidget(pnRadar);
    } else if (t.kind != kKindRadar) {
        pages->setCurrentWidget(pnAis);
    } else if (!fromUpdate) {
        // A radar target with a twin starts on its radar page when the operator clicks. During a
        // refresh the page is left as it is, or "Next page" would be undone at the next update.
        pages->setCurrentWidget(pnRadar);
    }
    // A station without weather reports has no page to open; its values stand in the pnAtoN panel
    // instead.
    SetPageOpen(t.kind != kKindAisStation || HasWeatherPage(t));
    // Update calls back with fromUpdate set, and that call ends here, so the two do not call each
    // other without end.
    if (!fromUpdate)
        Update();
}

// A weather row's label in the chosen language.
QString WeatherRowLabel(const QString& label)
{
    const std::vector<const char*>& labels = StationWeatherRowLabels();
    // The language key is the row's position counted from one, so the third label is looked up as
    // "w3". Changing the order of the labels therefore changes which translation each gets. A
    // label that is not in the list is returned as it came.
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (label == QLatin1String(labels[i]))
            return QString::fromStdString(LanguageText("ArpaDlg", "w" + std::to_string(i + 1), labels[i]));
    return label;
}

// The station's last stored report, a row per value it holds; its time in the attention colour once it is
// seven hours old.
void TArpaDlg::FillMetGrid()
{
    // Emptied before anything is read, so a missing or short record leaves an empty grid and not
    // the former station's values.
    gdAtoN->setRowCount(0);
    if (!ValidSlot(TargetTable.ShownTarget))
        return;
    std::string data;
    MetHydroData d{};
    if (!ReadAisInfo(TargetTable[TargetTable.ShownTarget].mmsi, data, kStationRecordBytes) ||
        data.size() < sizeof d)
        return;
    // The report is the first 50 bytes of the record; what follows it is ignored. Copying the
    // bytes avoids reading the structure in place from a string's buffer, which need not be
    // aligned for it.
    std::memcpy(&d, data.data(), sizeof d);
    const std::vector<StationWeatherRow> rows = StationWeatherRows(d);
    gdAtoN->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < gdAtoN->rowCount(); ++row) {
        gdAtoN->setItem(row, 0,
                        new QTableWidgetItem(WeatherRowLabel(rows[static_cast<std::size_t>(row)].first)));
        gdAtoN->setItem(row, 1, new QTableWidgetItem(rows[static_cast<std::size_t>(row)].second));
    }
    // Day and hour are taken in UTC, so the age does not depend on the computer's time zone.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (StationReportIsOld(d, now.date().day(), now.time().hour()))
        gdAtoN->item(0, 1)->setForeground(ToQColor(UiColours.WarningText));
    gdAtoN->resizeColumnToContents(0);
}

// "Close": a lost or expired target is freed; the simulated-target window goes with the dialog.
void TArpaDlg::CloseClick()
{
    if (ValidSlot(TargetTable.ShownTarget) && TargetTable.ShownTarget < kTargetSlots) {
        const Arpa_typ& t = TargetTable[TargetTable.ShownTarget];
        // An id of -1 marks an empty slot. Status 'X' or a lost-target alert is enough to free the
        // target, while a target still being followed stays in the table when the window closes.
        if (t.id != -1 && (t.status == 'X' || t.alertState == kAlertStateLost)) {
            FreeTargetSlot(TargetTable.ShownTarget);
            RequestRedraw();
            // The freed target's alerts leave the list now, not at the next alert refresh.
            if (AlarmList)
                AlarmList->UpdateList();
        }
    }
    SetToolWindowVisible("SimDlg", false);
    // Hiding runs hideEvent, which frees a target of status 'L' and moves the pointer back to the
    // chart.
    hide();
}

void TArpaDlg::SetColors(bool apply)
{
    if (!apply)
        return;
    for (std::size_t i = 0; i < std::size(kColourPanels); ++i) {
        QPushButton* panel = colourPanels[i];
        if (!panel)
            continue;
        // The panel's colour number is an index into the current scheme's colours, so the same
        // number can look different in another scheme. The constructor and showEvent both call
        // this, and a change of scheme while the window is open needs another call.
        const QColor face = ToQColor(UiColours.UserColours[kColourPanels[i].colour]);
        QPalette p = panel->palette();
        p.setColor(QPalette::Button, face);
        p.setColor(QPalette::Window, face);
        panel->setPalette(p);
    }
}

void TArpaDlg::PlaceInChartArea()
{
    // Below the main tool bar, right of an open symbol, line or route bar: the chart panel's corner is
    // below the top bar and right of the side bar, whichever is in use or hidden.
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    QWidget* window = main->Window();
    // The point is in the main window's coordinates and each step moves it right or down, not
    // back. With a tool bar ending at y 60, a chart corner at (48, 60) and a route bar whose right
    // edge is at x 200, it goes from (0, 0) to (0, 60), (48, 60) and (200, 60).
    QPoint at(0, 0);
    if (const QWidget* bar = main->Area(MainArea::ToolBar1); bar && bar->isVisible())
        at.setY(bar->mapTo(window, QPoint(0, bar->height())).y());
    if (const QWidget* chart = main->ChartArea(); chart && chart->isVisible()) {
        const QPoint corner = chart->mapTo(window, QPoint(0, 0));
        at = QPoint(std::max(at.x(), corner.x()), std::max(at.y(), corner.y()));
    }
    for (const char* name : {"SymbBar", "LineBar", "RouteBar"})
        if (const auto* bar = window->findChild<QWidget*>(QString::fromLatin1(name)); bar && bar->isVisible())
            at.setX(std::max(at.x(), bar->mapTo(window, QPoint(bar->width(), 0)).x()));
    // This window is a top-level one, so its position must be given in screen coordinates.
    move(window->mapToGlobal(at));
}

void TArpaDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceInChartArea();
    SetColors(true);
    // Fills the window when it was opened by something other than ShowTarget, and catches up with
    // the refreshes passed over while it was hidden.
    Update();
    // The pointer comes to the window, where the operator's next click goes.
    QCursor::setPos(mapToGlobal(QPoint(250, 185)));
}

void TArpaDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // An alarm left unacknowledged is shown again when the unit repeats it.
    AisAlarmToAck = -1;
    aisDecoder.AisAlarm.shown = false;
    CloseOwnPage();
    // Runs however the window was hidden, by "Close", by "Save" or through the hook. The test
    // against kTargetSlots keeps the own AIS record from being freed.
    if (ValidSlot(TargetTable.ShownTarget) && TargetTable.ShownTarget < kTargetSlots &&
        TargetTable[TargetTable.ShownTarget].id != -1 && TargetTable[TargetTable.ShownTarget].status == 'L') {
        FreeTargetSlot(TargetTable.ShownTarget);
        RequestRedraw();
    }
    // The pointer goes back to the target on the chart.
    QWidget* chart = MainWindow() ? MainWindow()->ChartArea() : nullptr;
    // The id is tested again here because the slot may just have been freed, and an empty slot has
    // no place on the chart.
    if (chart && ValidSlot(TargetTable.ShownTarget) && TargetTable[TargetTable.ShownTarget].id != -1) {
        Arpa_typ& t = TargetTable[TargetTable.ShownTarget];
        if (TargetTable.ShownTarget == kOwnAisSlot && TargetHooks.geoToPoint)
            TargetHooks.geoToPoint(t.pos, t.screen); // the own data's point is kept by nothing else
        const TPoint at = t.screen;
        // A target outside the visible chart leaves the pointer where it is.
        if (chart->isVisible() && chart->rect().contains(at.x, at.y))
            QCursor::setPos(chart->mapToGlobal(QPoint(at.x, at.y)));
    }
}

void ShowTargetWindow(int slot)
{
    // Set before either branch, since both take the target from it. Without a window yet, the tool
    // window is asked for by name, and its showEvent fills it from this slot.
    TargetTable.ShownTarget = slot;
    if (ArpaDlg)
        ArpaDlg->ShowTarget();
    else
        SetToolWindowVisible("ArpaDlg", true);
}
