// The Certificates page: the store's certificates as the exchange-set manager holds them, each key beside
// the stored key text, and loading, trusting and deleting certificates.
#include "windows/chartloader/TCIMainWin.h"

#include "exchangeset/S63Manager.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// Item data holding the certificate's index in the manager's keys. The row number would not do,
// because keys without a name get no row.
constexpr int kKeyIndexRole = Qt::UserRole;

// The scheme administrator's variant of a certificate result.
int IhoCode(const std::string& name, int code)
{
    // Only the exact name "IHO" is translated: -22 becomes -51 for it but stays -22 for any other
    // certificate, so ResultText can word the two differently.
    if (name != "IHO")
        return code;
    switch (code) {
    case -23: return -25;
    case -22: return -51;
    case -21: return -24;
    case -47: return -48;
    default: return code;
    }
}

std::string FileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

// Puts a and then b in place of the "%s" marks. The pattern must hold at least one; with a single
// mark the second search finds nothing and b is not used.
std::string Formatted(const char* pattern, const std::string& a, const std::string& b = {})
{
    QString text = QString::fromLatin1(pattern);
    text.replace(text.indexOf(QLatin1String("%s")), 2, QString::fromStdString(a));
    if (const int at = text.indexOf(QLatin1String("%s")); at >= 0)
        text.replace(at, 2, QString::fromStdString(b));
    return text.toStdString();
}

// The CRC mark of a certificate file, eight digits and no line end. False when it cannot be written.
bool WriteMark(const std::string& path, std::uint32_t crc)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << CRC32ToText(crc);
    return static_cast<bool>(out);
}

void Paint(QPlainTextEdit* memo, const QColor& background, const QColor& text)
{
    // Changes a copy of the memo's own palette, so the roles other than the field background and
    // its text keep their colours.
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    memo->setPalette(palette);
}

// The public-key file of a certificate in its folder: "<base>.TXT", "<base>.PUB", then any .TXT or .PUB whose
// key is the certificate's.
std::string FindKeyText(const QString& folder, const QString& base, const S63_PublicKey& certificate)
{
    // The name alone is not enough: the file must read with result 0 and hold the same key values
    // as the certificate.
    const auto matches = [&](const QString& path) {
        S63_PublicKey text;
        return QFileInfo(path).isFile() && text.ReadTextFile(path.toStdString(), 0) == 0 &&
               text.SameValues(certificate);
    };
    const QDir dir(folder);
    // The folder is listed and names compared without regard to case, so "abc.txt" is found for
    // base "ABC" even where file names are case-sensitive. A .TXT wins over a .PUB.
    for (const char* extension : {".TXT", ".PUB"}) {
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name.compare(base + QLatin1String(extension), Qt::CaseInsensitive) == 0 &&
                matches(dir.filePath(name)))
                return dir.filePath(name).toStdString();
    }
    // Second round: file names no longer count, only the key inside. The first match is taken.
    for (const char* pattern : {"*.TXT", "*.PUB"}) {
        for (const QString& name : dir.entryList({QString::fromLatin1(pattern), QString::fromLatin1(pattern).toLower()},
                                                 QDir::Files | QDir::Hidden | QDir::System))
            if (matches(dir.filePath(name)))
                return dir.filePath(name).toStdString();
    }
    // An empty path means no key text was found; ButtonCertAddClick then installs the certificate
    // without one.
    return {};
}

} // namespace

void TCIMainWin::TabCertificatesShow()
{
    FixedHeight = 399;
    SetSizeAndDock(1015, 399);
    // The list is built anew each time the page is shown, so changes to the manager's keys since
    // the last visit appear.
    ListCertificates();
}

