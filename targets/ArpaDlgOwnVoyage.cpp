// The target window's own-voyage page: persons on board, type and hazardous cargo, navigational status,
// destination with the ten last ones, ETA and draught of the own ship, sent to the AIS unit as voyage data.
#include "targets/ArpaDlg.h"

#include "common/NamedControl.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/LanTextInput.h"
#include "sensors/SentenceSource.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"
#include "targets/AisTextSentences.h"
#include "targets/TargetDataText.h"
#include "targets/TargetTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxPersons = 8191;
constexpr double kMaxDraught = 25.5;
constexpr int kDestinationChars = 20;

// The position of an entry is the cargo digit itself: entries 1 to 5 stand for digits 1 to 5,
// while both "---" entries, 0 and 6, add nothing to the type code in SetClick. The order must
// therefore stay.
const char* const kCargoEntries[] = {"---",
                                     "Hazard or pollutant cat. X",
                                     "Hazard or pollutant cat. Y",
                                     "Hazard or pollutant cat. Z",
                                     "Hazard or pollutant cat. OS",
                                     "None",
                                     "---"};

// The type entry of a ship type (the last entry, "---", when it has none).
int TypeIndexOf(int shipType, const std::vector<ShipTypeListEntry>& entries)
{
    // Types with a cargo digit are listed under their round code: where HasCargoDigit accepts 72,
    // it is looked up as 70, and the 2 is left to the cargo box.
    const int code = HasCargoDigit(shipType) ? shipType / 10 * 10 : shipType;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].code == code)
            return static_cast<int>(i);
    // One past the listed types, which is where CreateOwnPage appends "---" to cmbType; that entry
    // has to stay last.
    return static_cast<int>(entries.size());
}

} // namespace

void TArpaDlg::CreateOwnPage(QHBoxLayout* buttons)
{
    btnOwn = Named<QPushButton>(this, "btnOwn", "Change");
    btnOwn->hide();
    buttons->insertWidget(2, btnOwn);
    connect(btnOwn, &QPushButton::clicked, this, [this] { OpenOwnPage(); });

    pnOwn = Named(new QWidget(pages), "pnOwn");
    auto* grid = new QGridLayout(pnOwn);
    edPersons = Named(new QLineEdit(pnOwn), "edPersons");
    edPersons->setMaxLength(5);
    cmbType = Named(new QComboBox(pnOwn), "cmbType");
    for (const ShipTypeListEntry& e : ShipTypeEntries())
        cmbType->addItem(e.text);
    cmbType->addItem(QStringLiteral("---"));
    cmbCargo = Named(new QComboBox(pnOwn), "cmbCargo");
    for (const char* c : kCargoEntries)
        cmbCargo->addItem(QString::fromLatin1(c));
    cmbStatus = Named(new QComboBox(pnOwn), "cmbStatus");
    // Entry number and status code are the same from 0 to 9, so the status is set and read by
    // index alone.
    for (int i = 0; i <= 9; ++i)
        cmbStatus->addItem(NavStatusText(i, ""));
    cmbDestination = Named(new QComboBox(pnOwn), "cmbDestination");
    cmbDestination->setEditable(true);
    cmbDestination->lineEdit()->setMaxLength(kDestinationChars);
    edEta = Named(new QLineEdit(pnOwn), "edEta");
    edEta->setInputMask(QStringLiteral("00/00  00:00"));
    edDraught = Named(new QLineEdit(pnOwn), "edDraught");
    edDraught->setMaxLength(5);
    const struct {
        const char *name, *caption;
        QWidget* field;
    } rows[] = {
        {"txPersons", "Persons:", edPersons},          {"txOwnType", "Type:", cmbType},
        {"txOwnCargo", "Hzd.cargo:", cmbCargo},        {"txOwnStatus", "Status:", cmbStatus},
        {"txOwnDest", "Destination:", cmbDestination}, {"txOwnEta", "ETA:", edEta},
        {"txDraught", "Draught:", edDraught},
    };
    // Counts on past the seven fields, so both buttons land in the row below the last one.
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(Named<QLabel>(pnOwn, r.name, r.caption), row, 0);
        grid->addWidget(r.field, row++, 1);
    }
    btnSet = Named<QPushButton>(pnOwn, "btnSet", "Set");
    btnCancel = Named<QPushButton>(pnOwn, "btnCancel", "Cancel");
    grid->addWidget(btnSet, row, 0);
    grid->addWidget(btnCancel, row, 1);
    pages->addWidget(pnOwn);

    // textEdited and activated answer to the user alone, so values set by code, such as the
    // persons limit in OwnChanged, do not call the handler again.
    connect(edPersons, &QLineEdit::textEdited, this, [this] { OwnChanged(edPersons); });
    connect(edDraught, &QLineEdit::textEdited, this, [this] { OwnChanged(edDraught); });
    // The draught is kept within its limit once it is entered.
    connect(edDraught, &QLineEdit::editingFinished, this, [this] {
        bool number = false;
        const double draught =
            edDraught->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
        if (number && draught > kMaxDraught)
            edDraught->setText(QStringLiteral("25.5"));
    });
    connect(edEta, &QLineEdit::textEdited, this, [this] { OwnChanged(edEta); });
    // Unlike textEdited, this signal also fires when code changes the text, so OpenOwnPage has to
    // block it while it fills the box.
    connect(cmbDestination, &QComboBox::editTextChanged, this, [this] { OwnChanged(cmbDestination); });
    connect(cmbStatus, &QComboBox::activated, this, [this] { OwnChanged(cmbStatus); });
    connect(cmbCargo, &QComboBox::activated, this, [this] { OwnChanged(cmbCargo); });
    connect(cmbType, &QComboBox::activated, this, [this] {
        // The digit chosen for the former type must not be added to the new one.
        cmbCargo->setCurrentIndex(0);
        OwnChanged(cmbType);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CloseOwnPage(); });
    connect(btnSet, &QPushButton::clicked, this, [this] { SetClick(); });
}

