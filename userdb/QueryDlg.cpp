// The object information window: filled from the picked object when it shows, written back when it hides;
// its picture button adds a picture link or shows the linked picture.
#include "userdb/QueryDlg.h"

#include "chartengine/MapView.h"
#include "common/CrLfText.h"
#include "common/OnScreenKeyboard.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/OpenDialog.h"
#include "platform/win/Cp1252.h"
#include "sensors/OperatorKeypad.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartInspectorLink.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainWindowLink.h"
#include "state/RouteCommandState.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "state/TrackDialogOptions.h"
#include "userdb/ChartPick.h"
#include "userdb/ObjectInfoText.h"
#include "userdb/RouteNoteMemory.h"
#include "userdb/RouteReplication.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectDrawing.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TQueryDlg* QueryDlg = nullptr;

namespace {

constexpr int kNameLength = 30;
constexpr int kFirstCriticalPointIndex = 500;
constexpr int kFillKindLine = 10; // lines of a type above this may be filled
constexpr int kFillOffset = 20;   // circles and rectangles: type below 20 filled
constexpr int kLineFillOffset = 10;
// Six ticks of ten seconds give the mariner about a minute for further edits, as StoreObject
// starts the count again at each one that qualifies.
constexpr int kEditedRouteReplicationTicks = 6; // ten-second ticks until an edited route is sent

QString Held(const char* key, const char* english)
{
    return FromCp1252(LanguageText("QueryDlg", key, english));
}

QString AddPictureText()
{
    return Held("6", "Add Picture");
}

QString ShowPictureText()
{
    return Held("6b", "Show Picture");
}

// Stored texts use code page 1252 with CR LF, while Qt's text fields work with a lone LF. ToCrlf
// is the way back and must be used before anything is stored.
QString Crlf(const std::string& text)
{
    return FromCp1252(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string ToCrlf(const QString& text)
{
    return WithCrLf(ToCp1252(text));
}

bool FileExists(const std::string& path)
{
    return !path.empty() && QFileInfo(FromCp1252(path)).isFile();
}

// Decides both whether the Fill box is shown and whether StoreObject may change the type. Lines of
// type 10 and below have no filled form.
bool Fillable(const UserObjectRecord& r)
{
    return (r.kind == kObjLine && r.type > kFillKindLine) || r.kind == kObjCircle || r.kind == kObjRectangle;
}

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

QPushButton* DialogButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default left on, Enter in the name field could press a button, such as the one
    // that opens the picture dialog.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TQueryDlg::TQueryDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("QueryDlg"));
    QueryDlg = this;
    // Not modal, so the chart and the route editor stay usable while the window is open.
    setModal(false);
    auto* column = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout();
    txName = new QLabel(QStringLiteral("Name:"), this);
    txName->setObjectName(QStringLiteral("txName"));
    Text = Edit(this, "Text", kNameLength);
    Text->setToolTip(QStringLiteral("Displayed text"));
    nameRow->addWidget(txName);
    nameRow->addWidget(Text, 1);
    column->addLayout(nameRow);
    ObjData = new QPlainTextEdit(this);
    ObjData->setObjectName(QStringLiteral("ObjData"));
    ObjData->setReadOnly(true);
    ObjData->setFixedHeight(72);
    column->addWidget(ObjData);

    pnRouteInfo = new QWidget(this);
    pnRouteInfo->setObjectName(QStringLiteral("pnRouteInfo"));
    auto* grid = new QGridLayout(pnRouteInfo);
    grid->setContentsMargins(0, 0, 0, 0);
    // The table holds the addresses of the member pointers, so the loop both creates each field
    // and stores it in its member.
    const struct {
        QLineEdit** edit;
        const char* name;
        const char* label;
    } tags[] = {
        {&edFR, "edFR", "From:"}, {&edTO, "edTO", "To:"}, {&edOW, "edOW", "Owner:"}, {&edTG, "edTG", "Tag:"}};
    int row = 0;
    for (const auto& t : tags) {
        auto* label = new QLabel(QString::fromLatin1(t.label), pnRouteInfo);
        // Skips the "ed" of the field's name: "edFR" gives the label name "txFR".
        label->setObjectName(QStringLiteral("tx") + QString::fromLatin1(t.name + 2));
        *t.edit = Edit(pnRouteInfo, t.name, 200);
        // Two label and field pairs share each grid row: the fourth, row 3, lands in grid row 1,
        // columns 2 and 3.
        grid->addWidget(label, row / 2, (row % 2) * 2);
        grid->addWidget(*t.edit, row / 2, (row % 2) * 2 + 1);
        connect(*t.edit, &QLineEdit::textEdited, this, [this] { notesModified_ = true; });
        ++row;
    }
    column->addWidget(pnRouteInfo);

    ObjInfo = new QPlainTextEdit(this);
    ObjInfo->setObjectName(QStringLiteral("ObjInfo"));
    ObjInfo->setToolTip(QStringLiteral("Additonal text"));
    column->addWidget(ObjInfo, 1);
    ckFill = new QCheckBox(QStringLiteral("Fill"), this);
    ckFill->setObjectName(QStringLiteral("ckFill"));
    column->addWidget(ckFill);

    pnWarning = new QWidget(this);
    pnWarning->setObjectName(QStringLiteral("pnWarning"));
    auto* warningRow = new QHBoxLayout(pnWarning);
    warningRow->setContentsMargins(0, 0, 0, 0);
    ckWarning = new QCheckBox(QStringLiteral("Warning before wp."), pnWarning);
    ckWarning->setObjectName(QStringLiteral("ckWarning"));
    seMinutes = new QSpinBox(pnWarning);
    seMinutes->setObjectName(QStringLiteral("seMinutes"));
    seMinutes->setRange(0, 999);
    rbMinutes = new QRadioButton(QStringLiteral("Minutes"), pnWarning);
    rbMinutes->setObjectName(QStringLiteral("rbMinutes"));
    rbNm = new QRadioButton(QStringLiteral("NM"), pnWarning);
    rbNm->setObjectName(QStringLiteral("rbNm"));
    dtTime = new QTimeEdit(pnWarning);
    dtTime->setObjectName(QStringLiteral("dtTime"));
    dtTime->setDisplayFormat(QStringLiteral("HH:mm"));
    edSpd = Edit(pnWarning, "edSpd", 12);
    edSpd->setReadOnly(true);
    udSpd = new QSpinBox(pnWarning);
    udSpd->setObjectName(QStringLiteral("udSpd"));
    udSpd->setRange(0, 999);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ckWarning, seMinutes, rbMinutes, rbNm, dtTime, edSpd, udSpd})
        warningRow->addWidget(w);
    warningRow->addStretch(1);
    column->addWidget(pnWarning);

