// Loading S-63 exchange sets made by the tests through the Chart Loader window: the signed and encrypted
// cells load, and a wrong permit, a bad signature or a missing BASE medium stop only what they concern.
#include "windows/chartloader/TCIMainWin.h"

#include "chartloader/ChartLoadThread.h"
#include "chartloader/tests/S63TestSet.h"
#include "devtools/testsupport/OtherUser.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/LoadProgress.h"
#include "exchangeset/S63Manager.h"
#include "platform/win/PrivateFolder.h"
#include "platform/win/ProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>

#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Every set here is encrypted with kCellKey. A permit carries both keys, so the cell key it holds
// matches the set, and only the hardware id decides whether the permit is valid.
constexpr std::array<std::uint8_t, 5> kCellKey{0xC1, 0xCB, 0x51, 0x8E, 0x9C};
constexpr std::array<std::uint8_t, 5> kOtherKey{0x42, 0x15, 0x71, 0xCC, 0x66};

// Each demo cell lies in a folder of its own name: XX4DEMO1 gives XX4DEMO1/XX4DEMO1.000 below the
// demo folder.
std::string DemoCell(const char* name)
{
    return std::string(CORVI_DEMO_CHARTS_DIR) + "/" + name + "/" + name + ".000";
}

// SetUp prepares a program folder in which a correct set loads without questions. A test then
// writes permits and a set, runs it through Load and judges the outcome by the installed cells,
// the memo, the session log and the questions asked.
class S63Loading : public ::testing::Test {
protected:
    // The keys are made once for all tests of the suite. release() takes them out of their owning
    // pointers, so TearDownTestSuite has to free them.
    static void SetUpTestSuite()
    {
        sa = s63test::MakeKey().release();
        server = s63test::MakeKey().release();
    }
    static void TearDownTestSuite()
    {
        DSA_free(sa);
        DSA_free(server);
    }
    void SetUp() override
    {
        RegisterChartEngineClasses();
        // The scheme administrator's certificate, loaded and trusted.
        const std::string cert = S63Manager::CertificateFolder();
        fs::create_directories(cert);
        // The certificate has to be written first: the two files after it hold the CRC of its
        // bytes, and a certificate rewritten later would no longer match them.
        s63test::WriteDsaCertificate(cert + "/IHO.CRT", sa, sa);
        std::uint32_t crc = 0;
        FileCRC32(crc, cert + "/IHO.CRT");
        s63test::WriteFile(cert + "/IHO.LOADED", CRC32ToText(crc) + "\r\n");
        s63test::WriteFile(cert + "/IHO.TRUSTED", CRC32ToText(crc) + "\r\n");
        // This system's identity and the simple verifier.
        const std::string stub = home.file("S573Ver.exe").toStdString();
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the window is created.
        std::ofstream(stub) << "stub";
        // The registry values the loader finds on this system. HW_ID is the same id that Permit
        // uses by default, which is what makes those permits valid here.
        std::ofstream(home.file("registry.ini").toStdString())
            << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3]\nVerifier=sz:" << stub
            << "\nHW_ID=sz:" << s63set::kHardwareId << "\n";

        // Created only now, because Init reads the state prepared above.
        window = new TCIMainWin();
        CIMainWin = window;
        window->Init();
        // An empty message means start-up had nothing to complain about. If this fails, the test
        // body is not run, but TearDown still deletes the window.
        ASSERT_EQ(window->LabelMessage->text(), "");
        // Takes the place of a dialog: the text is recorded and the preset answer returned. The
        // call comes from the loading thread, so questions is to be read only after Load has seen
        // the job end.
        g_s63Manager->askYesNo = [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        window->show();
    }
    void TearDown() override { delete window; }