void TCIMainWin::ListCertificates()
{
    try {
        ListBoxCerts->clear();
        S63Manager* manager = g_s63Manager;
        if (!manager || manager->keys.empty())
            return;
        for (std::size_t i = 0; i < manager->keys.size(); ++i) {
            const S63_PublicKey& key = manager->keys[i];
            if (key.name.empty())
                continue;
            // The suffix also serves as the "needs attention" mark below. Errors come before
            // trust: a rejected or expired key reads "(errors)" even if it is untrusted too.
            std::string text = key.name;
            if (!key.accepted || key.expired)
                text += " (errors)";
            else if (!key.trusted)
                text += " (not yet trusted)";
            // Giving the list as parent appends the item and hands its ownership to the list, so
            // the next clear() deletes it.
            auto* row = new QListWidgetItem(QString::fromStdString(text), ListBoxCerts);
            row->setData(kKeyIndexRole, static_cast<int>(i));
            row->setSizeHint(QSize(0, 22));
            // The first certificate that needs attention is chosen.
            if (text != key.name && !ListBoxCerts->currentItem())
                ListBoxCerts->setCurrentItem(row);
        }
        // When nothing needs attention the first row is chosen, so a filled list has a selection
        // for ShowCertificate to work on.
        if (!ListBoxCerts->currentItem() && ListBoxCerts->count() > 0)
            ListBoxCerts->setCurrentRow(0);
        ShowCertificate();
    } catch (...) {
    }
}

void TCIMainWin::ListBoxCertsClick()
{
    ShowCertificate();
}

// Maps the chosen row back to its key. The pointer goes into the manager's keys vector, so it must
// not be used after that vector changes; callers copy the name first.
const S63_PublicKey* TCIMainWin::SelectedCertificate() const
{
    const S63Manager* manager = g_s63Manager;
    const QListWidgetItem* row = ListBoxCerts->currentItem();
    if (!manager || !row || manager->keys.empty())
        return nullptr;
    // The index was stored when the list was built, and the keys may have become fewer since, so
    // it is checked against the present size.
    const int index = row->data(kKeyIndexRole).toInt();
    if (index < 0 || static_cast<std::size_t>(index) >= manager->keys.size())
        return nullptr;
    return &manager->keys[static_cast<std::size_t>(index)];
}

