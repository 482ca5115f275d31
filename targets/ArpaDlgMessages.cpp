// The target window's message page: the text messages of the shown target from the AIS information store,
// a new message written and sent to the AIS unit, and the acknowledgement of the AIS unit's alarm.
#include "targets/ArpaDlg.h"

#include "common/NamedControl.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/SentenceSource.h"
#include "sensors/SerialPortTable.h"
#include "settings/TranslatedMessage.h"
#include "state/SetupParameters.h"
#include "targets/AisMessage.h"
#include "targets/AisTextSentences.h"
#include "targets/TargetTable.h"
#include "userdb/AisInfoStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cctype>
#include <ctime>

namespace {

// FillMessageList reaches back 31 * 86400 = 2,678,400 seconds, which fits the unsigned 32-bit
// arithmetic it uses.
constexpr std::uint32_t kMessageDays = 31;
constexpr int kMessageReadBytes = 200;

// The one-second clock that keys received messages.
std::uint32_t Now()
{
    // The target clock wins once it is above zero; until then the system time stands in.
    return static_cast<std::uint32_t>(TargetTable.TargetClock.now > 0 ? TargetTable.TargetClock.now
                                                                      : std::time(nullptr));
}

// Messages of one second move to the next free second: the list reaches a minute ahead.
constexpr std::uint32_t kListAheadSeconds = 61;

// The MMSI a message header names: its first run of nine digits, 0 when none.
std::uint32_t HeaderMmsi(const std::string& header)
{
    // Whole runs of digits are measured, so ten digits in a row do not count as a nine-digit
    // number. In "12:30 123456789" the runs of two are passed over and 123456789 is returned.
    for (std::size_t i = 0; i + 9 <= header.size(); ++i) {
        std::size_t n = 0;
        while (i + n < header.size() && std::isdigit(static_cast<unsigned char>(header[i + n])))
            ++n;
        if (n == 9)
            return static_cast<std::uint32_t>(std::stoul(header.substr(i, 9)));
        // Lands on the character that ended the run, and the loop's own increment steps past it,
        // so a long run is never re-read from its middle.
        i += n;
    }
    return 0;
}

// Sentences for the AIS unit go to its serial port only: false when it has none.
bool WriteToAisUnit(const std::string& sentences)
{
    const int source = DispatcherHandlers.AisTransponderSource;
    // The port test comes first, so nothing is written when the source is not a serial port.
    return IsComSource(source) && WriteComPort(source, sentences);
}

} // namespace

void TArpaDlg::CreateMessagePage(QHBoxLayout* buttons)
{
    btnMess = Named<QPushButton>(this, "btnMess", "Message");
    btnMess->setCheckable(true);
    buttons->insertWidget(1, btnMess);
    // Qt emits clicked for the operator's press but not for setChecked, so OpenMessagePage and
    // ReleaseMessage can set the button without running this handler again.
    connect(btnMess, &QPushButton::clicked, this, [this](bool down) {
        if (down) {
            OpenMessagePage();
        } else {
            ShowKeyboard(false);
            InfoClick(false);
        }
    });

    pnMess = Named(new QWidget(pages), "pnMess");
    auto* column = new QVBoxLayout(pnMess);
    cmbMess = Named(new QComboBox(pnMess), "cmbMess");
    column->addWidget(cmbMess);
    memMess = Named(new QPlainTextEdit(pnMess), "memMess");
    memMess->setMinimumHeight(90);
    column->addWidget(memMess);
    auto* row = new QHBoxLayout;
    ckChannelA = Named<QCheckBox>(pnMess, "ckChannelA", "A");
    ckChannelB = Named<QCheckBox>(pnMess, "ckChannelB", "B");
    rbNormal = Named<QRadioButton>(pnMess, "rbNormal", "Normal");
    rbSafety = Named<QRadioButton>(pnMess, "rbSafety", "Safety");
    btnNew = Named<QPushButton>(pnMess, "btnNew", "New");
    btnSend = Named<QPushButton>(pnMess, "btnSend", "Send");
    btnConfirm = Named<QPushButton>(pnMess, "btnConfirm", "Ack.");
    for (QWidget* w : std::initializer_list<QWidget*>{ckChannelA, ckChannelB, rbNormal, rbSafety, btnNew,
                                                      btnSend, btnConfirm})
        row->addWidget(w);
    column->addLayout(row);
    pages->addWidget(pnMess);

    // While a message is being written, choosing another row must not overwrite the draft. The
    // index test covers the -1 of an empty list and a row that has no text yet.
    connect(cmbMess, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (writing_ || index < 0 || index >= static_cast<int>(messageTexts_.size()))
            return;
        memMess->setPlainText(QString::fromStdString(messageTexts_[static_cast<std::size_t>(index)]));
    });
    connect(memMess, &QPlainTextEdit::textChanged, this, [this] { MessageTyped(); });
    connect(btnNew, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(btnSend, &QPushButton::clicked, this, [this] { SendClick(); });
    connect(btnConfirm, &QPushButton::clicked, this, [this] { ConfirmClick(); });
}