// Loads the fields from the own ship's target slot, except the persons and the former
// destinations, which come from the settings. Loaded values do not count as changes, so the page
// starts without attention colours and with "Set" disabled.
void TArpaDlg::OpenOwnPage()
{
    const Arpa_typ& own = TargetTable[kOwnAisSlot];
    const TSetupParameters& s = SetupParameters;
    editingOwnData = true;
    // Held until the method returns. Without q5, clearing and refilling the destination box would
    // report edits that nobody made.
    const QSignalBlocker q1(edPersons), q2(cmbType), q3(cmbCargo), q4(cmbStatus), q5(cmbDestination),
        q6(edEta), q7(edDraught);
    edPersons->setText(QString::number(std::clamp(s.ais_persons, 0, kMaxPersons)));
    const std::vector<ShipTypeListEntry> types = ShipTypeEntries();
    cmbType->setCurrentIndex(TypeIndexOf(own.staticData.shipType, types));
    // The last digit of the type: 72 gives entry 2. Digits that have no entry of their own, 0 and
    // 6 to 9, show as "---".
    const int cargo = HasCargoDigit(own.staticData.shipType) ? own.staticData.shipType % 10 : 0;
    cmbCargo->setCurrentIndex(cargo >= 1 && cargo <= 5 ? cargo : 0);
    cmbStatus->setCurrentIndex(own.navStatus >= 0 && own.navStatus <= 8 ? own.navStatus : 9);
    cmbDestination->clear();
    for (const auto& d : s.vsd_destinations)
        if (d[0] != '\0')
            cmbDestination->addItem(QString::fromLatin1(d, static_cast<qsizetype>(strnlen(d, sizeof d))));
    // Set after the list is filled, because the first item added to an empty box becomes current
    // and puts its own text in the edit line. The length limit also covers a field filled to its
    // end without a closing zero.
    cmbDestination->setEditText(
        QString::fromLatin1(own.staticData.destination,
                            static_cast<qsizetype>(strnlen(own.staticData.destination, 20)))
            .trimmed());
    edEta->setText(QString::asprintf("%02d/%02d  %02d:%02d", own.staticData.etaDay, own.staticData.etaMonth,
                                     own.staticData.etaHour, own.staticData.etaMinute));
    // The slot holds tenths: 83 shows as "8.3", once the padding blank is trimmed.
    edDraught->setText(QString::asprintf("%4.1f", own.staticData.draught * 0.1).trimmed());
    // Without a field nothing is coloured; the call only brings the cargo box in line with the
    // loaded type, so it has to follow both selections above.
    OwnChanged(nullptr);
    btnSet->setEnabled(false);
    // Closing the page leaves edited fields coloured, so the colour is taken off here at the next
    // opening.
    for (QWidget* w : std::initializer_list<QWidget*>{edPersons, cmbType, cmbCargo, cmbStatus, cmbDestination,
                                                      edEta, edDraught})
        w->setPalette(QPalette());
    pages->setCurrentWidget(pnOwn);
    SetPageOpen(true);
    ShowKeyboard(true, cmbDestination);
}

