// The AIS register window.
#include "windows/voyage/AisDbDlg.h"

#include "platform/win/Cp1252.h"
#include "sensors/SensorDataAge.h"
#include "state/MainWindowLink.h"
#include "state/TickClock.h"
#include "voyage/AisRegister.h"
#include "windows/voyage/ReplayDlg.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include <cstring>

// Looks vessels up in the AIS register and hands the chosen one to the replay window. Typing in a
// field sets typed, and the next Seek then searches by that text; otherwise Seek steps on from the
// MMSI shown. Both ways end in ShowRecord, which refills the fields, works out lastHeard and
// leaves the MMSI in ReplayDlg. btnShowClick relies on both values, so a record has to be shown
// before the replay is started. selectedIndex decides which field is searched and in which order
// the register is stepped.
TAisDbDlg* AisDbDlg = nullptr;

namespace {

// ClickFocus keeps Tab from landing in a field, so the focus moves by mouse or by MoveField, and
// both of these also call SelectField.
QLineEdit* Edit(QWidget* parent, const char* name, bool upper)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFocusPolicy(Qt::ClickFocus);
    if (upper)
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            // setText puts the cursor at the end, so the position is kept and restored for typing
            // in the middle of the text. setText does not emit textEdited, so the handler does not
            // call itself.
            const int at = edit->cursorPosition();
            edit->setText(text.toUpper());
            edit->setCursorPosition(at);
        });
    return edit;
}

// A record field may be filled to its last byte without a terminating zero, so the length is
// limited to the size of the field: seven characters in a seven-byte field give all seven.
std::string FieldText(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

} // namespace

TAisDbDlg::TAisDbDlg(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AisDbDlg"));
    setWindowTitle(QStringLiteral("Ais data"));
    auto* grid = new QGridLayout(this);
    edName = Edit(this, "edName", true);
    edName->setToolTip(QStringLiteral("Target info text"));
    edMmsi = Edit(this, "edMmsi", false);
    edImo = Edit(this, "edImo", false);
    edCall = Edit(this, "edCall", true);
    // The spin box serves only as a pair of arrows; its number means nothing. With wrapping on, it
    // can be stepped in one direction without end.
    udSeek = new QSpinBox(this);
    udSeek->setObjectName(QStringLiteral("udSeek"));
    udSeek->setRange(-32000, 32000);
    udSeek->setWrapping(true);
    udSeek->setFixedWidth(20);
    udSeek->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    btnShow = new QPushButton(this);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    btnShow->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(edName, 0, 0);
    grid->addWidget(edMmsi, 0, 1);
    grid->addWidget(edImo, 0, 2);
    grid->addWidget(edCall, 0, 3);
    grid->addWidget(udSeek, 0, 4);
    grid->addWidget(btnShow, 0, 5);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(5, 3);
    btnShow->setMinimumWidth(220);

    const int indexes[] = {kAisByName, kAisByMmsi, kAisByImo, kAisByCallSign};
    int i = 0;
    for (QLineEdit* e : {edName, edMmsi, edImo, edCall}) {
        e->installEventFilter(this);
        const int index = indexes[i++];
        connect(e, &QLineEdit::textEdited, this, [this] { typed = true; });
        // eventFilter reads this property to learn which register index a clicked field stands
        // for.
        e->setProperty("aisIndex", index);
    }
    int last = 0;
    connect(udSeek, &QSpinBox::valueChanged, this, [this, last](int value) mutable {
        // A step past the end of the range jumps to the other end and would look like the opposite
        // direction. From 32000 up to -32000 the value falls, but the jump across 16000 marks it
        // as wrapped and up stays true.
        const bool wrapped = (last > 16000 && value < -16000) || (last < -16000 && value > 16000);
        const bool up = wrapped ? value < last : value > last;
        last = value;
        Seek(up);
    });
    connect(btnShow, &QPushButton::clicked, this, [this] { btnShowClick(); });
    Highlight();
    AisDbDlg = this;
}

TAisDbDlg::~TAisDbDlg()
{
    if (AisDbDlg == this)
        AisDbDlg = nullptr;
}

// Any index other than the three named here gives the name field.
QLineEdit* TAisDbDlg::EditOf(int index) const
{
    switch (index) {
    case kAisByMmsi:
        return edMmsi;
    case kAisByImo:
        return edImo;
    case kAisByCallSign:
        return edCall;
    default:
        return edName;
    }
}

// All four fields are coloured from the window's own palette, so the field selected before gets
// its normal colours back in the same pass.
void TAisDbDlg::Highlight()
{
    for (QLineEdit* e : {edName, edMmsi, edImo, edCall}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base,
                   palette().color(e == EditOf(selectedIndex) ? QPalette::Highlight : QPalette::Base));
        p.setColor(QPalette::Text,
                   palette().color(e == EditOf(selectedIndex) ? QPalette::HighlightedText : QPalette::Text));
        e->setPalette(p);
    }
}

void TAisDbDlg::SelectField(int index)
{
    selectedIndex = index;
    Highlight();
}

void TAisDbDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (auto* main = MainWindow())
        move(x(), main->Window()->geometry().bottom() - height());
    // An empty MMSI field makes Enter search instead of starting a replay, and makes btnShowClick
    // return at once. The record found last is kept.
    for (QLineEdit* e : {edName, edMmsi, edImo, edCall})
        e->clear();
    btnShow->setText(QString());
    SelectField(kAisByName);
    edName->setFocus();
}

void TAisDbDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (auto* main = MainWindow(); main && main->Control(MainControl::btnAisDb).top)
        main->Control(MainControl::btnAisDb).top->setChecked(false);
}

// The fields get their events before the window does, so the keys for stepping and moving are
// taken here; otherwise Left and Right would only move the text cursor. A mouse press selects the
// field and is passed on, so that the field still takes the focus.
bool TAisDbDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->property("aisIndex").isValid())
        SelectField(watched->property("aisIndex").toInt());
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (auto* main = MainWindow(); main && main->ExternalVideo()) {
            keyPressEvent(key);
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Left:
        case Qt::Key_Right:
            keyPressEvent(key);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TAisDbDlg::keyPressEvent(QKeyEvent* event)
{
    NoteOperatorActivity(0);
    // A key while the monitor shows an outside video only brings the chart back.
    if (auto* main = MainWindow(); main && main->ExternalVideo()) {
        main->RestoreMonitorInput();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        // Stepping the spin box changes its value, and the handler connected to that calls Seek;
        // the arrow keys and the mouse thus share one path.
        udSeek->stepUp();
        break;
    case Qt::Key_Down:
        udSeek->stepDown();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no MMSI shown there is no vessel to replay yet, so Enter searches first; a second
        // Enter then starts the replay.
        if (edMmsi->text().isEmpty())
            Seek(true);
        else
            btnShowClick();
        break;
    case Qt::Key_Left:
        MoveField(-1);
        break;
    case Qt::Key_Right:
        MoveField(+1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// SelectField follows each change of focus, so that the search index stays with the field that has
// the cursor.
void TAisDbDlg::MoveField(int step)
{
    QLineEdit* const order[] = {edName, edMmsi, edImo, edCall};
    const int indexes[] = {kAisByName, kAisByMmsi, kAisByImo, kAisByCallSign};
    int focused = -1;
    for (int i = 0; i < 4; ++i)
        if (order[i]->hasFocus())
            focused = i;
    int next = 0;
    // Without a focused field, Right goes to the name and Left does nothing.
    if (focused < 0) {
        if (step < 0)
            return;
    } else {
        // Adding 4 keeps the sum from going negative: Left from the name gives (0 - 1 + 4) % 4 =
        // 3, the call sign.
        next = (focused + step + 4) % 4;
    }
    order[next]->setFocus();
    SelectField(indexes[next]);
}

// The result goes into a copy, and record is replaced only when something was found. After a
// search without a match, ShowRecord therefore puts the previous record back over the typed text.
void TAisDbDlg::Seek(bool up)
{
    AisVesselRecord found = record;
    if (typed) {
        const std::string text = ToCp1252(EditOf(selectedIndex)->text());
        if (SeekAisRegister(AisKeyOfText(selectedIndex, text.c_str()), up, &found))
            record = found;
    } else {
        // An empty or unreadable MMSI converts to 0, and the step then starts from there.
        const std::int32_t mmsi = static_cast<std::int32_t>(edMmsi->text().toLongLong());
        StepAisRegister(mmsi, selectedIndex, up, &found);
        if (found.marker != 0)
            record = found;
    }
    ShowRecord();
    // ShowRecord fills the fields with setText, which does not set typed, so the next Seek steps
    // unless the operator types again.
    typed = false;
}

void TAisDbDlg::ShowRecord()
{
    const AisVesselRecord r = record;
    edName->setText(FromCp1252(FieldText(r.name, sizeof r.name)));
    edMmsi->setText(QString::number(r.mmsi));
    // The IMO number is padded with zeros to nine digits: 1234567 is shown as 001234567.
    edImo->setText(QStringLiteral("%1").arg(r.imo, 9, 10, QLatin1Char('0')));
    edCall->setText(FromCp1252(FieldText(r.callSign, sizeof r.callSign)));
    if (ReplayDlg)
        ReplayDlg->ReplayVesselToCentre = r.mmsi;
    const std::int64_t ago =
        static_cast<std::int64_t>(tickClock.TickTime) - static_cast<std::int64_t>(r.lastUpdate);
    lastHeard = QDateTime::currentDateTime().addSecs(-ago);
    // A stored lastUpdate counts seconds since the epoch and replaces the time reckoned from the
    // tick clock.
    if (r.lastUpdate != 0)
        lastHeard = QDateTime::fromSecsSinceEpoch(r.lastUpdate);
    btnShow->setText(QLocale().toString(lastHeard, QStringLiteral("dddd, d MMMM yyyy  HH:mm")));
}

void TAisDbDlg::btnShowClick()
{
    MainWindowLink* main = MainWindow();
    if (edMmsi->text().isEmpty() || !main || !ReplayDlg)
        return;
    // The vessel is saved before the replay command runs and set again after it, so the chosen one
    // holds whatever the command does to it.
    const std::int64_t vessel = ReplayDlg->ReplayVesselToCentre;
    QAbstractButton* replay = main->Control(MainControl::btnReplay).top;
    replay->setChecked(true);
    main->Run(MainCommand::btnReplayClick, replay);
    ReplayDlg->ReplayVesselToCentre = vessel;
    // Date and time must be set before btnStartClick, which reads them from these controls.
    // Seconds are dropped, as a replay opens at a whole minute.
    ReplayDlg->dtDate->setDate(lastHeard.date());
    ReplayDlg->dtTime->setTime(QTime(lastHeard.time().hour(), lastHeard.time().minute()));
    ReplayDlg->btnStartClick();
    hide();
}