void TCIMainWin::ShowCertificate()
{
    try {
        const S63_PublicKey* key = SelectedCertificate();
        if (!key) {
            PanelCertR->hide();
            ButtonCertTrust->setEnabled(false);
            ButtonCertDel->setEnabled(false);
            return;
        }
        const std::string name = key->name;
        const std::string base = S63Manager::CertificateFolder() + "/" + name;
        const std::string crt = base + ".CRT", txt = base + ".TXT";
        // The IHO certificate can only be replaced, so its Delete button stays off;
        // ButtonCertDelClick makes the same check itself.
        ButtonCertDel->setEnabled(name != "IHO");
        // Trust can be given only to an accepted, unexpired key that does not have it yet. The
        // help line on checking authenticity appears in just that case.
        const bool trustable = key->accepted && !key->expired && !key->trusted;
        ButtonCertTrust->setEnabled(trustable);
        LabelCertHelp->setVisible(trustable);
        LabelCertHelp->setText(name == "IHO" ? QStringLiteral("  Compare with SA Public key from https://iho.int to "
                                                              "independently confirm IHO certificate authenticity")
                                             : QStringLiteral("  Contact the certificate supplier to independently "
                                                              "confirm certificate authenticity"));

        // The certificate is read again from its file instead of being shown from the loaded key,
        // so the pane gives what is on disk now.
        S63_PublicKey fromCertificate;
        MemoCertCRT->clear();
        bool failed = false;
        std::vector<std::string> lines;
        // Two steps can fail, reading the file and listing its values. Either way the reason is
        // put in the pane between "<<" and ">>", and the pane gets the error colours.
        if (const int rc = fromCertificate.ReadCertificate(crt); rc < 0) {
            MemoCertCRT->setPlainText(QString::fromStdString(
                "<<" + FileNameOf(crt) + ": " + S63Manager::ResultText(IhoCode(name, rc)) + ">>"));
            failed = true;
        } else if (const int listed = fromCertificate.ToText(&lines); listed < 0) {
            MemoCertCRT->setPlainText(
                QString::fromStdString("<<" + FileNameOf(crt) + ": " + S63Manager::ResultText(listed) + ">>"));
            failed = true;
        } else {
            QStringList text;
            for (const std::string& line : lines)
                text << QString::fromStdString(line);
            MemoCertCRT->setPlainText(text.join(QLatin1Char('\n')));
        }
        Paint(MemoCertCRT, failed ? ErrorColour : GoodColour, failed ? ErrorTextColour : GoodTextColour);

        S63_PublicKey fromText;
        MemoCertTXT->clear();
        bool textFailed = false;
        // A key text that was never installed is no error: the pane says so in the good colours. A
        // file that exists but cannot be read gets the error colours. Both set textFailed, since
        // there is nothing to compare.
        if (const int rc = fromText.ReadTextFile(txt, 0); rc < 0) {
            textFailed = true;
            const bool present = QFileInfo(QString::fromStdString(txt)).isFile();
            MemoCertTXT->setPlainText(QString::fromStdString(
                present ? "<<" + FileNameOf(txt) + ": " + S63Manager::ResultText(IhoCode(name, rc)) + ">>"
                        : "<<" + FileNameOf(txt) + " has not been installed>>"));
            Paint(MemoCertTXT, present ? ErrorColour : GoodColour, present ? ErrorTextColour : GoodTextColour);
        } else {
            // The pane shows the file as it was written, not the parsed values. Latin-1 gives
            // every byte a character, so stray bytes cannot break the display.
            QFile file(QString::fromStdString(txt));
            if (file.open(QIODevice::ReadOnly))
                MemoCertTXT->setPlainText(QString::fromLatin1(file.readAll()));
            Paint(MemoCertTXT, GoodColour, GoodTextColour);
        }

        // MATCHES or DIFFERENT! is stated only when both files were read; with one side absent or
        // unreadable the label is hidden.
        if (failed || textFailed) {
            LabelCertMatch->hide();
        } else if (fromCertificate.SameValues(fromText)) {
            LabelCertMatch->setText(QStringLiteral("MATCHES"));
            LabelCertMatch->show();
        } else {
            LabelCertMatch->setText(QStringLiteral("DIFFERENT!"));
            LabelCertMatch->show();
            // Each file was readable and so painted good above; the mismatch overrides this on
            // both panes, as it does not tell which of the two is wrong.
            Paint(MemoCertCRT, ErrorColour, ErrorTextColour);
            Paint(MemoCertTXT, ErrorColour, ErrorTextColour);
        }
        PanelCertR->show();
    } catch (...) {
    }
}

void TCIMainWin::ButtonCertTrustClick()
{
    try {
        const S63_PublicKey* key = SelectedCertificate();
        if (!key)
            return;
        // Copied because key points into the manager's vector, which LoadCertificate below works
        // on.
        const std::string name = key->name;
        const std::string base = S63Manager::CertificateFolder() + "/" + name;
        std::uint32_t crc = 0xFFFFFFFFu;
        if (const int rc = FileCRC32(crc, base + ".CRT"); rc < 0) {
            Message("An error occurred while setting certificate trusted:\n\n" + S63Manager::ResultText(rc));
            return;
        }
        // The mark holds the CRC of the .CRT as it is at this moment, tying the trust to that
        // content. It must be on disk before LoadCertificate takes the certificate in again, and
        // the list is rebuilt after that.
        if (!WriteMark(base + ".TRUSTED", crc))
            return;
        if (const int rc = g_s63Manager->LoadCertificate(name); rc < 0) {
            Message("An error occurred while setting certificate trusted:\n\n" + S63Manager::ResultText(rc));
            return;
        }
        ListCertificates();
        Message(Formatted("Certificate '%s' has successfully been marked as trusted.\nIt will now be used in S-63 "
                          "chart loading.",
                          name));
    } catch (const std::exception& e) {
        Message(std::string("An exception occurred while setting certificate trusted:\n\n") + e.what());
    }
}

