// The Chart Loader's Certificates page: listing the store's certificates, a key beside its stored text,
// loading a data server's certificate from a folder, trusting and deleting it.
#include "windows/chartloader/TCIMainWin.h"

#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "exchangeset/S63Manager.h"
#include "exchangeset/tests/S63TestKeys.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

class CertificatesPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartEngineClasses();
        // The scheme administrator's certificate, loaded and trusted, with its key text.
        store = S63Manager::CertificateFolder();
        fs::create_directories(store);
        s63test::WriteDsaCertificate(store + "/IHO.CRT", sa.get(), sa.get());
        s63test::WriteFile(store + "/IHO.TXT", s63test::KeyText(sa.get()));
        std::uint32_t crc = 0;
        FileCRC32(crc, store + "/IHO.CRT");
        s63test::WriteFile(store + "/IHO.LOADED", CRC32ToText(crc));
        s63test::WriteFile(store + "/IHO.TRUSTED", CRC32ToText(crc));

        window = new TCIMainWin();
        CIMainWin = window;
        window->Init();
        window->showMessage = [this](const std::string& text) { messages.push_back(text); };
        window->askYesNo = [this](const std::string& text) {
            questions.push_back(text);
            return true;
        };
        window->show();
        if (window->PageControlMain->currentWidget() == window->TabMessage)
            window->ButtonMessageOk->click();
        window->PageControlMainSub->setCurrentWidget(window->TabCertificates);
    }
    void TearDown() override { delete window; }
    // Chooses `file` in the page's file dialog once it opens.
    static void ChooseInDialog(const std::string& file)
    {
        QTimer::singleShot(0, [file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(file));
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    static void Save(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    testsupport::TempProgramFolder home;
    s63test::DsaPtr sa = s63test::MakeKey();
    std::string store;
    TCIMainWin* window = nullptr;
    std::vector<std::string> messages, questions;
};

} // namespace

TEST_F(CertificatesPage, TheSchemeCertificateIsListedWithItsKeyMatchingAndCannotBeDeleted)
{
    EXPECT_EQ(Rows(window->ListBoxCerts), QStringList{QStringLiteral("IHO")});
    ASSERT_TRUE(window->PanelCertR->isVisible());
    EXPECT_EQ(window->LabelCertMatch->text(), QStringLiteral("MATCHES"));
    EXPECT_TRUE(window->LabelCertMatch->isVisible());
    EXPECT_FALSE(window->MemoCertCRT->toPlainText().isEmpty());
    EXPECT_FALSE(window->ButtonCertDel->isEnabled());
    EXPECT_FALSE(window->ButtonCertTrust->isEnabled());
    EXPECT_FALSE(window->LabelCertHelp->isVisible());
    Save(window, "chartloader-certificates.png");

    // The stored key text replaced by another key: the page says so.
    const auto other = s63test::MakeKey();
    s63test::WriteFile(store + "/IHO.TXT", s63test::KeyText(other.get()));
    window->ListBoxCertsClick();
    EXPECT_EQ(window->LabelCertMatch->text(), QStringLiteral("DIFFERENT!"));
    // Without its key text the right side says it is not installed.
    fs::remove(store + "/IHO.TXT");
    window->ListBoxCertsClick();
    EXPECT_EQ(window->MemoCertTXT->toPlainText(), QStringLiteral("<<IHO.TXT has not been installed>>"));
    EXPECT_FALSE(window->LabelCertMatch->isVisible());
}

TEST_F(CertificatesPage, ADataServersCertificateIsLoadedTrustedAndDeleted)
{
    // The data server's certificate and its key text in a folder of the supplier, in lower case.
    const auto server = s63test::MakeKey();
    const std::string supplier = home.file(QStringLiteral("supplier")).toStdString();
    fs::create_directories(supplier);
    s63test::WriteDsaCertificate(supplier + "/pm.crt", server.get(), sa.get());
    s63test::WriteFile(supplier + "/pm.pub", s63test::KeyText(server.get()));

    ChooseInDialog(supplier + "/pm.crt");
    QTest::mouseClick(window->ButtonCertAdd, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "SSE 26-This ENC is not authenticated by the IHO acting as the Scheme Administrator.");
    EXPECT_EQ(messages[1], "The certificate 'PM' has been loaded successfully!\nPress 'Trust Selected' to mark the "
                           "certificate as trusted\nto complete the certificate installation.");
    for (const char* file : {"PM.CRT", "PM.TXT", "PM.LOADED"})
        EXPECT_TRUE(fs::exists(store + "/" + file)) << file;
    EXPECT_FALSE(fs::exists(store + "/PM.TRUSTED"));
    // The certificate that needs attention is the one chosen.
    EXPECT_EQ(Rows(window->ListBoxCerts), (QStringList{QStringLiteral("IHO"), QStringLiteral("PM (not yet trusted)")}));
    EXPECT_EQ(window->ListBoxCerts->currentRow(), 1);
    EXPECT_TRUE(window->ButtonCertTrust->isEnabled());
    EXPECT_TRUE(window->LabelCertHelp->isVisible());
    EXPECT_EQ(window->LabelCertHelp->text(),
              QStringLiteral("  Contact the certificate supplier to independently confirm certificate authenticity"));
    EXPECT_EQ(window->LabelCertMatch->text(), QStringLiteral("MATCHES"));

    messages.clear();
    QTest::mouseClick(window->ButtonCertTrust, Qt::LeftButton);
    EXPECT_EQ(messages, std::vector<std::string>{"Certificate 'PM' has successfully been marked as trusted.\nIt "
                                                 "will now be used in S-63 chart loading."});
    EXPECT_EQ(s63test::ReadFile(store + "/PM.TRUSTED"), s63test::ReadFile(store + "/PM.LOADED"));
    EXPECT_EQ(Rows(window->ListBoxCerts), (QStringList{QStringLiteral("IHO"), QStringLiteral("PM")}));

    // Loading it again asks before replacing it, and it must be trusted anew.
    messages.clear();
    ChooseInDialog(supplier + "/pm.crt");
    QTest::mouseClick(window->ButtonCertAdd, Qt::LeftButton);
    EXPECT_EQ(questions, std::vector<std::string>{"The certificate will replace the currently installed 'PM' "
                                                  "certificate.\nPress 'Ok' to continue, or 'Cancel' to abort."});
    EXPECT_FALSE(fs::exists(store + "/PM.TRUSTED"));

    questions.clear();
    messages.clear();
    window->ListBoxCerts->setCurrentRow(1);
    window->ListBoxCertsClick();
    ASSERT_TRUE(window->ButtonCertDel->isEnabled());
    QTest::mouseClick(window->ButtonCertDel, Qt::LeftButton);
    EXPECT_EQ(questions,
              std::vector<std::string>{"WARNING: This will permanently delete the certificate 'PM'!\nDo you wish to "
                                       "continue?"});
    EXPECT_EQ(messages, std::vector<std::string>{"The certificate 'PM' has successfully been deleted."});
    for (const char* file : {"PM.CRT", "PM.TXT", "PM.LOADED"})
        EXPECT_FALSE(fs::exists(store + "/" + file)) << file;
    EXPECT_EQ(Rows(window->ListBoxCerts), QStringList{QStringLiteral("IHO")});
}

TEST_F(CertificatesPage, LoadingRefusesTheStoreItselfAndFilesThatAreNoCertificate)
{
    struct Case {
        std::string file;
        std::string message;
    };
    const std::string supplier = home.file(QStringLiteral("supplier")).toStdString();
    fs::create_directories(supplier);
    s63test::WriteFile(supplier + "/junk.crt", "not a certificate");
    for (const Case& c : std::vector<Case>{
             {store + "/IHO.CRT", "You cannot install certificates from this directory."},
             {supplier + "/junk.crt", "The file is not a valid S-63 certificate (" + S63Manager::ResultText(-22) + ")"}}) {
        messages.clear();
        ChooseInDialog(c.file);
        QTest::mouseClick(window->ButtonCertAdd, Qt::LeftButton);
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.file;
    }
    EXPECT_FALSE(fs::exists(store + "/JUNK.CRT"));
}

TEST_F(CertificatesPage, ItsBoxesArePlainAndTheReplaceQuestionOffersOkAndCancel)
{
    struct Box {
        QString title, text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
    };
    std::vector<Box> boxes;
    // Answers every box of the page with its last button (No or Cancel for a question).
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxes.push_back({box->windowTitle(), box->text(), box->standardButtons(), box->icon()});
        box->buttons().back()->click();
    });
    answer.start(20);
    window->showMessage = nullptr;
    window->askYesNo = nullptr;

    // The scheme administrator's certificate offered again from a supplier's folder.
    const std::string supplier = home.file(QStringLiteral("supplier")).toStdString();
    fs::create_directories(supplier);
    fs::copy_file(store + "/IHO.CRT", supplier + "/IHO.crt");
    const std::string loaded = s63test::ReadFile(store + "/IHO.LOADED");
    ChooseInDialog(supplier + "/IHO.crt");
    QTest::mouseClick(window->ButtonCertAdd, Qt::LeftButton);
    window->ButtonCertDelClick();
    answer.stop();

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("The certificate will replace the currently installed 'IHO' certificate.\n"
                                            "Press 'Ok' to continue, or 'Cancel' to abort."));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Error: IHO certificate cannot be deleted, only replaced!"));
    EXPECT_EQ(boxes[1].buttons, QMessageBox::Ok);
    for (const Box& box : boxes) {
        EXPECT_EQ(box.title, QStringLiteral("Skarvon Chart Loading"));
        EXPECT_EQ(box.icon, QMessageBox::NoIcon) << box.text.toStdString();
    }
    // Cancel kept the installed certificate as it was.
    EXPECT_TRUE(fs::exists(store + "/IHO.TRUSTED"));
    EXPECT_EQ(s63test::ReadFile(store + "/IHO.LOADED"), loaded);
}