    auto* buttons = new QHBoxLayout();
    OKBtn = DialogButton(this, "OKBtn", QStringLiteral("OK"));
    QueryBtn = DialogButton(this, "QueryBtn", QStringLiteral("Query chart"));
    FileBtn = DialogButton(this, "FileBtn", AddPictureText());
    WpBtn = DialogButton(this, "WpBtn", QStringLiteral("Route info"));
    for (QPushButton* b : {OKBtn, QueryBtn, FileBtn, WpBtn})
        buttons->addWidget(b);
    column->addLayout(buttons);

    // For bridges without a keyboard: the keys type into the field that has the focus.
    auto* keys = new QHBoxLayout();
    iKeyBoard1 = new OnScreenKeyboard(QString::fromLatin1(OnScreenKeyboard::kBritish), this);
    iKeyBoard2 = new OnScreenKeyboard(QString::fromLatin1(OnScreenKeyboard::kNorwegian), this);
    iKeyBoard1->setObjectName(QStringLiteral("iKeyBoard1"));
    iKeyBoard2->setObjectName(QStringLiteral("iKeyBoard2"));
    for (OnScreenKeyboard* k : {iKeyBoard1, iKeyBoard2}) {
        k->setFixedHeight(110);
        keys->addWidget(k);
    }
    keys->addStretch(1);
    column->addLayout(keys);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // These cases leave the keyboards on their last field. Focus moving to a key, to a button
        // or out of the window would otherwise take the target away in the middle of typing.
        if (!now || !isAncestorOf(now) || iKeyBoard1->isAncestorOf(now) || iKeyBoard2->isAncestorOf(now) ||
            qobject_cast<QPushButton*>(now))
            return;
        // A text area's focus may land on its viewport; the keys go to the area.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(now->parentWidget());
            area && area->viewport() == now)
            now = area;
        // Both keyboards follow the focus, since FormShow decides by language which one is
        // visible.
        for (OnScreenKeyboard* k : {iKeyBoard1, iKeyBoard2})
            k->SetFocusHandle(now);
    });

    // textEdited is raised by typing but not by setText, so filling the field does not count as an
    // edit.
    connect(Text, &QLineEdit::textEdited, this, [this] { nameModified_ = true; });
    // textChanged is raised by setPlainText too, so the filling_ flag has to tell the window's own
    // filling from the mariner's typing.
    connect(ObjInfo, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_)
            notesModified_ = true;
    });
    // clicked is not raised by setChecked, so ShowFillState can set the box without marking a
    // change.
    connect(ckFill, &QCheckBox::clicked, this, [this] { SettingsChanged = true; });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{ckWarning, rbMinutes, rbNm})
        connect(b, &QAbstractButton::clicked, this, [this] { ckWarningClick(); });
    connect(seMinutes, &QSpinBox::valueChanged, this, [this] { seMinutesChange(); });
    connect(dtTime, &QTimeEdit::timeChanged, this, [this] {
        if (!filling_)
            SettingsChanged = true;
    });
    connect(udSpd, &QSpinBox::valueChanged, this, [this](int tenths) { udSpdChangingEx(tenths); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(QueryBtn, &QPushButton::clicked, this, [this] { QueryBtnClick(); });
    connect(FileBtn, &QPushButton::clicked, this, [this] { FileBtnClick(); });
    connect(WpBtn, &QPushButton::clicked, this, [this] { WpBtnClick(); });
    resize(640, 420);
}

TQueryDlg::~TQueryDlg()
{
    if (QueryDlg == this)
        QueryDlg = nullptr;
}

void TQueryDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow must run first: it sets PastTrackPointIndex and RouteInfoHidden and resets
    // ShownKey, all of which FormActivate reads.
    FormShow();
    FormActivate();
}

void TQueryDlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Hiding is what stores the edits, so OK, the close button and Escape all save. There is no
    // way to leave the window without saving.
    FormHide();
}

void TQueryDlg::SelectWaypoint(int index, int number)
{
    // Slot and number must change together: the information text looks at the slot, while a
    // waypoint's note is found by its number.
    UserDrawing.UserPick.pickedPointIndex = index;
    UserDrawing.UserPick.legPicked = false;
    cursorModes.chartQuery.PickedWaypointNumber = number;
}

bool TQueryDlg::ShowRoutePoint(std::int32_t routeId, int index, int number)
{
    UserObjectRecord route{};
    // The route is read before anything else changes, so a failure leaves an open window as it
    // was.
    if (number < 1 || !DbObj.ReadObject(kObjRoute, routeId, &route))
        return false;
    // Hiding first stores pending edits under the object still picked. Replacing the record before
    // that would write them to the new route. Showing the window again then fills it for the new
    // point.
    SetToolWindowVisible("QueryDlg", false);
    DbObj.PickedObjectRecord = route;
    SelectWaypoint(index, number);
    SetToolWindowVisible("QueryDlg", true);
    return true;
}

bool TQueryDlg::RouteTagsShown() const
{
    // Part 1 is the first waypoint's note, the one that carries the route's own tags.
    return DbObj.PickedObjectRecord.kind == kObjRoute && NotePart() == 1;
}