void TCIMainWin::ButtonCertDelClick()
{
    try {
        const S63_PublicKey* key = SelectedCertificate();
        if (!key) {
            Message("An unspecified error occurred while deleting the certificate");
            return;
        }
        // A copy is needed: the erase below makes key point to another certificate or past the
        // end, while the messages after it still use the name.
        const std::string name = key->name;
        if (name == "IHO") {
            Message("Error: IHO certificate cannot be deleted, only replaced!");
            return;
        }
        if (!Ask(Formatted("WARNING: This will permanently delete the certificate '%s'!\nDo you wish to continue?",
                           name)))
            return;
        const std::string base = S63Manager::CertificateFolder() + "/" + name;
        std::string errors;
        // The certificate goes together with its key text and both CRC marks. A file that does not
        // exist is no error, and a failed removal is noted while the others are still tried.
        for (const char* extension : {".CRT", ".TXT", ".TRUSTED", ".LOADED"}) {
            QFile file(QString::fromStdString(base + extension));
            if (file.exists() && !file.remove())
                errors += "Failed to delete '" + name + extension + "'!\n";
        }
        // The entry is looked up by name and dropped even if some file could not be deleted; the
        // operator hears of such files after the list is refreshed.
        auto& keys = g_s63Manager->keys;
        if (const auto it = std::find_if(keys.begin(), keys.end(), [&](const S63_PublicKey& k) { return k.name == name; });
            it != keys.end())
            keys.erase(it);
        ListCertificates();
        if (!errors.empty())
            Message(Formatted("Errors occurred while attempting to delete the certificate '%s':\n\n%s", name, errors));
        else
            Message(Formatted("The certificate '%s' has successfully been deleted.", name));
    } catch (const std::exception& e) {
        Message(std::string("An exception occurred while deleting the certificate:\n\n") + e.what());
    }
}