// Common end of sending and acknowledging. The keyboard stays when the own voyage data are being
// edited, and the page area closes only if the message page is the one in front.
void TArpaDlg::ReleaseMessage()
{
    btnMess->setChecked(false);
    writing_ = false;
    if (!editingOwnData)
        ShowKeyboard(false);
    if (pages->currentWidget() == pnMess)
        SetPageOpen(false);
}

void TArpaDlg::OpenMessagePage()
{
    // The own AIS slot is the highest one accepted, and it stands for broadcasts and the
    // unfiltered list.
    if (TargetTable.ShownTarget < 0 || TargetTable.ShownTarget > kOwnAisSlot)
        return;
    const Arpa_typ& t = TargetTable[TargetTable.ShownTarget];
    btnMess->setChecked(true);
    pages->setCurrentWidget(pnMess);
    SetPageOpen(true);
    // A flag other than 'A' or 'B' leaves both boxes clear, which SendClick passes on as channel
    // 0.
    ckChannelA->setChecked(t.aisFlags == 'A');
    ckChannelB->setChecked(t.aisFlags == 'B');
    rbNormal->setChecked(true);
    btnSend->setEnabled(false);
    btnConfirm->setEnabled(false);
    // Every opening drops a pending alarm number, so ShowAlarm has to set its own after the page
    // is open.
    AisAlarmToAck = -1;
    writing_ = false;
    memMess->setReadOnly(true);
    FillMessageList();
}

// Newest first; for a target only the messages whose header names it.
void TArpaDlg::FillMessageList()
{
    const std::uint32_t now = Now();
    // Zero switches the filter off: for the own slot, and also for a target whose MMSI is still 0.
    const std::uint32_t mmsi =
        TargetTable.ShownTarget == kOwnAisSlot ? 0 : TargetTable[TargetTable.ShownTarget].mmsi;
    // Adding the first row would select it and emit a change before its text is stored, so the
    // list stays silent while it is rebuilt.
    const QSignalBlocker quiet(cmbMess);
    cmbMess->clear();
    messageTexts_.clear();
    memMess->clear();
    for (const AisInfoMessage& m :
         AisInfoMessages(now + kListAheadSeconds, now - kMessageDays * 86400, kMessageReadBytes)) {
        const std::string data(m.data.c_str()); // up to a terminator a sender may have left
        const std::size_t lineEnd = data.find('\n');
        const std::string header = data.substr(0, lineEnd);
        if (mmsi != 0 && HeaderMmsi(header) != mmsi)
            continue;
        cmbMess->addItem(QString::fromLatin1(header.c_str()));
        // Pushed together with its row, so a list index is also the index of its text. A record
        // without a line break is all header and gets an empty text.
        messageTexts_.push_back(lineEnd == std::string::npos ? std::string() : data.substr(lineEnd + 1));
    }
    if (cmbMess->count() > 0) {
        cmbMess->setCurrentIndex(0);
        // The list's signals are still blocked, so the first text is set here directly.
        memMess->setPlainText(QString::fromLatin1(messageTexts_.front().c_str()));
    }
}

void TArpaDlg::NewClick()
{
    if (TargetTable.ShownTarget < 0 || TargetTable.ShownTarget > kOwnAisSlot)
        return;
    // Set first, since MessageTyped ignores changes and the list handler replaces the text as long
    // as this is false.
    writing_ = true;
    {
        const QSignalBlocker quiet(memMess);
        memMess->clear();
    }
    memMess->setReadOnly(false);
    memMess->setFocus();
    ShowKeyboard(true, memMess);
    const QSignalBlocker quiet(cmbMess);
    cmbMess->insertItem(0, TargetTable.ShownTarget == kOwnAisSlot
                               ? QString::fromStdString(LanguageText("ArpaDlg", "t1", "Broadcast message"))
                               : QString::fromStdString(LanguageText("ArpaDlg", "t2", "Message to")) +
                                     QStringLiteral(" %1").arg(TargetTable[TargetTable.ShownTarget].mmsi));
    cmbMess->setCurrentIndex(0);
    // An empty text for the draft's row keeps the later rows lined up with their texts.
    messageTexts_.insert(messageTexts_.begin(), std::string());
}