// The note's part: 0 for an object; a route's picked waypoint number, or a critical point's index.
int TQueryDlg::NotePart() const
{
    if (DbObj.PickedObjectRecord.kind != kObjRoute)
        return 0;
    // Critical points have their own parts: slot 502 uses part 502, while the third waypoint uses
    // part 3.
    if (UserDrawing.UserPick.pickedPointIndex > kFirstCriticalPointIndex)
        return UserDrawing.UserPick.pickedPointIndex;
    return cursorModes.chartQuery.PickedWaypointNumber;
}

void TQueryDlg::FormShow()
{
    // Forgets what was shown before, so that FormActivate reads the notes afresh.
    ShownKey = -1;
    // A past-track point has no database record. It is recognised by kind 0 together with the last
    // report of the chart query, and -1 stands for any other object.
    PastTrackPointIndex =
        DbObj.PickedObjectRecord.kind == 0 && cursorModes.chartQuery.LastReportedId == kPastTrackReported
            ? cursorModes.chartQuery.PickedPastTrackIndex
            : -1;
    // The route's tag fields start open only when its first waypoint is picked.
    RouteInfoHidden =
        !(DbObj.PickedObjectRecord.kind == kObjRoute && cursorModes.chartQuery.PickedWaypointNumber < 2);
    for (const char* inspector : {"CM93Inspector", "OstrelAIOInspector"})
        if (ToolWindowVisible(inspector))
            SetToolWindowVisible(inspector, false);
    // Just above the route editor when it shows, for the notes of its waypoints; else at the foot of the main
    // window for the name.
    QWidget* editor = FindToolWindow("WpDlg");
    const bool aboveEditor = editor && editor->isVisible();
    if (aboveEditor)
        move(editor->x(), editor->y() - frameGeometry().height());
    else if (auto* main = MainWindow()) {
        QWidget* window = main->Window();
        const QPoint foot = window->mapToGlobal(QPoint(0, window->height() - height()));
        move(foot.x() + (window->width() - width()) / 2, foot.y());
    }
    // The Norwegian keyboard for the Norwegian language, the British one otherwise; a quarter of a wide
    // screen, else 320 pixels.
    const bool norwegian =
        MainWindow() &&
        QString::fromStdString(CurrentLanguageName).compare(QLatin1String("norsk"), Qt::CaseInsensitive) == 0;
    iKeyBoard2->setVisible(norwegian);
    iKeyBoard1->setVisible(!norwegian);
    const int screenWidth = screen() ? screen()->geometry().width() : 0;
    for (OnScreenKeyboard* k : {iKeyBoard1, iKeyBoard2})
        k->setFixedWidth(screenWidth >= 1120 ? screenWidth / 4 : 320);
    if (aboveEditor)
        ObjInfo->setFocus();
    else
        Text->setFocus();
    // The mouse onto the window's buttons, until it hides.
    cursorBefore_ = QCursor::pos();
    // The layout has to be worked out now, because the button's position is used just below and
    // may still be out of date on a first showing.
    if (layout())
        layout()->activate();
    QCursor::setPos(mapToGlobal(QPoint(90, OKBtn->y() + 38)));
    // Kept so that FormHide can restore the keypad's mode.
    keyContextBefore_ = OperatorKeypad.PanelEntryMode;
    OperatorKeypad.PanelEntryMode = 2;
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
    if (DbObj.PickedObjectRecord.kind == kObjTrack)
        mainWindowState.ChartRedrawRequest = true; // the track's picked point is marked on the chart
    // Each showing starts without edits. A flag left set would make hiding rewrite an object
    // nobody touched.
    notesModified_ = false;
    nameModified_ = false;
}