// Common way out for "Cancel" and "Set". The page gives way to pnAis, which stays open only if
// btnAis is checked.
void TArpaDlg::CloseOwnPage()
{
    if (!editingOwnData)
        return;
    editingOwnData = false;
    ShowKeyboard(false);
    pages->setCurrentWidget(pnAis);
    SetPageOpen(btnAis->isChecked());
}

// A changed field shows in the attention colour and "Set" is offered; persons beyond the limit are kept at
// it; the cargo is offered only for types that carry one.
void TArpaDlg::OwnChanged(QWidget* field)
{
    if (field) {
        QPalette p = field->palette();
        p.setColor(QPalette::Text, ToQColor(UiColours.WarningText));
        field->setPalette(p);
        btnSet->setEnabled(true);
    }
    // Checked on every call, whichever field changed. Text that is no number counts as 0 here and
    // stays.
    if (edPersons->text().toInt() > kMaxPersons)
        edPersons->setText(QString::number(kMaxPersons));
    const std::vector<ShipTypeListEntry> types = ShipTypeEntries();
    const int type = cmbType->currentIndex();
    // The "---" entry has the index types.size() and an empty selection has -1; both must be kept
    // from the lookup and mean no cargo.
    const bool withCargo = type >= 0 && type < static_cast<int>(types.size()) &&
                           HasCargoDigit(types[static_cast<std::size_t>(type)].code);
    if (!withCargo)
        cmbCargo->setCurrentIndex(0);
    cmbCargo->setEnabled(withCargo);
}

// Reads the fields, sends them as one sentence, then updates the kept destinations and closes the
// page. Numbers are limited again here because the fields may still hold text that the edit
// handlers let through.
void TArpaDlg::SetClick()
{
    TSetupParameters& s = SetupParameters;
    VoyageData v;
    const std::vector<ShipTypeListEntry> types = ShipTypeEntries();
    const int type = cmbType->currentIndex();
    if (type >= 0 && type < static_cast<int>(types.size())) {
        const int code = types[static_cast<std::size_t>(type)].code;
        const int cargo = cmbCargo->currentIndex();
        // Type 70 with cargo entry 2 gives 72. For the type "---" this is skipped and typeCode
        // keeps its initial value.
        v.typeCode = HasCargoDigit(code) && cargo > 0 && cargo < 6 ? code + cargo : code;
    }
    v.draught = std::clamp(edDraught->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), 0.0,
                           kMaxDraught);
    v.persons = std::clamp(edPersons->text().toInt(), 0, kMaxPersons);
    const std::string destination =
        cmbDestination->currentText().trimmed().toLatin1().left(kDestinationChars).toStdString();
    v.destination = destination;
    const QString eta = edEta->text();
    // The offsets follow the input mask: with all digits filled in, "24/12  18:30" has the day at
    // 0, the month at 3, the hour at 7 and the minute at 10.
    v.etaDay = eta.mid(0, 2).toInt();
    v.etaMonth = eta.mid(3, 2).toInt();
    v.etaHour = eta.mid(7, 2).toInt();
    v.etaMinute = eta.mid(10, 2).toInt();
    v.navStatus = std::clamp(cmbStatus->currentIndex(), 0, 9);
    // OpenOwnPage fills the persons field from this setting at the next opening.
    s.ais_persons = v.persons;
    // The AIS unit's own port: a serial port, or a network input it is connected to.
    if (IsComSource(DispatcherHandlers.AisTransponderSource))
        WriteComPort(DispatcherHandlers.AisTransponderSource, VoyageDataSentence(v));
    else
        SendLanText(DispatcherHandlers.AisTransponderSource, VoyageDataSentence(v));
    // The new destination first, the others one down; a repeated one is not kept twice.
    if (!destination.empty()) {
        // Built apart from the settings, since these are overwritten below. With A, B, C kept,
        // setting B gives B, A, C; when the list is full, a new name pushes out the last.
        std::vector<std::string> last{destination};
        for (const auto& d : s.vsd_destinations) {
            const std::string kept(d, strnlen(d, sizeof d));
            if (!kept.empty() && kept != destination && last.size() < std::size(s.vsd_destinations))
                last.push_back(kept);
        }
        for (std::size_t i = 0; i < std::size(s.vsd_destinations); ++i) {
            // Clearing the whole entry and copying at most its size less one keeps a closing zero;
            // entries without a name end up empty.
            std::memset(s.vsd_destinations[i], 0, sizeof s.vsd_destinations[i]);
            if (i < last.size())
                std::memcpy(s.vsd_destinations[i], last[i].data(),
                            std::min(last[i].size(), sizeof s.vsd_destinations[i] - 1));
        }
    }
    CloseOwnPage();
}
