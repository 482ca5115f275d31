// The network configuration window.
#include "setup/NetConfigWin.h"

#include "common/StrTok.h"
#include "net450/Manage450Win.h"
#include "net450/Net450Status.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>

#include <exception>
#include <vector>

// Null until the first window is constructed; each construction overwrites it.
TNetConfigWin* NetConfigWin = nullptr;

namespace {

const char* const kSection = "Network";

QString NetworkIniPath()
{
    return ProgramPath("Network.ini");
}

// Validate and SaveFields both read the fields through this, so the text that was checked is the
// text that is stored, without surrounding blanks.
std::string Text(const QString& s)
{
    return s.trimmed().toLatin1().toStdString();
}

// IPv4 addresses of the station's adapters.
std::vector<std::string> ListCaptureAddresses()
{
    std::vector<std::string> out;
    // Other protocols are left out because IsValidIp accepts only dotted IPv4 text.
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            out.push_back(a.toString().toStdString());
    return out;
}

// Shown and logged in the network input window, or kept as the input's status and logged while it does
// not exist.
void ReportInNetworkWindow(const std::string& text, std::string& statusText)
{
    if (TManage450Win* window = Manage450Win) {
        window->SetStatus(text, true);
        return;
    }
    // Only the kept status gets the leading blank; the log takes the bare text.
    statusText = " " + text;
    AppendNet450Log(text);
}

} // namespace