void TQueryDlg::FormActivate()
{
    // Past-track points have their own fill and never reach the code below, which works on a
    // database record.
    if (PastTrackPointIndex >= 0) {
        FillPastTrackPoint();
        return;
    }
    // While this is set, the signals raised by filling the fields do not count as edits. It must
    // be cleared again on the way out.
    filling_ = true;
    const UserObjectRecord& r = DbObj.PickedObjectRecord;
    const bool route = r.kind == kObjRoute;
    for (QWidget* w : {static_cast<QWidget*>(Text), static_cast<QWidget*>(ObjInfo)})
        w->setEnabled(true);
    pnRouteInfo->setVisible(route && !RouteInfoHidden);
    WpBtn->setVisible(route);
    // isVisibleTo tells whether the panel is shown within the dialog, whatever the state of the
    // dialog itself.
    WpBtn->setText(pnRouteInfo->isVisibleTo(this) ? QStringLiteral("WP info") : QStringLiteral("Route info"));
    Text->setText(FromCp1252(std::string_view(r.name, strnlen(r.name, sizeof r.name))));
    nameModified_ = false;
    pickedAt_ = cursorModes.SecondGeo;
    setWindowTitle(FromCp1252(ObjectInfoTitle(r, PickDetail())));
    ShowFillState();
    FillTime();
    FillWarning();
    ObjData->setPlainText(Crlf(ObjectDataBlock(r, PickDetail())));
    const int key = r.id + UserDrawing.UserPick.pickedPointIndex + PastTrackPointIndex;
    // Being activated again for the same key keeps notes that were typed but not yet stored. A new
    // key, or notes without edits, are read from the database.
    if (key != ShownKey || !notesModified_)
        FillNotes();
    // Has to follow FillNotes, which sets PictureFile.
    FileBtn->setText(PictureFile.empty() ? AddPictureText() : ShowPictureText());
    // Cleared only after the fills, so nothing they set off is taken for a change by the mariner.
    SettingsChanged = false;
    filling_ = false;
    ShownKey = key;
}

void TQueryDlg::ShowFillState()
{
    const UserObjectRecord& r = DbObj.PickedObjectRecord;
    ckFill->setVisible(Fillable(r));
    ckFill->setChecked(r.type < kFillOffset);
}

// A position line's time of day (and that of symbol 51) in the picker; a speed beside it.
void TQueryDlg::FillTime()
{
    const UserObjectRecord& r = DbObj.PickedObjectRecord;
    const QDateTime local = QDateTime::fromSecsSinceEpoch(r.time);
    // Takes off whole hours and minutes only. A stamp of 10:05:30 loses 36300 seconds and leaves
    // 00:00:30, so the seconds survive when StoreObject adds the picker's time again.
    DayStart = r.time - static_cast<std::uint32_t>(local.time().hour() * 3600 + local.time().minute() * 60);
    const bool positionLine = r.kind == kObjReceived8;
    dtTime->setVisible(positionLine);
    edSpd->setVisible(positionLine);
    udSpd->setVisible(positionLine);
    if (positionLine || (r.kind == kObjSymbol && r.count == 51))
        dtTime->setTime(QTime(local.time().hour(), local.time().minute()));
    // Refreshes the speed text even if the spin box keeps its value and so raises no signal.
    udSpdChangingEx(udSpd->value());
}

void TQueryDlg::udSpdChangingEx(int tenths)
{
    // The spin box counts tenths: 125 is shown as "12.5 kt."
    edSpd->setText(QString::number(tenths * 0.1, 'f', 1) + QStringLiteral(" kt."));
    if (!filling_)
        SettingsChanged = true;
}

void TQueryDlg::FillNotes()
{
    const UserObjectRecord& r = DbObj.PickedObjectRecord;
    const bool tags = RouteTagsShown();
    ObjectNoteParts parts = ParseObjectNote(DbObj.ReadObjectNotes(r.id, NotePart()), tags);
    // Without route tags the parts are empty, so this also clears what an earlier route left in
    // the fields.
    for (auto [edit, value] : {std::pair{edFR, &parts.from}, std::pair{edTO, &parts.to},
                               std::pair{edOW, &parts.owner}, std::pair{edTG, &parts.tag}})
        edit->setText(FromCp1252(*value));
    SwText = parts.sw;
    PictureFile = parts.picture;
    ObjInfo->setPlainText(Crlf(parts.text));
    notesModified_ = false;
    // A note that begins "<file>" links that picture.
    if (PictureFile.empty() && TakeBracketedPicture(parts)) {
        PictureFile = parts.picture;
        // StoreNote composes the note from the fields, so they must hold the new parts before it
        // is called. Once stored, the link has its own {IM} line and the bracket is not found
        // again.
        ObjInfo->setPlainText(Crlf(parts.text));
        notesModified_ = true;
        StoreNote();
    }
    // Checked at each fill. A file that cannot be reached at that moment counts as missing too,
    // and its link is taken out of the stored note, not just hidden.
    if (!PictureFile.empty() && !FileExists(PictureFile)) {
        PictureFile.clear();
        ShowMessageBox(this, QStringLiteral("Link to missing picture file removed."),
                       QStringLiteral("Removing invalid Picture link"), MB_OK | MB_ICONWARNING);
        notesModified_ = true;
        StoreNote();
    }
}

