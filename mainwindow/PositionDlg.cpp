// The position entry window.
#include "mainwindow/PositionDlg.h"

#include "common/GeoTexts.h"
#include "sensors/OperatorKeypad.h"
#include "state/ChartViews.h"
#include "chartengine/MapView.h"
#include "overlays/AutoMode.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "mainwindow/KeyCommands.h"
#include "mainwindow/NamedWidgets.h"
#include "mainwindow/PositionEntryText.h"
#include "common/ScaleControls.h"
#include "state/MainWindowLink.h"
#include "state/ToolWindowLookup.h"
#include "platform/geodesy/cmgbase.h"
#include "state/RouteRecords.h"
#include "sensors/OperatorKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

// Turns a latitude and longitude typed by keyboard or on-screen keypad into a chart centre and
// then, while a symbol, line or route point is being entered, into a chart click. One OK button
// drives the sequence: EntryStep decides what its next press does, and an edit of either field
// sets it back to 1. Key presses, real or from the keypad, pass through the event filter, which
// takes the closing and hemisphere keys before the field sees them. Showing and hiding the window
// also switch the operator keypad's entry mode and have the main window arrange its tool windows.
TPositionDlg* PositionDlg = nullptr;

namespace {

constexpr int kWidth = 300;

// A caption another window shows, so that the OK button follows the language files; its design text while
// that window is not there.
QString BorrowedCaption(const char* window, const char* control, const char* fallback)
{
    if (QWidget* w = FindToolWindow(window))
        if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(control)))
            return b->text();
    // Also reached when the window exists but holds no button of that name.
    return QString::fromLatin1(fallback);
}

int CurrentRouteMode()
{
    // No current route counts as an empty one, so callers compare modes without a null check.
    return CurrentRoute ? CurrentRoute->mode : kRouteEmpty;
}

// A symbol, line or route point entry is under way: the next OK enters the typed position.
bool EntryUnderWay()
{
    // Drawing modes qualify by themselves, whereas the edit modes also need something picked: a
    // found symbol, or a DraggedWaypoint of 0 or more, where 0 is a valid index.
    return cursorModes.SymbolDrawMode || (cursorModes.SymbolEditMode && cursorModes.ObjectFound) ||
           (cursorModes.ChartTools.lineBarVisible && cursorModes.EditModeActive &&
            cursorModes.LineChoice.type >= 2) ||
           CurrentRouteMode() == kRouteDrawn || cursorModes.LineEditMode == 2 ||
           ((CurrentRouteMode() == kRouteEdited || cursorModes.LineEditMode == 3) &&
            cursorModes.DraggedWaypoint >= 0);
}

} // namespace