void TCIMainWin::ButtonCertAddClick()
{
    try {
        if (!SelectedCertificate()) {
            Message("An unspecified error occurred while preparing to load certificate");
            return;
        }
        QFileDialog dialog(this, QStringLiteral("Select Certificate to load"), QString(),
                           QStringLiteral("Certificates (*.crt *.CRT)"));
        dialog.setObjectName(QStringLiteral("OpenDialogCert"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        const QFileInfo chosen(dialog.selectedFiles().front());
        // The store uses upper-case names: a chosen "abc.crt" gives upper "ABC.CRT" and base
        // "ABC", which is also the name the key is looked up and loaded under.
        const QString upper = chosen.fileName().toUpper();
        const QString base = QString(upper).remove(QLatin1String(".CRT"), Qt::CaseInsensitive);
        const QString store = QString::fromStdString(S63Manager::CertificateFolder());
        if (chosen.fileName().isEmpty() || !chosen.isFile()) {
            Message("The specified certificate file does not exist.");
            return;
        }
        // Canonical paths resolve links and dots, so the store is recognised by whatever route it
        // was reached. A store that does not exist yet gives an empty path, which cannot equal
        // that of the chosen file's folder.
        if (QDir(chosen.absolutePath()).canonicalPath() == QDir(store).canonicalPath()) {
            Message("You cannot install certificates from this directory.");
            return;
        }
        const std::string path = chosen.absoluteFilePath().toStdString();
        S63_PublicKey certificate;
        // The file must read as a certificate before anything in the store is touched; up to the
        // install below, every return leaves the store as it was.
        if (const int rc = certificate.ReadCertificate(path); rc < 0) {
            Message("The file is not a valid S-63 certificate (" + S63Manager::ResultText(rc) + ")");
            return;
        }
        // The key text is looked for beside the chosen file, under the certificate's name first
        // and then by its key values alone.
        const std::string keyText = FindKeyText(chosen.absolutePath(), base, certificate);
        // A notice only: loading goes on once it is closed.
        if (!base.contains(QLatin1String("IHO"), Qt::CaseInsensitive))
            Message("SSE 26-This ENC is not authenticated by the IHO acting as the Scheme Administrator.");
        const std::string name = base.toStdString();
        for (const S63_PublicKey& key : g_s63Manager->keys) {
            if (key.name != name)
                continue;
            // The question protects a usable certificate: accepted, unexpired and with all four
            // key values at full length (64, 20, 64 and 64). A damaged or expired one of the same
            // name is replaced without asking.
            if (key.accepted && !key.expired && key.p.size() == 64 && key.q.size() == 20 && key.g.size() == 64 &&
                key.y.size() == 64 &&
                !Ask(Formatted("The certificate will replace the currently installed '%s' certificate.\nPress "
                               "'Ok' to continue, or 'Cancel' to abort.",
                               name),
                     true))
                return;
            break;
        }
        // Copies made aside and renamed over the stored files.
        const auto install = [](const std::string& from, const QString& to) {
            // QFile::copy does not overwrite, so a leftover ".new" file is removed first. The copy
            // takes over the source's permissions, which may be read-only on a CD, hence the added
            // write permission. The old target is removed because QFile::rename refuses an
            // existing one.
            const QString aside = to + QStringLiteral(".new");
            QFile::remove(aside);
            if (!QFile::copy(QString::fromStdString(from), aside))
                return false;
            QFile::setPermissions(aside, QFile::permissions(aside) | QFileDevice::WriteOwner);
            QFile::remove(to);
            return QFile::rename(aside, to);
        };
        const QString target = QDir(store).filePath(upper);
        QDir().mkpath(store);
        if (!install(path, target)) {
            Message("An error occurred while copying '" + path + "'.\nThe certificate has not been loaded.");
            return;
        }
        // The key text is optional: with an empty path this step is skipped and the certificate is
        // loaded without it.
        if (!keyText.empty() && !install(keyText, QDir(store).filePath(base + QStringLiteral(".TXT")))) {
            Message("An error occurred while copying '" + keyText + "'.\nThe certificate has not been loaded.");
            return;
        }
        // A trust mark from the certificate replaced belongs to the old content, so "ABC.TRUSTED"
        // is removed before "ABC.CRT" is loaded. The new one has no mark until the operator
        // presses Trust.
        QString marker = upper;
        marker.replace(QLatin1String(".CRT"), QLatin1String(".TRUSTED"), Qt::CaseInsensitive);
        QFile::remove(QDir(store).filePath(marker));
        std::uint32_t crc = 0xFFFFFFFFu;
        // The CRC is taken from the copy in the store, not from the chosen file, so the mark
        // describes the file that will be used from now on.
        if (const int rc = FileCRC32(crc, target.toStdString()); rc < 0) {
            Message("Error while accessing the certificate: " + S63Manager::ResultText(rc) +
                    ".\nThe certificate has not been loaded.");
            return;
        }
        marker = upper;
        marker.replace(QLatin1String(".CRT"), QLatin1String(".LOADED"), Qt::CaseInsensitive);
        if (!WriteMark(QDir(store).filePath(marker).toStdString(), crc))
            return;
        // Called last, with the certificate, its key text and the .LOADED mark in place and the
        // old trust mark gone.
        const int rc = g_s63Manager->LoadCertificate(name);
        // Results -42 and -43 are below zero but count as loaded here, so the operator is still
        // led on to the trust step. Other negative results are reported as problems, and the list
        // is not rebuilt.
        if (rc >= 0 || rc == -42 || rc == -43) {
            ListCertificates();
            Message(Formatted("The certificate '%s' has been loaded successfully!\nPress 'Trust Selected' to mark "
                              "the certificate as trusted\nto complete the certificate installation.",
                              name));
        } else {
            Message("Problems with the loaded certificate:\n" + S63Manager::ResultText(rc));
        }
    } catch (const std::exception& e) {
        Message(std::string("An exception occurred while loading a certificate:\n\n") + e.what());
    }
}