void TQueryDlg::FillPastTrackPoint()
{
    const int i = PastTrackPointIndex;
    const TSecondaryTrackPoint& p = SetupParameters.secondary_track[i];
    const TSecondaryTrackExtra& x = SetupParameters.secondary_track_extra[i];
    // The name and notes are locked because a past-track point has no record to keep them.
    // StoreInfo unlocks them.
    for (QWidget* w : {static_cast<QWidget*>(Text), static_cast<QWidget*>(ObjInfo)})
        w->setEnabled(false);
    Text->clear();
    // Only the notes field needs the guard, since clearing the name field does not raise
    // textEdited.
    filling_ = true;
    ObjInfo->clear();
    filling_ = false;
    pnRouteInfo->hide();
    WpBtn->hide();
    ckFill->hide();
    pnWarning->hide();
    // Byte 6 of the past-track window's options: its second track is shown.
    constexpr int kSecondTrackOption = 6;
    setWindowTitle(SetupParameters.ship_pos2_show && TrackDialogOption(kSecondTrackOption) != 0
                       ? QStringLiteral("Secondary Past Track")
                       : QStringLiteral("Past Track"));
    // The point is held in engine units, but ObjectPositionText expects file units.
    std::string data = " Point: " + std::to_string(i + 1) +
                       ObjectDateLine(static_cast<std::uint32_t>(p.time), "        ") +
                       ObjectPositionText(EngineToFileUnits(p.lat), EngineToFileUnits(p.lon)) + "\r\n";
    char line[96];
    std::snprintf(line, sizeof line, " Course:  %05.1f \xB0   Speed:  %.1f kn\r\n", p.course * 0.1,
                  p.speed * 0.1);
    data += line;
    if (x.depth > 0) {
        std::snprintf(line, sizeof line, " Depth:  %.1f m  ", x.depth * 0.1);
        data += line;
    }
    data += ObjectWeatherText(x.waterTemp, x.windSpeed, x.windDirection);
    ObjData->setPlainText(Crlf(data));
    notesModified_ = false;
    nameModified_ = false;
}

void TQueryDlg::FormHide()
{
    CallHook(ObjectPictureViewer.hide);
    // Storing comes before the route editor is refreshed below, as the editor would otherwise show
    // the old notes.
    StoreInfo();
    QCursor::setPos(cursorBefore_);
    if (QWidget* entry = FindToolWindow("PositionDlg"); entry && entry->isVisible())
        entry->setFocus();
    OperatorKeypad.PanelEntryMode = keyContextBefore_;
    // The route editor shows the waypoint's warning and notes as stored now.
    if (QWidget* editor = FindToolWindow("WpDlg"); editor && editor->isVisible())
        CallHook(RouteCommand.WaypointEditor.updateRoute, true);
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
    if (DbObj.PickedObjectRecord.kind == kObjTrack)
        mainWindowState.ChartRedrawRequest = true;
}