    // Writes one permit file for all cells and replaces an earlier one. The root path already ends
    // in a separator, so the file name is appended directly.
    void WritePermits(const std::vector<std::string>& permits)
    {
        const std::string root = ce::DatabaseRegistry::DatabasesRoot().toStdString();
        fs::create_directories(root);
        std::string text = ":DATE 20261207 12:00\r\n:VERSION 2\r\n:ENC\r\n";
        for (const std::string& permit : permits)
            text += permit + ",0,1,GB,\r\n";
        s63test::WriteFile(root + "PERMIT.TXT", text);
    }
    // Passing another hardware id yields a permit made for a different system, which this one must
    // refuse.
    std::string Permit(const char* cell, const std::string& hwId = s63set::kHardwareId)
    {
        return s63set::Permit(cell, hwId, kCellKey, kOtherKey);
    }
    // Detects and loads a set, waiting for the job to end.
    void Load(const std::string& folder)
    {
        window->SelectFolder(QString::fromStdString(folder));
        // If the set was not recognised, the page's own explanation is printed. ASSERT leaves only
        // Load, not the calling test.
        ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS63)
            << window->LabelNoSource->text().toStdString();
        window->ButtonLoadChartsS63->click();
        QElapsedTimer clock;
        clock.start();
        // The job runs in its own thread while this one keeps the window's events going. The wait
        // ends after 300000 ms, five minutes, and the check below turns a timeout into a failure.
        while (ChartLoadThread::RunningLoaderJobs > 0 && clock.elapsed() < 300000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        ASSERT_EQ(ChartLoadThread::RunningLoaderJobs, 0);
        // One more round of events, so that what the job queued for the window at its end has
        // arrived before the label is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(window->LabelProcessing->text(), "Finished");
    }
    // Reads the database with a manager of its own, so the result does not come from the window's
    // memory. A read that fails, as when there is no database yet, gives an empty set.
    std::set<std::string> Installed()
    {
        std::set<std::string> cells;
        S63Manager reader;
        std::map<std::string, S57_VerifyData> contents;
        if (reader.ReadDatabaseContents("(S63-GB)", contents, nullptr) == 0)
            for (const auto& [name, data] : contents)
                cells.insert(name);
        return cells;
    }
    std::string Memo() const { return window->MemoProcessing->toPlainText().toStdString(); }
    std::string SessionLog() const { return s63test::ReadFile(window->SessionLogPath); }
    std::string Folder(const char* name) const { return home.file(name).toStdString(); }

    // Owned by the suite rather than by a test: valid from SetUpTestSuite to TearDownTestSuite.
    static DSA* sa;
    static DSA* server;
    testsupport::TempProgramFolder home;
    TCIMainWin* window = nullptr;
    // Grows over all loads of one test, so a second load is judged by the total.
    std::vector<std::string> questions;
    // No unless a test says otherwise, so an unexpected question stops the load instead of passing
    // unnoticed.
    bool answer = false;
};
DSA* S63Loading::sa = nullptr;
DSA* S63Loading::server = nullptr;

} // namespace

TEST_F(S63Loading, SignedEncryptedSetIsShownAndLoaded)
{
    WritePermits({Permit("XX4DEMO1"), Permit("XX5DEMO1")});
    const std::string set = Folder("GB_BASE");
    s63set::WriteSet(set, "BASE", {{"XX4DEMO1", DemoCell("XX4DEMO1")}, {"XX5DEMO1", DemoCell("XX5DEMO1")}},
                     kCellKey, server, sa);
    // Selected once without loading to check what the page shows; Load below selects the same
    // folder again.
    window->SelectFolder(QString::fromStdString(set));
    ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS63);
    EXPECT_EQ(window->LabelS63Name->text(),
              "United Kingdom Hydrographic Office (AVCS) BASE CD, Issue: WK50-26");
    EXPECT_EQ(window->LabelNumCells->text(), "2 base cells,   0 updates");
    EXPECT_EQ(window->LabelConfidence->text(), "Confidence of authenticity is High (8)");
    EXPECT_FALSE(window->LabelPubDate->text().isEmpty());
    // Seven of the 8 points come from this entry, which rests on the certificate that SetUp put in
    // place.
    EXPECT_NE(window->MemoConfDetails->toPlainText().toStdString().find(
                  "ENCs are signed by IHO, confirmed with trusted certificate. (+7)"),
              std::string::npos);

    Load(set);
    const std::string memo = Memo();
    EXPECT_NE(
        memo.find("Starting import of United Kingdom Hydrographic Office (AVCS) BASE CD, Issue: WK50-26"),
        std::string::npos)
        << memo;
    EXPECT_NE(memo.find("Cell files successfully loaded from this exchange set:     2"), std::string::npos)
        << memo;
    // The line breaks at both ends pin the whole line: the three steps must have been appended to
    // the cell's one line, with nothing else on it.
    EXPECT_NE(memo.find("\nXX4DEMO1.000 verifying...compiling...loaded successfully\n"), std::string::npos)
        << memo;
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX4DEMO1", "XX5DEMO1"}));
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(fs::exists(home.file("S63SYS/S63-GB contents.csv").toStdString()));
    EXPECT_TRUE(fs::exists(home.file("S63SYS/Products/GB/SERIAL.ENC").toStdString()));
    EXPECT_TRUE(fs::exists(home.file("S63SYS/Products/GB/INFO/PRODUCTS.TXT").toStdString()));
    // A loaded BASE medium is entered in the register of bases, which is what a later UPDATE
    // medium is checked against.
    EXPECT_NE(s63test::ReadFile(home.file("S63SYS/bases.dat").toStdString()).find("GB,WK50-26,20261207,B,1"),
              std::string::npos);
    EXPECT_NE(SessionLog().find("Confidence is High (8)"), std::string::npos);

    // The same set again: the stored contents list shows both cells installed.
    window->ButtonProcessingStop->click();
    Load(set);
    EXPECT_NE(Memo().find("(2 cells have already been installed and have been skipped)"), std::string::npos)
        << Memo();
}