// Only builds the controls; the values come from FormShow when the window is shown.
TNetConfigWin::TNetConfigWin(QWidget* owner) : QDialog(owner)
{
    NetConfigWin = this;
    setWindowTitle(QStringLiteral("Network Configuration"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* grid = new QGridLayout(this);
    gbSFI = new QGroupBox(QStringLiteral(" System Function ID (SFI) "), this);
    auto* sfiBox = new QGridLayout(gbSFI);
    EditSFI = new QLineEdit(QStringLiteral("EI9999"), gbSFI);
    lblErrorSFI = new QLabel(QStringLiteral("EIxxxx or ECxxxx (xxxx=0000-9999)"), gbSFI);
    QPalette maroon = lblErrorSFI->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lblErrorSFI->setPalette(maroon);
    lblErrorSFI->hide();
    sfiBox->addWidget(EditSFI, 0, 0);
    sfiBox->addWidget(lblErrorSFI, 1, 0);
    gbNetworks = new QGroupBox(QStringLiteral(" Networks "), this);
    auto* nets = new QGridLayout(gbNetworks);
    lblIECIP = new QLabel(QStringLiteral("IEC 61162-450 IP address"), gbNetworks);
    lblBackupIECIP = new QLabel(QStringLiteral("Backup IEC 61162-450 IP"), gbNetworks);
    lblSkarvonIP = new QLabel(QStringLiteral("Skarvon IP address"), gbNetworks);
    cmbIECIP = new QComboBox(gbNetworks);
    cmbBackupIECIP = new QComboBox(gbNetworks);
    cmbSkarvonIP = new QComboBox(gbNetworks);
    QLabel* labels[] = {lblIECIP, lblBackupIECIP, lblSkarvonIP};
    QComboBox* lists[] = {cmbIECIP, cmbBackupIECIP, cmbSkarvonIP};
    for (int i = 0; i < 3; ++i) {
        // Editable, so an address that none of the station's adapters has can still be typed or
        // kept.
        lists[i]->setEditable(true);
        nets->addWidget(labels[i], i, 0);
        nets->addWidget(lists[i], i, 1);
        // The handler ends in Validate, which uses the buttons created below; no list text may
        // change before they exist.
        connect(lists[i], &QComboBox::editTextChanged, this, [this] { EditSFIChange(); });
    }
    ButtonLock = new QPushButton(QStringLiteral("Lock"), this);
    ButtonSave = new QPushButton(QStringLiteral("Save"), this);
    ButtonClose = new QPushButton(QStringLiteral("Close"), this);
    ButtonLock->setEnabled(false);
    ButtonSave->setEnabled(false);
    // Enter in a field therefore closes the window, with ButtonCloseClick's question, instead of
    // saving or locking.
    ButtonClose->setDefault(true);
    grid->addWidget(gbSFI, 0, 0, 1, 3);
    grid->addWidget(gbNetworks, 1, 0, 1, 3);
    grid->addWidget(ButtonLock, 2, 0);
    grid->addWidget(ButtonSave, 2, 1);
    grid->addWidget(ButtonClose, 2, 2);
    connect(EditSFI, &QLineEdit::textChanged, this, [this] { EditSFIChange(); });
    connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
    connect(ButtonLock, &QPushButton::clicked, this, [this] { ButtonLockClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
}

// Each showing reads the file again, so edits left from an earlier showing are dropped.
void TNetConfigWin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TNetConfigWin::IsValidSfi(const std::string& t)
{
    // The length is tested first, which keeps the index in the digit loop inside the text.
    // "EC0042" passes; "ei0042" and "EI042" do not.
    if (t.size() != 6 || !(t.compare(0, 2, "EI") == 0 || t.compare(0, 2, "EC") == 0))
        return false;
    for (int i = 2; i < 6; ++i)
        if (t[i] < '0' || t[i] > '9')
            return false;
    return true;
}

bool TNetConfigWin::IsValidIp(const std::string& raw)
{
    std::string text = Text(QString::fromLatin1(raw.c_str()));
    if (text.size() > 15)
        return false;
    CStrTok tok;
    // Empty parts have to be kept: "10.0..0.1" must count as five parts, not pass as four.
    tok.keepEmpty = true;
    std::vector<std::string> parts;
    for (char* part = tok.SetText(text.data(), "."); part; part = tok.NextToken("."))
        parts.emplace_back(part);
    tok.Reset();
    if (parts.size() != 4)
        return false;
    for (const std::string& part : parts) {
        if (part.empty() || part.size() > 3)
            return false;
        for (char c : part)
            if (c < '0' || c > '9')
                return false;
        // stoi cannot throw here, since the tests above leave one to three digits. Leading zeros
        // are read as decimal, so "010" is 10.
        if (std::stoi(part) > 255)
            return false;
    }
    return true;
}

// Fills the members, not the fields. False means a failed read or an unusable identity, with the
// reason in lastError_; after a failed read the members keep their former values.
bool TNetConfigWin::LoadConfig()
{
    const QString path = NetworkIniPath();
    try {
        IniLoad status = IniLoad::Ok;
        const IniDocument doc = LoadIniDocument(path, &status);
        if (status == IniLoad::Failed) {
            lastError_ = "Error NCF-612: Failed to read network config file";
            return false;
        }
        // A missing key yields the given default; for the addresses and the lock that is the
        // current member, which so stays unchanged.
        auto value = [&](const char* key, const std::string& def) {
            const std::string* raw = doc.FindValue(kSection, key);
            return raw ? IniFile::CleanValue(*raw) : def;
        };
        const std::string sfi = value("system_function_id", "");
        // Wider than IsValidSfi: two capitals and four digits at the start are enough. "AB1234" is
        // loaded and shown, and Validate then marks it.
        bool sfiValid = sfi.size() >= 6;
        for (int i = 0; sfiValid && i < 6; ++i)
            sfiValid = i < 2 ? (sfi[i] >= 'A' && sfi[i] <= 'Z') : (sfi[i] >= '0' && sfi[i] <= '9');
        if (sfiValid) {
            sfi_ = sfi;
        } else {
            lastError_ = "Error NCF-613: Invalid system_function_id in network config, please reconfigure";
            // An invalid identity has to be corrected in the window, so the lock is lifted and the
            // file's "locked" value is not read below.
            locked_ = false;
        }
        // The addresses are taken even with an invalid identity, so the user has only that to
        // enter again.
        iecIp_ = value("iec_ip", iecIp_);
        backupIecIp_ = value("backup_iec_ip", backupIecIp_);
        skarvonIp_ = value("skarvon_ip", skarvonIp_);
        if (sfiValid) {
            // "0" unlocks and any other whole number locks; text that is no number leaves the lock
            // as it was.
            const std::string lockText = value("locked", locked_ ? "1" : "0");
            bool ok = false;
            const int n = QString::fromStdString(lockText).toInt(&ok);
            if (ok)
                locked_ = n != 0;
        }
        return sfiValid;
    } catch (const std::exception& e) {
        lastError_ = std::string("Error NCF-611: ") + e.what();
        return false;
    }
}

// Writes the members, so SaveFields has to copy the fields into them first.
bool TNetConfigWin::SaveConfig()
{
    try {
        const bool written = EditIniFile(NetworkIniPath(), [&](IniDocument& doc) {
            doc.SetValue(kSection, "system_function_id", sfi_);
            doc.SetValue(kSection, "iec_ip", iecIp_);
            doc.SetValue(kSection, "backup_iec_ip", backupIecIp_);
            doc.SetValue(kSection, "skarvon_ip", skarvonIp_);
            doc.SetValue(kSection, "locked", locked_ ? "1" : "0");
            return true;
        });
        if (!written) {
            lastError_ = "Error QXE-609: Failed to write network config file";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        lastError_ = std::string("Error QXE-610: ") + e.what();
        return false;
    }
}

void TNetConfigWin::FormShow()
{
    // Filling the fields fires their change signals; the flag keeps EditSFIChange from taking that
    // for an edit by the user.
    filling_ = true;
    // The result is not needed: after a failure the fields show whatever the members hold, at
    // first "EI9999" and empty addresses.
    LoadConfig();
    EditSFI->setText(QString::fromStdString(sfi_));
    const std::vector<std::string> addresses = ListCaptureAddresses();
    const std::pair<QComboBox*, const std::string*> lists[] = {
        {cmbIECIP, &iecIp_}, {cmbBackupIECIP, &backupIecIp_}, {cmbSkarvonIP, &skarvonIp_}};
    for (const auto& [list, text] : lists) {
        list->clear();
        for (const std::string& a : addresses)
            list->addItem(QString::fromStdString(a));
        // Has to follow the items, because adding the first one to an empty list also puts it into
        // the edit text.
        list->setEditText(QString::fromStdString(*text));
    }
    const bool open = !locked_;
    ButtonLock->setText(locked_ ? QStringLiteral("Locked") : QStringLiteral("Lock"));
    for (QWidget* w : std::initializer_list<QWidget*>{EditSFI, cmbIECIP, cmbBackupIECIP, cmbSkarvonIP, gbSFI,
                                                      gbNetworks, lblIECIP, lblBackupIECIP, lblSkarvonIP})
        w->setEnabled(open);
    filling_ = false;
    // Cleared before Validate, which reads it: Save stays off until the user edits something.
    changed_ = false;
    Validate();
}

// A good label returns to the application's text colour rather than one remembered from before.
void TNetConfigWin::SetLabelColour(QLabel* label, bool bad)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, bad ? QColor(128, 0, 0) : QPalette().color(QPalette::WindowText));
    label->setPalette(p);
}

// Judges the texts in the fields, not the loaded members, and sets valid_, the error marks and the
// Save and Lock buttons from them. It has to run after every change of the fields or of the lock.
void TNetConfigWin::Validate()
{
    valid_ = true;
    const std::string sfi = Text(EditSFI->text());
    const std::string iec = Text(cmbIECIP->currentText());
    const std::string backup = Text(cmbBackupIECIP->currentText());
    const std::string own = Text(cmbSkarvonIP->currentText());
    try {
        const bool sfiOk = IsValidSfi(sfi);
        valid_ = valid_ && sfiOk;
        lblErrorSFI->setVisible(!sfiOk);
        // The main and backup addresses may be left empty; the third one is required.
        bool badIec = !iec.empty() && !IsValidIp(iec);
        bool badBackup = !backup.empty() && !IsValidIp(backup);
        bool badOwn = own.empty() || !IsValidIp(own);
        if (iec == own && own != "0.0.0.0")
            badIec = badOwn = true;
        // An empty backup is not compared, or it would clash with an empty main address.
        if (!backup.empty()) {
            if (backup == own)
                badBackup = badOwn = true;
            if (backup == iec)
                badBackup = badIec = true;
        }
        valid_ = valid_ && !badIec && !badBackup && !badOwn;
        SetLabelColour(lblIECIP, badIec);
        SetLabelColour(lblBackupIECIP, badBackup);
        SetLabelColour(lblSkarvonIP, badOwn);
    } catch (const std::exception&) {
        valid_ = false;
    }
    // Save needs an edit, while Lock also works on an unchanged configuration.
    ButtonSave->setEnabled(changed_ && valid_ && !locked_);
    // A number of 9999, as in the initial "EI9999", cannot be locked in. The size test comes first
    // because compare throws when the text is shorter than its start position.
    ButtonLock->setEnabled(valid_ && !locked_ && !(sfi.size() == 6 && sfi.compare(2, 4, "9999") == 0));
}

void TNetConfigWin::EditSFIChange()
{
    if (filling_)
        return;
    changed_ = true;
    Validate();
}

void TNetConfigWin::ButtonSaveClick()
{
    // A disabled button takes no click; the check stands for callers that bypass it.
    if (!valid_ || locked_)
        return;
    SaveFields();
}

// The order matters: the members are set before SaveConfig writes them, and FormShow comes last to
// read the file back and clear the changed state. The receiver is restarted on both branches,
// after a failure by ReportSaveResult.
void TNetConfigWin::SaveFields()
{
    sfi_ = Text(EditSFI->text());
    iecIp_ = Text(cmbIECIP->currentText());
    backupIecIp_ = Text(cmbBackupIECIP->currentText());
    skarvonIp_ = Text(cmbSkarvonIP->currentText());
    // Leaves only a message from this save to be reported.
    lastError_.clear();
    if (SaveConfig())
        RestartReceiver();
    else
        ReportSaveResult();
    FormShow();
}

void TNetConfigWin::ButtonLockClick()
{
    const QString title = QStringLiteral("Network Configuration");
    if (ShowMessageBox(
            this,
            QStringLiteral("WARNING: Locking in the network config will prevent further changes to "
                           "these settings! Proceed?"),
            title, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    if (ShowMessageBox(this, QStringLiteral("Locking config from changes. Are you sure?"), title,
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Set before saving, because SaveConfig writes the "locked" value from this member. Edits not
    // yet saved are written along with it.
    locked_ = true;
    SaveFields();
    ReportLocked();
}

void TNetConfigWin::ButtonCloseClick()
{
    // Asks only about edits that could have been saved; invalid ones are dropped without a
    // question.
    if (changed_ && valid_ && !locked_ &&
        ShowMessageBox(this, QStringLiteral("You have unsaved network config changes. Close without saving?"),
                       QStringLiteral("Network Configuration"), MB_YESNO) != IDYES)
        return;
    close();
}

void TNetConfigWin::RestartReceiver()
{
    // The input starts again two seconds later and loads the new file.
    if (TManage450Win* window = Manage450Win) {
        // Without the network input window there is nothing to restart, and the call does nothing.
        window->Reconfigure();
        window->Receiver.ClearCounters();
    }
}

void TNetConfigWin::ReportSaveResult()
{
    // The bare error code is a fallback; SaveConfig sets a message on both of its failure paths.
    ReportInNetworkWindow(lastError_.empty() ? "Error NCF-614" : lastError_, Net450StatusText);
    RestartReceiver();
}

void TNetConfigWin::ReportLocked()
{
    ReportInNetworkWindow("Network configuration locked", Net450StatusText);
}