void TQueryDlg::StoreInfo()
{
    // Makes the next FormActivate read the notes again, which the picture and route info buttons
    // rely on.
    ShownKey = -1;
    if (PastTrackPointIndex >= 0) {
        // A past-track point has nothing to store.
        PastTrackPointIndex = -1;
        for (QWidget* w : {static_cast<QWidget*>(Text), static_cast<QWidget*>(ObjInfo)})
            w->setEnabled(true);
        return;
    }
    // Id 0 means no object is picked.
    if (DbObj.PickedObjectRecord.id == 0)
        return;
    // Taken before StoreNote, which clears notesModified_. Reading the flag later would lose the
    // fact that the record needs rewriting.
    const bool changed = SettingsChanged || notesModified_;
    if (SettingsChanged && DbObj.PickedObjectRecord.kind == kObjRoute)
        StoreWarning();
    // False when the notes were not edited, and also when the edit emptied them.
    const bool noteStored = notesModified_ && StoreNote();
    StoreObject(nameModified_ || changed, noteStored);
    // Cleared last, because StoreObject still needs to know whether the settings changed.
    SettingsChanged = false;
}

bool TQueryDlg::StoreNote()
{
    ObjectNoteParts parts;
    const bool tags = RouteTagsShown();
    if (tags) {
        parts.from = ToCp1252(edFR->text());
        parts.to = ToCp1252(edTO->text());
        parts.owner = ToCp1252(edOW->text());
        parts.tag = ToCp1252(edTG->text());
        parts.sw = SwText;
    }
    parts.picture = PictureFile;
    parts.text = ToCrlf(ObjInfo->toPlainText());
    const std::string composed = ComposeObjectNote(parts, tags);
    DbObj.SaveObjectNotes(DbObj.PickedObjectRecord.id, NotePart(), composed);
    // The route held in memory has its own copy of the notes, which must follow the stored ones.
    if (DbObj.PickedObjectRecord.kind == kObjRoute && CurrentRoute)
        CopyRouteNoteToMemory(*CurrentRoute, DbObj.PickedObjectRecord.id,
                              UserDrawing.UserPick.pickedPointIndex, parts, tags, composed);
    notesModified_ = false;
    // False means the note is empty, in which case SaveObjectNotes has removed it.
    return !composed.empty();
}

// The name and, for the object's own record, the fill state: the record is read and rewritten.
void TQueryDlg::StoreObject(bool modified, bool noteStored)
{
    if (!modified)
        return;
    UserObjectRecord r{};
    if (!DbObj.ReadObject(DbObj.PickedObjectRecord.kind, DbObj.PickedObjectRecord.id, &r))
        return;
    // A replicated or received route edited here goes (again) to the partner station.
    const bool replicatedRoute =
        r.kind == kObjRoute && (r.type == kReplicatedRouteType || r.type == kReceivedRouteType);
    // Three edits count: changed settings while replication is active, a note stored with text,
    // and a new name on a received route. The route then takes the replicated type, also if it was
    // received.
    if (replicatedRoute && ((SettingsChanged && ServiceMarkers.RouteReplicationActive) || noteStored ||
                            (nameModified_ && r.type == kReceivedRouteType))) {
        r.type = kReplicatedRouteType;
        DbObj.ReplicationCountdown = kEditedRouteReplicationTicks;
    }
    if (SettingsChanged && Fillable(r)) {
        // The type itself carries the fill state. Clearing the box turns a filled line of type 12
        // into 22 and a filled circle of type 3 into 23, and ticking it goes back.
        const int offset = r.kind == kObjLine ? kLineFillOffset : kFillOffset;
        if (ckFill->isChecked() && r.type > kFillOffset)
            r.type = static_cast<std::uint16_t>(r.type - offset);
        else if (!ckFill->isChecked() && r.type < kFillOffset)
            r.type = static_cast<std::uint16_t>(r.type + offset);
    }
    // Cut to leave room for the closing NUL. The field is zeroed before the copy, so nothing of a
    // longer old name remains behind the new one.
    const std::string name = ToCp1252(Text->text()).substr(0, sizeof r.name - 1);
    std::memset(r.name, 0, sizeof r.name);
    std::memcpy(r.name, name.data(), name.size());
    // "@n" makes a depth sounding of n metres.
    if (name.size() > 1 && name[0] == '@') {
        // The depth is kept in tenths of a metre: "@12" stores 120. The limit of 6553 gives 65530,
        // which still fits in 16 bits.
        r.length = static_cast<std::uint16_t>(std::clamp(std::atoi(name.c_str() + 1), 0, 6553) * 10);
        r.type = 6;
        r.count = 0;
    }
    if (r.kind < kObjSymbol) {
        r.length = 0;
        r.count = 0;
    }
    // With changed settings a position line takes the picker's time on its own day: 14:30 adds
    // 52200 seconds to DayStart. A track keeps its time stamp.
    if (SettingsChanged && r.kind >= kObjReceived8)
        r.time = DayStart +
                 static_cast<std::uint32_t>(dtTime->time().hour() * 3600 + dtTime->time().minute() * 60);
    else if (r.kind != kObjTrack)
        r.time = static_cast<std::uint32_t>(QDateTime::currentSecsSinceEpoch());
    // The picked record follows only a successful write, so the window does not show what the file
    // does not hold.
    if (UserIsam.ReWriteRecord(kObjectFile, &r) == kIsamOk)
        DbObj.PickedObjectRecord = r;
    nameModified_ = false;
    ChartRedrawPending = true;
}