TEST_F(S63Loading, WrongPermitStopsOnlyItsCell)
{
    // The first permit is made for hardware id 99999 and the second for this system's, so only
    // XX4DEMO1 may fail.
    WritePermits({Permit("XX4DEMO1", "99999"), Permit("XX5DEMO1")});
    const std::string set = Folder("GB_PERMIT");
    s63set::WriteSet(set, "BASE", {{"XX4DEMO1", DemoCell("XX4DEMO1")}, {"XX5DEMO1", DemoCell("XX5DEMO1")}},
                     kCellKey, server, sa);
    Load(set);
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX5DEMO1"}));
    const std::string log = SessionLog();
    EXPECT_NE(log.find("SSE 13 - Cell permit is invalid (checksum is incorrect) or is for another system."),
              std::string::npos)
        << log;
    // The memo and the log word the outcome differently. The log has a closing line for each cell,
    // and the refused cell must not keep the next one from getting its own.
    EXPECT_NE(log.find(" XX4DEMO1.000 NOT loaded\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" XX5DEMO1.000 loaded successfully\n"), std::string::npos) << log;
    EXPECT_NE(Memo().find("Cell: XX4DEMO1 (Not present in SENC) Cell files NOT LOADED: 000"),
              std::string::npos)
        << Memo();
}

TEST_F(S63Loading, BadSignatureStopsOnlyItsCell)
{
    WritePermits({Permit("XX4DEMO1"), Permit("XX5DEMO1")});
    const std::string set = Folder("GB_SIGNATURE");
    // The true marks XX4DEMO1 as the cell to receive a bad signature; its permit and its data are
    // in order, so nothing else can stop it.
    s63set::WriteSet(set, "BASE",
                     {{"XX4DEMO1", DemoCell("XX4DEMO1"), true}, {"XX5DEMO1", DemoCell("XX5DEMO1")}}, kCellKey,
                     server, sa);
    Load(set);
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX5DEMO1"}));
    EXPECT_NE(Memo().find("Error: SSE 09 - ENC Signature is invalid"), std::string::npos) << Memo();
    EXPECT_NE(SessionLog().find("XX4DEMO1.000 ERROR: SSE 09 - ENC Signature is invalid"), std::string::npos);
    EXPECT_NE(Memo().find("Cell files not loaded from this exchange set:     1"), std::string::npos)
        << Memo();
}

TEST_F(S63Loading, MissingBaseMediumIsAskedAbout)
{
    WritePermits({Permit("XX4DEMO1")});
    const std::string set = Folder("GB_UPDATE");
    // The last argument is the text of the products list. Its M1 line names 'Base 1' as the base
    // this update needs, and nothing has entered that base in the register.
    s63set::WriteSet(set, "UPDATE", {{"XX4DEMO1", DemoCell("XX4DEMO1")}}, kCellKey, server, sa,
                     "GB WK50-26  UPDATE    20261207 Update of the service\r\n"
                     "M1,GB,WK40_26,'Base 1',20261001\r\n");
    const std::string question =
        "The required BASE media have not been installed yet. Please install \n'Base 1'\n"
        "and then install this UPDATE media.\nContinue anyway?";
    answer = false;
    Load(set);
    // Comparing the whole list checks the wording and also that it was asked exactly once.
    ASSERT_EQ(questions, std::vector<std::string>{question});
    EXPECT_NE(Memo().find("Chart loading aborted! Reason: Aborted by user."), std::string::npos) << Memo();
    EXPECT_TRUE(Installed().empty());

    // Going on anyway loads the cell; an UPDATE medium is not registered as an installed base.
    window->ButtonProcessingStop->click();
    answer = true;
    Load(set);
    // Asked again on the second load: a refusal is not remembered, and the base is still missing.
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_NE(Memo().find("and then install this UPDATE media."), std::string::npos) << Memo();
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX4DEMO1"}));
    // The register, made empty at the start, stays empty.
    EXPECT_EQ(s63test::ReadFile(home.file("S63SYS/bases.dat").toStdString()), "");
}

TEST_F(S63Loading, AbortDuringACellLeavesTheDatabaseAsItWas)
{
    WritePermits({Permit("XX4DEMO1"), Permit("XX5DEMO1")});
    const std::string first = Folder("GB_FIRST");
    s63set::WriteSet(first, "BASE", {{"XX5DEMO1", DemoCell("XX5DEMO1")}}, kCellKey, server, sa);
    // Loads one cell first, so that the abort below has existing content it could damage.
    Load(first);
    ASSERT_EQ(Installed(), (std::set<std::string>{"XX5DEMO1"}));
    window->ButtonProcessingStop->click();

    // Cells certified only by a certificate on the medium: the load asks before the first of them, and the
    // operator aborts while that cell is being prepared.
    DSA* certifier = s63test::MakeKey().release();
    const std::string second = Folder("GB_SECOND");
    // The final true puts the certifier's certificate on the medium itself. SetUp's certificate
    // does not vouch for these cells, and that brings up the question.
    s63set::WriteSet(second, "BASE", {{"XX4DEMO1", DemoCell("XX4DEMO1")}, {"XX5DEMO1", DemoCell("XX5DEMO1")}},
                     kCellKey, server, certifier, {}, true);
    // The key is needed only for signing, so it can go as soon as the set is written.
    DSA_free(certifier);
    // The window has a question hook of its own beside the manager's. It is answered with yes so
    // that the load gets as far as the manager's question.
    window->askYesNo = [](const std::string&) { return true; };
    g_s63Manager->askYesNo = [this](const std::string& text) {
        questions.push_back(text);
        // Asking for the abort from inside the question fixes its moment: the first cell is begun
        // but not stored. The answer is still yes, so the abort request and not a refusal ends the
        // load.
        window->LoadProgress.LoadAbortRequested = true;
        return true;
    };
    Load(second);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "WARNING: One or more of the charts on this media have been signed with\n certificate "
              "included on the same media.\nAuthenticity of the data can therefore not be "
              "independently confirmed.\nDo you want to continue loading charts?");
    // XX5DEMO1 from the first load is still there and XX4DEMO1 was not added.
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX5DEMO1"}));
    const std::string memo = Memo();
    EXPECT_NE(memo.find("Import stopped by user"), std::string::npos) << memo;
    EXPECT_NE(memo.find("Cell files successfully loaded from this exchange set:     0"), std::string::npos)
        << memo;
    EXPECT_EQ(window->ButtonProcessingStop->text(), "Return");
    // An abort ends in an orderly way, so the marker of an interrupted session must be gone; if
    // left, the next start would offer to finalise the database.
    EXPECT_FALSE(
        fs::exists(ce::DatabaseRegistry::DatabasesRoot().toStdString() + "(S63-GB)/dravn-updating.dat"));
    EXPECT_NE(SessionLog().find("Import stopped by user"), std::string::npos);
}

TEST_F(S63Loading, NautiskSetHasItsOwnPageAndDescription)
{
    WritePermits({Permit("XX4DEMO1")});
    const std::string set = Folder("nautisk");
    s63set::WriteSet(set, "BASE", {{"XX4DEMO1", DemoCell("XX4DEMO1")}}, kCellKey, server, sa);
    // These two folders are what makes the difference: the set itself is written like the others,
    // yet it is shown on a page of its own.
    fs::create_directories(set + "/INFO/NAUTISK/DATA");
    fs::create_directories(set + "/INFO/NAUTISK/PRODUCTS");
    window->SelectFolder(QString::fromStdString(set));
    ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartTrummel);
    EXPECT_EQ(window->LabelOstrelTitle->text(), "Nautisk Exchange Set found");
    EXPECT_TRUE(window->LabelOstrelPubDate->text().startsWith("Updated "));
    EXPECT_FALSE(window->CheckBoxKelvaskLoadAIO->isVisible());

    // This page has its own load button. Load expects the ordinary S-63 page, so the waiting is
    // done here.
    window->ButtonOstrelLoadCharts->click();
    QElapsedTimer clock;
    clock.start();
    while (ChartLoadThread::RunningLoaderJobs > 0 && clock.elapsed() < 300000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX4DEMO1"}));
    const std::string log = SessionLog();
    EXPECT_NE(
        log.find(
            "Starting import of Nautisk Exchange Set (United Kingdom Hydrographic Office (AVCS) BASE CD, "
            "Issue: WK50-26)"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("Updating loading queue..."), std::string::npos);
    // For this kind of source the log carries no confidence rating, unlike the ordinary S-63 page.
    EXPECT_EQ(log.find("Confidence is"), std::string::npos) << log;
}

TEST_F(S63Loading, UpdateOutOfSequenceIsRefusedWithTheSchemeText)
{
    WritePermits({Permit("XX4DEMO1")});
    const std::string base = Folder("GB_BASE");
    s63set::WriteSet(base, "BASE", {{"XX4DEMO1", DemoCell("XX4DEMO1")}}, kCellKey, server, sa);
    Load(base);
    ASSERT_EQ(Installed(), (std::set<std::string>{"XX4DEMO1"}));
    window->ButtonProcessingStop->click();

    // The second update of the cell while its first is missing.
    const std::string plain = Folder("XX4DEMO1.002");
    estest::CellHeader header;
    // The header describes update 2 of edition 1, while the database holds only the base file 000.
    // Update 1 is missing, so the sequence is broken.
    header.edtn = "1";
    header.updn = "2";
    header.uadt = "";
    header.isdt = "20240301";
    estest::WriteCell(plain, header);
    s63set::Cell update{"XX4DEMO1", plain};
    // Extension and catalogue comment repeat the header's numbers (002, EDTN=1, UPDN=2), so that
    // the missing update is the only thing to object to.
    update.extension = "002";
    update.comment = "VERSION=1.0,EDTN=1,UPDN=2,ISDT=20240301";
    const std::string set = Folder("GB_UPDATE");
    s63set::WriteSet(set, "UPDATE", {update}, kCellKey, server, sa);
    Load(set);
    // Taken from the manager by its result code, so the test follows the wording; the memo and the
    // log must both carry the same text.
    const std::string sse23 = S63Manager::ResultText(-60);
    EXPECT_NE(Memo().find("XX4DEMO1.002 verifying..." + sse23 + "...skipped"), std::string::npos) << Memo();
    EXPECT_NE(SessionLog().find("XX4DEMO1.002 VERIFICATION ERROR: " + sse23), std::string::npos);
    EXPECT_NE(Memo().find("Cell files not loaded from this exchange set:     1"), std::string::npos)
        << Memo();
}

TEST_F(S63Loading, DecliningMediaWithTheirOwnCertificateIsAskedOnce)
{
    WritePermits({Permit("XX4DEMO1")});
    DSA* certifier = s63test::MakeKey().release();
    const std::string set = Folder("GB_OWN");
    s63set::WriteSet(set, "BASE", {{"XX4DEMO1", DemoCell("XX4DEMO1")}}, kCellKey, server, certifier, {},
                     true);
    DSA_free(certifier);
    window->askYesNo = [](const std::string&) { return true; };
    answer = false;
    // The question comes from the loading thread, which runs below the window's priority.
    int loaderNice = -100;
    g_s63Manager->askYesNo = [this, &loaderNice](const std::string& text) {
        // On Linux this gives the nice value of the calling thread, not of the whole process, so
        // the same call yields the loader's value here and the window's after the load.
        loaderNice = getpriority(PRIO_PROCESS, 0);
        questions.push_back(text);
        return answer;
    };
    Load(set);
    const int windowNice = getpriority(PRIO_PROCESS, 0);
    // 19 is already the lowest priority. If the window runs there, the loader cannot go below it
    // and there is nothing to compare.
    if (windowNice < 19) {
        EXPECT_GT(loaderNice, windowNice);
    }
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(Installed().empty());
    EXPECT_NE(Memo().find("Cell files successfully loaded from this exchange set:     0"), std::string::npos)
        << Memo();

    // The answer holds for the rest of the program's run.
    window->ButtonProcessingStop->click();
    Load(set);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX4DEMO1"}));
}

namespace {

// lstat does not follow links, so a link counts as itself even if its target is gone. The tests
// need this to tell a removed link from a removed target.
bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A folder of the operator's with a file in it, which no load may touch.
std::string Victim(const testsupport::TempProgramFolder& home)
{
    // A file at the top and one a level below, so that a clean-up going through a link shows,
    // however deep it gets. The folder lies in home and goes away with it.
    const std::string victim = home.file("victim").toStdString();
    fs::create_directories(victim + "/inner");
    s63test::WriteFile(victim + "/kept.txt", "kept");
    s63test::WriteFile(victim + "/inner/kept.txt", "kept");
    return victim;
}

} // namespace

// The loader's work folder is made afresh for each load, owner-only below the program folder, and removed
// afterwards. A folder or link planted where such a folder could be guessed (the shared temporary folder
// under a name made from the program folder) is neither used nor cleaned, and a link inside the work folder
// is removed without following it.
TEST_F(S63Loading, WorkFolderIsPrivateAndPlantedOnesAreLeftAlone)
{
    WritePermits({Permit("XX4DEMO1")});
    DSA* certifier = s63test::MakeKey().release();
    const std::string set = Folder("GB_WORK");
    s63set::WriteSet(set, "BASE", {{"XX4DEMO1", DemoCell("XX4DEMO1")}}, kCellKey, server, certifier, {},
                     true);
    DSA_free(certifier);
    window->askYesNo = [](const std::string&) { return true; };
    const std::string victim = Victim(home);
    // The guessed name ends in the first 12 hex digits of the SHA-1 of the program folder's path,
    // so anyone who knows that path can work it out.
    const QByteArray id =
        QCryptographicHash::hash(ProgramFolderPath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const std::string guess = (QDir::tempPath() + "/S63Import-" + QString::fromLatin1(id)).toStdString();
    // Not chart data at all: if the loader took this file for the cell, the load could not
    // succeed.
    const std::string forged = "a forged cell";

    const struct {
        const char* name;
        // Returns false if the situation could not be set up, which is allowed only where the
        // process cannot act as another user.
        std::function<bool()> plant;
    } cases[] = {
        {"link to a folder of the operator", [&] { return symlink(victim.c_str(), guess.c_str()) == 0; }},
        {"folder holding a forged cell",
         [&] {
             fs::create_directories(guess);
             fs::permissions(guess, fs::perms::all);
             s63test::WriteFile(guess + "/XX4DEMO1.000", forged);
             return true;
         }},
        {"folder of another user holding a forged cell",
         [&] {
             return testsupport::RunAsOtherUser([&] {
                 if (mkdir(guess.c_str(), 0777) != 0)
                     return false;
                 // The umask takes bits away from mkdir's mode, so chmod sets 0777 again.
                 chmod(guess.c_str(), 0777);
                 std::ofstream(guess + "/XX4DEMO1.000") << forged;
                 return true;
             });
         }},
    };
    for (const auto& c : cases) {
        // Clears what the case before planted. For a link, remove_all removes the link and leaves
        // its target alone.
        fs::remove_all(guess);
        if (!c.plant()) {
            EXPECT_FALSE(testsupport::CanActAsOtherUser()) << c.name;
            continue;
        }
        // Each case loads into an empty database again.
        ce::DatabaseRegistry::Remove("(S63-GB)");
        fs::remove_all(ce::DatabaseRegistry::DatabasesRoot().toStdString() + "(S63-GB)");
        // The stored contents list goes as well as the database: it would still show the cell as
        // installed, and the load would skip it.
        fs::remove(home.file("S63SYS/S63-GB contents.csv").toStdString());
        // The question is put once in a program run. Without this reset the second case would not
        // be asked, and the probe in the answer below would not run.
        g_s63Manager->IncludedCertificateAnswered = false;

        // Asked while the cell is being prepared: the work folder as the load uses it.
        std::string work;
        struct stat seen {};
        // The question serves as a probe, because the work folder exists while it is asked. The
        // callback refers to locals of this round; Load returns only after the job has ended, and
        // the next round sets a new one.
        g_s63Manager->askYesNo = [&](const std::string&) {
            work = g_s63Manager->WorkFolder;
            // The trailing separator is cut off, because with it lstat would follow a link and
            // report the folder behind it.
            lstat(work.substr(0, work.size() - 1).c_str(), &seen);
            // A link inside the work folder: the clean-up must remove it without emptying the
            // folder it points to.
            symlink(victim.c_str(), (work + "to-victim").c_str());
            return true;
        };
        Load(set);
        ASSERT_FALSE(work.empty()) << c.name;
        // rfind with position 0 is a starts-with check: the folder must lie below the program
        // folder, not in the shared temporary one.
        EXPECT_EQ(work.rfind(home.file("S63SYS/Work/").toStdString(), 0), 0u) << c.name << ": " << work;
        EXPECT_TRUE(S_ISDIR(seen.st_mode)) << c.name;
        EXPECT_EQ(seen.st_uid, geteuid()) << c.name;
        // The mask removes the file type bits; 0700 leaves access to the owner alone.
        EXPECT_EQ(seen.st_mode & 0777, 0700u) << c.name;
        EXPECT_FALSE(Exists(work)) << c.name;
        EXPECT_TRUE(fs::exists(victim + "/kept.txt")) << c.name;
        EXPECT_TRUE(fs::exists(victim + "/inner/kept.txt")) << c.name;
        EXPECT_EQ(Installed(), (std::set<std::string>{"XX4DEMO1"})) << c.name << "\n" << Memo();
        EXPECT_NE(Memo().find("XX4DEMO1.000 verifying...compiling...loaded successfully"), std::string::npos)
            << c.name << "\n"
            << Memo();
        // symlink_status does not follow links, so this runs only for the cases that planted a
        // real folder. The forged file must still have its content.
        if (fs::is_directory(fs::symlink_status(guess))) {
            EXPECT_EQ(s63test::ReadFile(guess + "/XX4DEMO1.000"), forged) << c.name;
        }
        window->ButtonProcessingStop->click();
    }
    // The guessed path is outside home, so nothing else would remove it.
    fs::remove_all(guess);
}

// What a killed load leaves behind goes when the loader starts again: work folders no load holds, the
// importer's staging copies and the logs of cells it began and never finished. Links among them are
// removed without following them; a work folder held by a running load stays.
TEST_F(S63Loading, LeftoversOfAKilledLoadGoAtTheNextStart)
{
    WritePermits({Permit("XX5DEMO1")});
    const std::string set = Folder("GB_FIRST");
    s63set::WriteSet(set, "BASE", {{"XX5DEMO1", DemoCell("XX5DEMO1")}}, kCellKey, server, sa);
    Load(set);
    ASSERT_EQ(Installed(), (std::set<std::string>{"XX5DEMO1"}));
    const auto database = ce::DatabaseRegistry::Find("(S63-GB)");
    ASSERT_TRUE(database.has_value());
    const std::string db = database->folder.toStdString();
    const std::string victim = Victim(home);
    const std::string work = home.file("S63SYS/Work").toStdString();

    // A work folder without a holder, with a copy of the cell at two levels and below it a link,
    // so that both the recursive removal and its stop at links are tested.
    fs::create_directories(work + "/S63Import-dead01/.plain-x1");
    s63test::WriteFile(work + "/S63Import-dead01/XX4DEMO1.000", "cell");
    s63test::WriteFile(work + "/S63Import-dead01/.plain-x1/XX4DEMO1.000", "plain cell");
    symlink(victim.c_str(), (work + "/S63Import-link01").c_str());
    symlink(victim.c_str(), (work + "/S63Import-dead01/to-victim").c_str());
    fs::create_directories(work + "/S63Import-busy01");
    // Holds the folder as a running load would. The object lives to the end of the test, so the
    // hold is in force during the start below.
    FolderHold busy;
    ASSERT_TRUE(busy.Take(QString::fromStdString(work + "/S63Import-busy01")));
    fs::create_directories(db + "cells/.staging-XX4DEMO1-0123/run-0");
    s63test::WriteFile(db + "cells/.staging-XX4DEMO1-0123/XX4DEMO1.000", "cell");
    symlink(victim.c_str(), (db + "cells/.staging-XX4DEMO1-4567").c_str());
    // This log has a start line and no outcome, so it belongs to a cell never finished. The
    // XX6DEMO1 log ends in "NOT loaded" and stays, even though that cell is not in the database.
    s63test::WriteFile(db + "XX4DEMO1.LLL", "14/12/2026 03:00:00 Starting Import for XX4DEMO1\n");
    s63test::WriteFile(db + "XX6DEMO1.LLL",
                       "14/12/2026 03:00:00 Starting Import for XX6DEMO1\nNOT loaded\n\n");
    // Kept to compare afterwards: the log of a stored cell must survive with its content
    // unchanged, not merely exist.
    const std::string storedLog = s63test::ReadFile(db + "XX5DEMO1.LLL");
    ASSERT_FALSE(storedLog.empty());

    // The next start of the loader.
    delete window;
    window = new TCIMainWin();
    CIMainWin = window;
    window->Init();

    const struct {
        std::string path;
        bool stays;
    } expected[] = {
        {work + "/S63Import-dead01", false},
        {work + "/S63Import-link01", false},
        {work + "/S63Import-busy01", true},
        {db + "cells/.staging-XX4DEMO1-0123", false},
        {db + "cells/.staging-XX4DEMO1-4567", false},
        {db + "XX4DEMO1.LLL", false},
        {db + "XX6DEMO1.LLL", true},
        {db + "XX5DEMO1.LLL", true},
        {victim + "/kept.txt", true},
        {victim + "/inner/kept.txt", true},
    };
    // Exists looks at a link itself, so the two link entries tell whether the link went, and the
    // victim entries whether its target was spared.
    for (const auto& e : expected)
        EXPECT_EQ(Exists(e.path), e.stays) << e.path;
    EXPECT_EQ(s63test::ReadFile(db + "XX5DEMO1.LLL"), storedLog);
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX5DEMO1"}));
}

// A cell refused for its CRC is the load's one error: the database it never reached has nothing to
// finalise.
TEST_F(S63Loading, RefusedCrcIsTheOnlyErrorOfTheLoad)
{
    WritePermits({Permit("XX4DEMO1")});
    const std::string set = Folder("GB_CRC");
    s63set::WriteSet(set, "BASE", {{"XX4DEMO1", DemoCell("XX4DEMO1")}}, kCellKey, server, sa);
    std::uint32_t crc = 0;
    // The CRC is taken from the encrypted file as it lies in the set, since that is the value the
    // catalogue lists; the search below confirms it.
    ASSERT_EQ(FileCRC32(crc, set + "/ENC_ROOT/XX4DEMO1/XX4DEMO1.000"), 0);
    const std::string right = CRC32ToText(crc);
    // Zeros, unless the right value happens to be zeros; then ones. The two therefore differ in
    // every case, and eight digits replace eight, so the catalogue's layout is not shifted.
    const std::string wrong = right == "00000000" ? "11111111" : "00000000";
    std::string catalogue = s63test::ReadFile(set + "/ENC_ROOT/CATALOG.031");
    const std::size_t at = catalogue.find(right);
    ASSERT_NE(at, std::string::npos);
    catalogue.replace(at, right.size(), wrong);
    s63test::WriteFile(set + "/ENC_ROOT/CATALOG.031", catalogue);

    Load(set);
    const std::string memo = Memo(), log = SessionLog();
    EXPECT_NE(log.find("XX4DEMO1.000 ERROR: " + S63Manager::ResultText(-46)), std::string::npos) << log;
    // The refused cell must not bring on a second error from finalising, neither in the memo nor
    // in the log.
    EXPECT_EQ(memo.find("Finalize Error"), std::string::npos) << memo;
    EXPECT_EQ(log.find("Finalize Error"), std::string::npos) << log;
    EXPECT_TRUE(Installed().empty());
}