// Typed text is kept to what a message may carry; typing enables "Send".
void TArpaDlg::MessageTyped()
{
    // Text set by the program also emits textChanged; only changes to an open draft go further.
    if (!writing_ || memMess->isReadOnly())
        return;
    const QString typed = memMess->toPlainText();
    const QString kept = QString::fromLatin1(AisTextOf(typed.toLatin1().toStdString()).c_str());
    if (kept != typed) {
        // Replacing the text would call this method again, and it puts the caret at the start,
        // hence the blocked signal and the move to the end.
        const QSignalBlocker quiet(memMess);
        memMess->setPlainText(kept);
        memMess->moveCursor(QTextCursor::End);
    }
    btnSend->setEnabled(!kept.isEmpty());
}

void TArpaDlg::SendClick()
{
    if (TargetTable.ShownTarget < 0 || TargetTable.ShownTarget > kOwnAisSlot || !writing_)
        return;
    AisTextMessage m;
    m.text = AisTextOf(memMess->toPlainText().toLatin1().toStdString());
    if (m.text.empty())
        return;
    m.safety = rbSafety->isChecked();
    // A counts 1 and B counts 2: both ticked give 3, none gives 0.
    m.channel = (ckChannelA->isChecked() ? 1 : 0) + (ckChannelB->isChecked() ? 2 : 0);
    m.sequence = MessageSequence;
    // The MMSI from the setup is used while the own AIS slot has none.
    m.ownMmsi = TargetTable[kOwnAisSlot].mmsi != 0 ? TargetTable[kOwnAisSlot].mmsi
                                                   : static_cast<std::uint32_t>(SetupParameters.mmsi);
    const bool broadcast = TargetTable.ShownTarget == kOwnAisSlot;
    const std::uint32_t destination = TargetTable[TargetTable.ShownTarget].mmsi;
    std::string sentences;
    for (const std::string& s : broadcast ? BroadcastSentences(m) : AddressedSentences(m, destination))
        sentences += s;
    // The number advances only after a successful write and wraps from 3 to 0.
    if (WriteToAisUnit(sentences))
        MessageSequence = (MessageSequence + 1) % 4;
    const std::uint32_t now = Now();
    char target[32];
    // Zero padding gives HeaderMmsi its nine digits: 1234567 is stored as 001234567, with spaces
    // keeping it apart from the time. A broadcast carries no number here.
    if (broadcast)
        std::snprintf(target, sizeof target, "  Broadcast   ");
    else
        std::snprintf(target, sizeof target, "  %09u  ", destination);
    // Header and text are joined by the line break at which FillMessageList splits them.
    AddAisInfoMessage(now, AisMessageTimeText(now) + target + (m.safety ? "Tx Safe" : "Tx") + "\n" + m.text);
    memMess->setReadOnly(true);
    btnSend->setEnabled(false);
    ReleaseMessage();
}

void TArpaDlg::ConfirmClick()
{
    // -1 means no alarm is waiting, and then nothing is sent.
    if (AisAlarmToAck >= 0)
        WriteToAisUnit(AlarmAcknowledgement(AisAlarmToAck));
    AisAlarmToAck = -1;
    aisDecoder.AisAlarm.shown = false;
    btnConfirm->setEnabled(false);
    ReleaseMessage();
    hide();
}

void TArpaDlg::ShowTextMessage(const std::string& header, const std::string& text)
{
    ShowTarget();
    OpenMessagePage();
    // Must follow OpenMessagePage, which selects "Normal".
    rbSafety->setChecked(true);
    const QSignalBlocker quiet(cmbMess);
    // If the refilled list already starts with this header, no second row is added.
    if (cmbMess->count() == 0 || cmbMess->itemText(0) != QString::fromLatin1(header.c_str())) {
        cmbMess->insertItem(0, QString::fromLatin1(header.c_str()));
        messageTexts_.insert(messageTexts_.begin(), text);
    }
    cmbMess->setCurrentIndex(0);
    memMess->setPlainText(QString::fromLatin1(text.c_str()));
}

void TArpaDlg::ShowAlarm(int alarm, const std::string& text)
{
    ShowTextMessage("ALARM -- ALARM -- ALARM -- ALARM", text);
    // Opening the page has just cleared the alarm number and disabled the button, so both are set
    // afterwards.
    AisAlarmToAck = alarm;
    btnConfirm->setEnabled(true);
}