void TQueryDlg::OKBtnClick()
{
    hide();
}

void TQueryDlg::QueryBtnClick()
{
    // Hiding first stores the edits and clears the way for the inspector.
    hide();
    ChartInspectorLink* inspector = ChartInspector();
    if (!g_map || !inspector)
        return;
    Variant records;
    if (PickChartObjects(g_map, cursorModes.SecondGeo, &ChartPick.LastChartPick, &records)) {
        inspector->Window()->setWindowTitle(FromCp1252(ChartPick.LastChartPick.caption));
        inspector->ShowObjects(&records, nullptr, false);
        inspector->Window()->show();
    }
    // Runs whether or not the pick found something, so the records are released on both paths.
    ReleasePickedRecords(&records);
}

void TQueryDlg::FileBtnClick()
{
    if (!PictureFile.empty()) {
        // Without a viewer, or when it cannot show the file, the link is removed from the note.
        if (ObjectPictureViewer.show && ObjectPictureViewer.show(FromCp1252(PictureFile)))
            return;
        ShowMessageBox(this, QStringLiteral("Missing or invalid picture file!"),
                       QStringLiteral("Removing invalid Picture link"), MB_OK | MB_ICONWARNING);
        RemovePictureLink();
        return;
    }
    TOpenDialog dialog;
    dialog.Title = AddPictureText();
    dialog.Filter = QStringLiteral("Image (*.png; *.jpg; *.jpeg; *.bmp; *.ico; *.emf; *.wmf)|*.png; *.jpg; "
                                   "*.jpeg; *.bmp; *.ico; *.emf; *.wmf");
    if (!dialog.Execute(this))
        return;
    PictureFile = ToCp1252(dialog.FileName);
    // The choice is stored at once, together with any other pending edits. FormActivate then reads
    // the note back and changes the button to "Show Picture".
    notesModified_ = true;
    StoreInfo();
    FormActivate();
}

void TQueryDlg::RemovePictureLink()
{
    PictureFile.clear();
    // StoreInfo writes the note only when this is set, so clearing PictureFile alone would leave
    // the link in the database.
    notesModified_ = true;
    StoreInfo();
    FormActivate();
}

void TQueryDlg::WpBtnClick()
{
    RouteInfoHidden = !RouteInfoHidden;
    if (DbObj.PickedObjectRecord.kind != kObjRoute)
        return;
    if (!RouteInfoHidden && cursorModes.chartQuery.PickedWaypointNumber >= 2) {
        // The route's own tags are kept with its first waypoint.
        StoreInfo();
        UserDrawing.UserPick.pickedPointIndex = 0;
        cursorModes.chartQuery.PickedWaypointNumber = 1;
        FormActivate();
        return;
    }
    // On the first waypoint the note already holds the tags, so only the panel is switched and
    // typed text stays in place.
    pnRouteInfo->setVisible(!RouteInfoHidden);
    WpBtn->setText(RouteInfoHidden ? QStringLiteral("Route info") : QStringLiteral("WP info"));
    (RouteInfoHidden ? static_cast<QWidget*>(ObjInfo) : static_cast<QWidget*>(edFR))->setFocus();
}