// The keypad is created after the fields because it takes edLat as its first target, and SetMasks
// comes after both fields and SecBtn because it writes to all three.
TPositionDlg::TPositionDlg(QWidget* owner)
    : ShowHideSteps(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                               Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PositionDlg"));
    PositionDlg = this;
    setWindowTitle(QStringLiteral("Enter position"));
    setModal(false);
    QFont big = font();
    big.setPixelSize(16);
    big.setBold(true);
    for (QLineEdit** field : {&edLat, &edLon}) {
        *field = new QLineEdit(this);
        (*field)->setFont(big);
        (*field)->setMaxLength(13);
        (*field)->installEventFilter(this);
        // textEdited reports only the user's edits, not setText, so filling the fields from code
        // does not arm the OK button.
        connect(*field, &QLineEdit::textEdited, this, [this] { edLatChange(); });
    }
    edLat->setObjectName(QStringLiteral("edLat"));
    edLon->setObjectName(QStringLiteral("edLon"));
    edLat->setGeometry(4, 4, 142, 28);
    edLon->setGeometry(152, 4, 144, 28);
    OKBtn = new QPushButton(QString(), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    OKBtn->setGeometry(4, 40, 142, 30);
    SecBtn = new QPushButton(FormatButtonCaption(false), this);
    SecBtn->setObjectName(QStringLiteral("SecBtn"));
    SecBtn->setAutoDefault(false);
    SecBtn->setFocusPolicy(Qt::NoFocus);
    SecBtn->setGeometry(152, 40, 90, 30);
    // A down arrow while the keypad is hidden, an up arrow while it shows.
    btnKbd = new QPushButton(QString(QChar(0x25BC)), this);
    btnKbd->setObjectName(QStringLiteral("btnKbd"));
    btnKbd->setAutoDefault(false);
    btnKbd->setFocusPolicy(Qt::NoFocus);
    btnKbd->setGeometry(248, 40, 48, 30);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(SecBtn, &QPushButton::clicked, this, [this] { SecBtnClick(); });
    connect(btnKbd, &QPushButton::clicked, this, [this] { btnKbdClick(); });
    CreateKeypad();
    SetMasks();
    setFixedSize(kWidth, kCollapsedHeight);
}

TPositionDlg::~TPositionDlg()
{
    // A later dialog may have taken over the global pointer, which then must not be cleared.
    if (PositionDlg == this)
        PositionDlg = nullptr;
}

void TPositionDlg::CreateKeypad()
{
    iKeyBoard1 = new QWidget(this);
    iKeyBoard1->setObjectName(QStringLiteral("iKeyBoard1"));
    // The keypad lies wholly below the collapsed height, so resizing the window is enough to hide
    // or reveal it: it starts at 92 and is 300 - 92 - 4 = 204 high.
    iKeyBoard1->setGeometry(4, kCollapsedHeight, kWidth - 8, kKeypadHeight - kCollapsedHeight - 4);
    auto* grid = new QGridLayout(iKeyBoard1);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    const struct {
        const char* caption;
        int key;
        const char* text;
        int row, column, rows, columns;
    } keys[] = {
        {"Tab", Qt::Key_Tab, "\t", 0, 0, 1, 1},        {"NSEW", Qt::Key_Up, "", 0, 1, 1, 1},
        {"Left", Qt::Key_Left, "", 0, 2, 1, 1},        {"Right", Qt::Key_Right, "", 0, 3, 1, 1},
        {"7", Qt::Key_7, "7", 1, 0, 1, 1},             {"8", Qt::Key_8, "8", 1, 1, 1, 1},
        {"9", Qt::Key_9, "9", 1, 2, 1, 1},             {"Bksp", Qt::Key_Backspace, "", 1, 3, 2, 1},
        {"4", Qt::Key_4, "4", 2, 0, 1, 1},             {"5", Qt::Key_5, "5", 2, 1, 1, 1},
        {"6", Qt::Key_6, "6", 2, 2, 1, 1},             {"1", Qt::Key_1, "1", 3, 0, 1, 1},
        {"2", Qt::Key_2, "2", 3, 1, 1, 1},             {"3", Qt::Key_3, "3", 3, 2, 1, 1},
        {"Enter", Qt::Key_Return, "\r", 3, 3, 2, 1},   {"0", Qt::Key_0, "0", 4, 0, 1, 2},
        {".", Qt::Key_Period, ".", 4, 2, 1, 1},
    };
    for (const auto& k : keys) {
        auto* b = new QPushButton(QString::fromLatin1(k.caption), iKeyBoard1);
        b->setObjectName(QStringLiteral("key") + QString::fromLatin1(k.caption));
        // Without a focus policy a click leaves the focus in the field being typed into.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(b, k.row, k.column, k.rows, k.columns);
        const int key = k.key;
        const QString text = QString::fromLatin1(k.text);
        connect(b, &QPushButton::clicked, this, [this, key, text] { SendKey(key, text); });
    }
    keypadTarget_ = edLat;
}

// The keypad types into the field that last had the focus, as the keyboard would.
void TPositionDlg::SendKey(int qtKey, const QString& text)
{
    // OKBtn can hold the focus, and then the last focused field receives the key.
    QWidget* focused = focusWidget();
    QLineEdit* field = focused == edLat || focused == edLon ? static_cast<QLineEdit*>(focused)
                       : keypadTarget_                      ? keypadTarget_
                                                            : edLat;
    field->setFocus();
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    // The sent event runs through eventFilter like a real key, which is how NSEW, sent as Key_Up,
    // flips the hemisphere. Enter is not used up by the field and reaches the dialog, where it
    // clicks the default button, OKBtn.
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

void TPositionDlg::SetMasks()
{
    // The latitude mask becomes " 99°99.999' >A;_" with decimal minutes and " 99°99'99" >A;_" with
    // seconds. Masks must be set before the field texts, which are laid out for the same mode.
    edLat->setInputMask(InputMaskOf(PositionEditMask(false, SecondsMode)));
    edLon->setInputMask(InputMaskOf(PositionEditMask(true, SecondsMode)));
    SecBtn->setText(FormatButtonCaption(SecondsMode));
}

// Starts a fresh entry from the chart's current centre. SecBtnClick calls it as well, so it has to
// work while the window is already open.
void TPositionDlg::FormShow()
{
    EntryStep = 0;
    OKBtn->setText(QString());
    OperatorKeypad.PanelEntryMode = 1;
    if (MainWindowLink* main = MainWindow())
        main->ArrangeToolWindows();
    GeoPoint centre;
    if (g_map) {
        double scale = 0.0, rotation = 0.0;
        g_map->GetState(&scale, &centre.lon, &centre.lat, &rotation, nullptr);
    }
    edLat->setText(PositionFieldText(TenThousandthMinutes(centre.lat), false, SecondsMode));
    edLon->setText(PositionFieldText(TenThousandthMinutes(centre.lon), true, SecondsMode));
    edLat->setFocus();
    // Index 0 of the latitude is a fixed blank, so typing starts at index 1, the first degree
    // digit.
    edLat->setCursorPosition(1);
    ChartRedrawPending = true; // the chart shows the chosen position's cross while the window is open
}

void TPositionDlg::FormHide()
{
    MainWindowLink* main = MainWindow();
    if (main) {
        const MainControlPair position = main->Control(MainControl::btnPosition);
        // Each button may be absent, hence the null test. setChecked emits no clicked signal.
        for (QAbstractButton* b : {position.top, position.side, main->Control(MainControl::btnPositionX).top})
            if (b)
                b->setChecked(false);
    }
    OperatorKeypad.PanelEntryMode = 0;
    if (main)
        main->ArrangeToolWindows();
    ChartRedrawPending = true;
}

void TPositionDlg::SecBtnClick()
{
    // The new masks come first, then FormShow refills the fields in the new format. That replaces
    // typed text with the chart centre and returns EntryStep to 0.
    SecondsMode = !SecondsMode;
    SetMasks();
    FormShow();
}

void TPositionDlg::btnKbdClick()
{
    // The window's height is itself the record of whether the keypad shows, so only the two fixed
    // heights may be used.
    const bool show = height() == kCollapsedHeight;
    setFixedSize(kWidth, show ? kKeypadHeight : kCollapsedHeight);
    btnKbd->setText(QString(QChar(show ? 0x25B2 : 0x25BC)));
}

void TPositionDlg::edLatChange()
{
    // Every edit leads back to step 1, also from steps 2 and 3, so a changed position is centred
    // and range-checked before it can be entered. At step 1 the caption is already right.
    if (EntryStep == 1)
        return;
    EntryStep = 1;
    OKBtn->setText(BorrowedCaption("SarDlg", "rgStart1", "Chart centre"));
}

// The steps run 1, 2, 3 over successive presses, then 0, where a press does nothing until a field
// is edited. With no entry under way the step stays at 1, and a further press centres the chart
// again.
void TPositionDlg::OKBtnClick()
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    QWidget& window = *main->Window();
    switch (EntryStep) {
    case 3:
        // The bars are tested independently, so each one showing gets its own OK.
        if (NamedShown(&window, "SymbBar"))
            PressNamedCommand(window, "btnSyOk", nullptr);
        if (NamedShown(&window, "LineBar"))
            PressNamedCommand(window, "btnLiOk", nullptr);
        if (NamedShown(&window, "RouteBar") && CurrentRouteMode() > 1)
            main->Run(MainCommand::RtOkExecute);
        EntryStep = 0;
        OKBtn->setText(QString());
        break;
    case 2: {
        TPoint at;
        GeoPoint typed = chartCursor.WeatherGraphGeo;
        // The pixel is worked out at this press rather than kept from step 1, so it fits the chart
        // as it stands now. The conversion gets a copy, leaving the stored position untouched.
        if (g_map)
            g_map->GeoToPoint(&typed, &at);
        cursorModes.CentrePointerPending = true;
        CursorGeo = chartCursor.WeatherGraphGeo;
        chartCursor.CursorPoint = at;
        main->CursorAction(nullptr, 0, Qt::NoModifier, at.x, at.y);
        EntryStep = 3;
        OKBtn->setText(BorrowedCaption("TideWin", "m_btnClose", "Close"));
        break;
    }
    case 1: {
        // displayText keeps the mask's blanks, so every part stays at the index the parser reads,
        // whereas text would drop them. Latitude 90°30.000' N gives 90.5 and is refused below; the
        // step remains 1 for the next try.
        const double lat = PositionFieldDegrees(edLat->displayText(), false, SecondsMode);
        const double lon = PositionFieldDegrees(edLon->displayText(), true, SecondsMode);
        // A position off the globe is not one: the field keeps the focus for the correction.
        if (!PositionFieldInRange(lat, false) || !PositionFieldInRange(lon, true)) {
            (PositionFieldInRange(lat, false) ? edLon : edLat)->setFocus();
            break;
        }
        if (const QAbstractButton* autoButton = main->Control(MainControl::AutoBtn).top;
            autoButton && autoButton->isChecked())
            SetAutoMode(false);
        // Step 2 reads the position back from here, not from the fields.
        chartCursor.WeatherGraphGeo =
            GeoPoint{static_cast<std::int32_t>(deg2nrm(lon)), static_cast<std::int32_t>(deg2nrm(lat))};
        if (g_map && g_map->SetCentre(&chartCursor.WeatherGraphGeo))
            ChartRedrawAge = 0;
        cursorModes.CentrePointerPending = true;
        if (EntryUnderWay()) {
            EntryStep = 2;
            OKBtn->setText(BorrowedCaption("ArpaDlg", "Save", "Save"));
        }
        break;
    }
    default:
        break;
    }
}

void TPositionDlg::ToggleHemisphere(QLineEdit* field)
{
    const bool longitude = field == edLon;
    // The letter stands at index 11 with seconds and 12 with decimal minutes, the same for both
    // fields.
    const int at = HemispherePosition(longitude, SecondsMode);
    QString text = field->displayText();
    if (at >= text.size())
        return;
    const QChar letter = text[at];
    // Anything other than E or N, an unfilled place included, turns into E or N.
    const QChar next = longitude ? QLatin1Char(letter == QLatin1Char('E') ? 'W' : 'E')
                                 : QLatin1Char(letter == QLatin1Char('N') ? 'S' : 'N');
    text[at] = next;
    field->setText(text);
    field->setCursorPosition(at);
    // setText does not emit textEdited, so the change has to be reported by hand.
    edLatChange();
}

bool TPositionDlg::FormKeyDown(QLineEdit* field, int key)
{
    if (NoteOperatorKey())
        return true;
    // Taking Escape here keeps it from QDialog, which would reject the dialog without running the
    // main window's command.
    if (key == Qt::Key_Escape || key == Qt::Key_Insert) {
        if (MainWindowLink* main = MainWindow())
            main->Run(MainCommand::btnPositionClick);
        return true;
    }
    if (key == Qt::Key_Up && field) {
        ToggleHemisphere(field);
        return true;
    }
    return false;
}

bool TPositionDlg::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    // The focus event is only noted and still goes on to the field.
    if (field && event->type() == QEvent::FocusIn)
        keypadTarget_ = field; // the keypad types where the operator is
    // True swallows the key; false lets the field handle it as usual.
    if (field && event->type() == QEvent::KeyPress)
        return FormKeyDown(field, static_cast<QKeyEvent*>(event)->key());
    return QDialog::eventFilter(watched, event);
}
