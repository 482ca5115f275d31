// Choosing a language in the running program: every open window changes at once and back, the stored choice
// starts the program in its language, and damaged language files leave English texts, never empty ones.
#include "common/ScaleControls.h"
#include "overlays/ChartSettingsPanel.h"
#include "platform/vcl/IniFile.h"
#include "scenarios/tests/LanguageTestSupport.h"
#include "settings/LanguageSwitch.h"
#include "settings/LanguageTexts.h"
#include "settings/SetupMenus.h"
#include "settings/TranslatedMessage.h"
#include "settings/WidgetTexts.h"
#include "state/MainIniValues.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "tools/BrgList.h"
#include "windows/targets/TrackDlg.h"
#include "windows/overlays/Int1Dic.h"
#include "windows/userdb/DbObjDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTableWidget>
#include <QPushButton>
#include <QTabWidget>

#include <map>

namespace {

// The Chart Loader window among the program's windows.
QWidget* ChartLoader()
{
    // The window is looked up by name at every call, so no pointer is kept across a restart.
    // Callers use the result directly, which requires that all windows have been started.
    return FindToolWindow("CIMainWin");
}

// What the test looks at, in one place: a text of a control of a window.
struct Probe {
    const char* what;
    // A function and not a stored string, because the same probe is read again after each change
    // of language.
    std::function<QString()> text;
    const char* english;
    // Both expected texts are UTF-8 and are decoded with fromUtf8; as Latin-1 the umlaut in
    // "ZURÜCK" would come out as two characters.
    const char* german;
};

// The tab is found by its page, so the check does not depend on the order of the tabs. A page that
// is not in the control gives index -1 and with it an empty caption, which fails the comparison.
QString TabCaption(QWidget* page)
{
    auto* tabs = Form1->ToolDlg;
    return tabs->tabText(tabs->indexOf(page));
}

std::vector<Probe> Probes()
{
    // The probes cover different kinds of text: hints, tabs, buttons, list entries and window
    // captions. "Route" is the same word in both languages and so only shows that the text is not
    // lost. The help list may be empty, and item(0) would then be null, so its count is asked
    // first.
    return {
        {"exit button hint", [] { return Form1->ExitBtn->toolTip(); }, "Exit Skarvon ?", "Skarvon beenden ?"},
        {"safety page tab", [] { return TabCaption(Form1->TabSafety); }, "Safe", "Sicher"},
        {"hints box", [] { return Form1->findChild<QAbstractButton*>(QStringLiteral("ckHints"))->text(); },
         "Hints", "Hinweise"},
        {"day list", [] { return Form1->Daylight->itemText(0); }, "Day", "Tag"},
        {"route button", [] { return Form1->RouteBtn->text(); }, "Route", "Route"},
        {"tools button", [] { return Form1->ToolBtn->text(); }, "Tools", "Werkzeuge"},
        {"set-up menu", [] { return Form1->cmbSetup->itemText(kSetupChartLoader); }, "Load Charts",
         "Karten laden"},
        {"chart settings page", [] { return Form1->pnCSMain->lblCSPage->text(); }, "Page", "Seite"},
        {"range unit hint", [] { return Form1->btnBrgNm->toolTip(); }, "Change to meters",
         "Auf Meter umschalten"},
        {"keyboard help", [] { return Form1->F1Text->count() ? Form1->F1Text->item(0)->text() : QString(); },
         "F1   Show or hide this help", "F1   Diese Hilfe zeigen oder verbergen"},
        {"chart loader caption", [] { return ChartLoader()->windowTitle(); }, "Chart Loader", "Kartenlader"},
        {"chart loader button",
         [] { return ChartLoader()->findChild<QPushButton*>(QStringLiteral("ButtonReturn"))->text(); },
         "RETURN TO MEDIA LIST", "ZURÜCK ZUR MEDIENLISTE"},
    };
}

// The language name serves only to label a failure; the flag selects the column. EXPECT is used so
// that one wrong text does not hide the others.
void ExpectTexts(const char* language, bool german)
{
    for (const Probe& p : Probes())
        EXPECT_EQ(p.text(), QString::fromUtf8(german ? p.german : p.english)) << language << ": " << p.what;
}

// Every text the windows show, by control and property.
std::map<std::tuple<QObject*, int, int>, QString> AllTexts()
{
    // The key needs all three parts: the entries of one combo box share object and property and
    // differ only in the index. Since the key holds the control's address, two collections can be
    // compared only while the same windows exist.
    std::map<std::tuple<QObject*, int, int>, QString> all;
    // Besides the main window only top-level widgets with a name are read; nameless ones are
    // passed over.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window == Form1 || !window->objectName().isEmpty())
            for (const ShownText& t : CollectShownTexts(window))
                all[{t.object, static_cast<int>(t.property), t.index}] = t.text;
    return all;
}

// The warnings the language switch logs.
QStringList LoggedWarnings;
// Takes the place of Qt's message handler while it is installed. Messages without the language
// mark are dropped and not passed on, so it should be in place only around the switches under
// test.
void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("<Language>")))
        LoggedWarnings << text;
}

// SetUp prepares the home folder but does not start the program, so a test can still write
// settings that the start must find. Most tests then start the windows, put a language file of
// their own in the home folder if they need one, and choose a language, which reads the file and
// sets the texts. What such a file does not name is shown in English.
class LanguageSwitchingTest : public LanguageFixture {
protected:
    void SetUp() override
    {
        LanguageFixture::SetUp();
        PrepareDemoHome();
    }
    // The main window with its tool pages and the chart loader open, as the operator opens them.
    void StartWithChartLoader()
    {
        ASSERT_NO_FATAL_FAILURE(StartAllWindows());
        ASSERT_NO_FATAL_FAILURE(OpenToolPages());
        // The menu returns to its title after each choice: its entry is clicked in the open list.
        QComboBox* menu = Form1->cmbSetup;
        menu->showPopup();
        QAbstractItemView* list = menu->view();
        // The entry's rectangle is usable only once the list is on the screen; before that the
        // click below could miss it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect place = list->visualRect(menu->model()->index(kSetupChartLoader, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        // The loader opens as a result of the click, so the test waits until it is visible before
        // reading its texts.
        ASSERT_TRUE(testsupport::WaitUntil([] { return ChartLoader()->isVisible(); }));
    }
    void WriteLanguage(const QByteArray& bytes)
    {
        // Opening for writing empties the file, so it holds only the given bytes. They are flushed
        // when the QFile goes out of scope, before the caller chooses the language. Windows
        // already showing German change only with the next choice.
        QFile file(home.file(QStringLiteral("deutsch.lng")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray German()
    {
        // Read from the language folder and not from the home folder, so a file written by
        // WriteLanguage has no effect here. A file that cannot be opened gives an empty array,
        // which the caller has to check.
        QFile file(QDir(LanguageDir()).filePath(QStringLiteral("deutsch.lng")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(LanguageSwitchingTest, OperatorsChoiceSwitchesEveryOpenWindowAndBack)
{
    ASSERT_NO_FATAL_FAILURE(StartWithChartLoader());
    ASSERT_EQ(Form1->cmbLanguage->itemText(0), QStringLiteral("english")) << "English comes first";
    ExpectTexts("english", false);

    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    ExpectTexts("deutsch", true);
    const int chosen = SetupParameters.language; // a packed field: compared through a copy
    EXPECT_EQ(chosen, 1);
    // The table of numbered texts must follow the switch as well, not only the texts on controls.
    EXPECT_EQ(LanguageTexts[53], QStringLiteral("Jetzt einspielen"));
    // The pointer is parked near the form's corner, so its later place is the work of the message.
    // In a form of 1280 by 800 the expected point is 1281 / 2 - 25 = 615 across and 801 / 2 + 60 =
    // 460 down.
    QCursor::setPos(Form1->mapToGlobal(QPoint(5, 5)));
    ShowTranslatedMessage("C-Map", 109, kMessageWarning);
    ASSERT_FALSE(boxes.empty());
    // The pointer waits near the box's button.
    EXPECT_EQ(QCursor::pos(),
              Form1->mapToGlobal(QPoint((Form1->width() + 1) / 2 - 25, (Form1->height() + 1) / 2 + 60)));
    EXPECT_EQ(boxes.back().text, QStringLiteral("Die Karte kann in diesem Maßstab nicht gezeigt werden."));
    ASSERT_TRUE(WaitForSettledChart());
    Form1->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("MainWindowDeutsch.png")));
    ChartLoader()->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("ChartLoaderDeutsch.png")));

    // The toolkit's own words too: a question's buttons.
    const auto yesNo = [] {
        // A new box is made at each call and never shown. Its button texts are set when the
        // buttons are created, so a box kept from before the switch would not answer the question.
        // The & marks the shortcut letter.
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text() + QLatin1Char('/') + box.button(QMessageBox::No)->text();
    };
    EXPECT_EQ(yesNo(), QStringLiteral("&Ja/&Nein"));

    // The way back is tested too: the English words must replace the German ones everywhere,
    // although English was in place before the first switch.
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("english")));
    ExpectTexts("english", false);
    EXPECT_EQ(yesNo(), QStringLiteral("&Yes/&No"));
    const int english = SetupParameters.language;
    EXPECT_EQ(english, 0);
    ShowTranslatedMessage("C-Map", 109, kMessageWarning);
    EXPECT_EQ(boxes.back().text, QStringLiteral("The chart cannot be shown at this scale."));
}

TEST_F(LanguageSwitchingTest, TheInt1DictionaryShowsItsOwnTitlesWhateverTheLanguage)
{
    ASSERT_NO_FATAL_FAILURE(StartWithChartLoader());
    // German is chosen before the dictionary is opened, so its English titles are not just left
    // over from the start.
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    auto* button = Form1->findChild<QAbstractButton*>(QStringLiteral("btnInt1Dic"));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_NE(Int1Dic, nullptr);
    ASSERT_TRUE(Int1Dic->isVisible());
    EXPECT_EQ(Int1Dic->windowTitle(), QStringLiteral("INT-1 Dictionary"));
    EXPECT_EQ(Int1Dic->Grid->horizontalHeaderItem(0)->text(), QStringLiteral("INT-1"));
    EXPECT_EQ(Int1Dic->Grid->horizontalHeaderItem(1)->text(), QStringLiteral("Description"));
}

// A language file written with the keys the language files use puts each text on its control: one marker
// per key, read back from the window it names.
TEST_F(LanguageSwitchingTest, EachKeyOfAWrittenFileReachesItsControl)
{
    ASSERT_NO_FATAL_FAILURE(StartWithChartLoader());
    const struct {
        const char* section;
        const char* key;
        const char* window;
        const char* object; // empty: the window's caption
        // Tells which text of the control is meant. The index counts only for list entries and
        // grid columns; it is 0 for captions.
        TextProperty property;
        int index;
    } keys[] = {
        {"ArpaDlg", "3", "ArpaDlg", "ckActive", TextProperty::Caption, 0},
        {"ArpaDlg", "4", "ArpaDlg", "Save", TextProperty::Caption, 0},
        {"ArpaDlg", "10", "ArpaDlg", "btnOwn", TextProperty::Caption, 0},
        {"ListDlg", "2", "DbObj", "btnRetour", TextProperty::Caption, 0},
        {"ListDlg", "8b", "DbObj", "cmbSort", TextProperty::Item, 1},
        {"SymbolDlg", "1", "SymbDlg", "", TextProperty::WindowCaption, 0},
        {"SymbolDlg", "9", "SymbDlg", "btnEditSymb", TextProperty::Caption, 0},
        {"TrackDlg", "14", "TrackDlg", "gbSecondary", TextProperty::Caption, 0},
        {"TrackDlg", "7", "TrackDlg", "txFrom", TextProperty::Caption, 0},
        {"WeatherDlg", "26", "WeatherDlg2", "chbCustomTotalWaves", TextProperty::Caption, 0},
        {"WeatherDlg", "1b", "WeatherDlg2", "cmbGraphType", TextProperty::Item, 1},
        {"FormMU", "2", "FormMU", "BtnMUAddNew", TextProperty::Caption, 0},
        {"FormMU", "31", "FormMU", "LabelMultiAttrAvailable", TextProperty::Caption, 0},
        {"FormMU", "32", "FormMU", "LabelMultiAttrSelected", TextProperty::Caption, 0},
        {"CRoutesDlg", "15", "CRoutesDlg", "LabelPassages", TextProperty::Caption, 0},
        {"WpDlg", "14", "WpDlg", "Grid", TextProperty::Column, 7},
        {"WpDlg", "16", "WpDlg", "Grid", TextProperty::Column, 10},
        {"ReplayDlg", "8", "AisDbDlg", "", TextProperty::WindowCaption, 0},
        {"ReplayDlg", "1", "ReplayDlg", "btnStart", TextProperty::Caption, 0},
        {"SarDlg", "5", "SarDlg", "rgStart", TextProperty::Caption, 0},
        {"SetupPort", "4", "SetupPort", "ckBoth", TextProperty::Caption, 0},
        {"QueryDlg", "4", "QueryDlg", "ckWarning", TextProperty::Caption, 0},
        {"QueryDlg", "5", "QueryDlg", "rbMinutes", TextProperty::Caption, 0},
        {"SimDlg", "6", "SimDlg", "CancelBtn", TextProperty::Caption, 0},
        {"MarCalc", "1", "MarCalc", "gbCalc", TextProperty::Caption, 0},
        {"WeatherDlg", "0", "WeatherDlg2", "", TextProperty::WindowCaption, 0},
        {"WeatherDlg", "4", "WeatherDlg2", "sbtAlarms", TextProperty::Caption, 0},
        {"WeatherDlg", "11c", "WeatherDlg2", "cmbCursorInfo", TextProperty::Item, 2},
        {"WeatherDlg", "13", "WeatherDlg2", "sbtUnits", TextProperty::Caption, 0},
        {"WeatherDlg", "19", "WeatherDlg2", "lblCursorInfo", TextProperty::Caption, 0},
    };
    // The rows of one section are not all next to each other, as with WeatherDlg, so the lines are
    // gathered by section and each heading is written once.
    std::map<std::string, QByteArray> sections;
    for (const auto& k : keys)
        sections[k.section] += QByteArray(k.key) + "=<" + k.section + " " + k.key + ">\r\n";
    QByteArray file;
    for (const auto& [name, lines] : sections)
        file += QByteArray("[") + name.c_str() + "]\r\n" + lines;
    ASSERT_NO_FATAL_FAILURE(WriteLanguage(file));
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    for (const auto& k : keys) {
        // The section and the window can have different names: SymbolDlg texts belong to the
        // window SymbDlg, and key 8 of ReplayDlg is the caption of AisDbDlg. That is why the table
        // has a column for each.
        QWidget* window = FindToolWindow(k.window);
        ASSERT_NE(window, nullptr) << k.window;
        // An empty object name means the window itself, which is where its caption is kept.
        QObject* object = *k.object ? window->findChild<QObject*>(QString::fromLatin1(k.object)) : window;
        ASSERT_NE(object, nullptr) << k.window << "." << k.object;
        EXPECT_EQ(WidgetText(object, k.property, k.index).toStdString(),
                  std::string("<") + k.section + " " + k.key + ">")
            << k.window << "." << k.object;
    }
}

// "Allow, max dev." in the past-track window lets the route-picking button pick tracks: ticking it applies
// the language again, and the button's hint comes from the key for that case.
TEST_F(LanguageSwitchingTest, TrackConversionSwitchesTheRoutePickingHint)
{
    SetupParameters.track_to_route = 0;
    ASSERT_NO_FATAL_FAILURE(StartWithChartLoader());
    // The two keys carry different markers, so the hint shows which one was used.
    ASSERT_NO_FATAL_FAILURE(
        WriteLanguage("[BtnHint]\r\n11=<pick a route>\r\n11b=<pick a route or a track>\r\n"));
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    EXPECT_EQ(Form1->btnPickRt->toolTip(), QStringLiteral("<pick a route>"));
    TrackDlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(TrackDlg));
    // A real click, since the box's own handler has to store the setting and apply the language.
    // No language is chosen between here and the check of the hint.
    ClickBox(TrackDlg->ckTrack2Route);
    ASSERT_EQ(SetupParameters.track_to_route, 1);
    EXPECT_EQ(Form1->btnPickRt->toolTip(), QStringLiteral("<pick a route or a track>"));
    // The second click must bring back the first key's text, so the choice follows the setting in
    // both directions.
    ClickBox(TrackDlg->ckTrack2Route);
    ASSERT_EQ(SetupParameters.track_to_route, 0);
    EXPECT_EQ(Form1->btnPickRt->toolTip(), QStringLiteral("<pick a route>"));
    TrackDlg->hide();
}

// The first line of the past-track period list names the custom span the line stands for, in the unit
// word of the language: one hour in the singular, more in the plural.
TEST_F(LanguageSwitchingTest, FirstPeriodLineNamesTheCustomSpan)
{
    ASSERT_NO_FATAL_FAILURE(StartAllWindows());
    QWidget* window = FindToolWindow("TrackDlg");
    ASSERT_NE(window, nullptr);
    auto* periods = window->findChild<QComboBox*>(QStringLiteral("cbTimeLast"));
    ASSERT_NE(periods, nullptr);
    // The languages alternate, so each row is a real change of language and the list is written
    // again. The spans cover the singular (1.0), whole numbers shown without decimals (2.0 gives
    // "2") and a fraction, which takes the plural and keeps the point in German: "1.5 Stunden".
    const struct {
        double hours;
        const char* language;
        const char* first;
    } cases[] = {
        {2.0, "deutsch", "2 Stunden"},   {1.0, "english", "1 hour"},    {1.0, "deutsch", "1 Stunde"},
        {2.0, "english", "2 hours"},     {6.0, "deutsch", "6 Stunden"}, {12.0, "english", "12 hours"},
        {1.5, "deutsch", "1.5 Stunden"}, {1.0, "english", "1 hour"},
    };
    for (const auto& c : cases) {
        MainIniValues.MainWindowIni.tracksHoursOptionValue = c.hours;
        // An entry other than the first is selected, because rewriting the list could lose the
        // selection, and a fall back to 0 has to be noticed.
        periods->setCurrentIndex(3);
        ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QString::fromLatin1(c.language)));
        EXPECT_EQ(periods->itemText(0), QString::fromLatin1(c.first)) << c.language << " " << c.hours;
        // The count shows that the lines were replaced and not added to the old ones.
        EXPECT_EQ(periods->count(), 11);
        EXPECT_EQ(periods->currentIndex(), 3) << "the chosen period stays";
    }
    // Only the first line depends on the custom span; the next one keeps its fixed text, leading
    // blank included. The last row left the list in English.
    EXPECT_EQ(periods->itemText(1), QStringLiteral(" 12 hours"));
}

// Texts the switch builds from what the station has: the radar button's hint with a video source, the port
// window's caption with the station's address and route replication, the copy date's lead word.
TEST_F(LanguageSwitchingTest, TextsBuiltFromTheStationsSettings)
{
    ASSERT_NO_FATAL_FAILURE(StartAllWindows());
    QWidget* ports = FindToolWindow("SetupPort");
    ASSERT_NE(ports, nullptr);
    // A reference, so the assignments below change the program's own settings; the copy on the
    // next line is what puts them back at the end.
    MainWindowIniFields& video = MainIniValues.MainWindowIni;
    const MainWindowIniFields saved = video;
    const bool replicating = ServiceMarkers.RouteReplicationActive;
    // A fixed address, so that the expected caption does not depend on the machine running the
    // test.
    Form1->OwnIpText = "10.1.2.3";

    // With a further video source at 1 the hint names both mouse buttons; with -1, as set further
    // down, only the overlay is named.
    video.ecdisVideoSource = 0;
    video.otherVideoSource[0] = 1;
    ServiceMarkers.RouteReplicationActive = true;
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    EXPECT_EQ(Form1->RadarBtn->toolTip(),
              QStringLiteral("Links: Radarüberlagerung, rechts: Video umschalten"));
    EXPECT_EQ(Form1->RadarBtn2->toolTip(), Form1->RadarBtn->toolTip());
    EXPECT_EQ(ports->windowTitle(), QStringLiteral("NMEA-Dateneingänge (own IP:10.1.2.3, replication)"));
    // The word stands in quotes inside the date format, because Qt would otherwise read some of
    // its letters as parts of the date.
    EXPECT_EQ(Form1->dtCopyFrom->displayFormat(), QStringLiteral("'von 'dd.MMM.yy"));
    auto* speed = Form1->WpPanel->findChild<QPushButton*>(QStringLiteral("btnWpSpd"));
    ASSERT_NE(speed, nullptr);
    // The button names the kind of speed in use, so the expected word follows the setting instead
    // of assuming one.
    EXPECT_EQ(speed->text(),
              QString::fromUtf8(SetupParameters.wp_eta_curr ? "aktuelle Fahrt" : "geplante Fahrt"));

    // Changed before the next choice: these texts are put together when a language is applied, so
    // the new settings show only after it.
    video.otherVideoSource[0] = -1;
    ServiceMarkers.RouteReplicationActive = false;
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("english")));
    EXPECT_EQ(Form1->RadarBtn->toolTip(), QStringLiteral("Radar overlay"));
    EXPECT_EQ(ports->windowTitle(), QStringLiteral("Nmea data inputs (own IP:10.1.2.3)"));
    EXPECT_EQ(Form1->dtCopyFrom->displayFormat(), QStringLiteral("'from 'dd.MMM.yy"));
    EXPECT_EQ(speed->text(),
              QString::fromUtf8(SetupParameters.wp_eta_curr ? "current speed" : "planned speed"));
    // Checks the text on the screen and not only the format, so the quotes must have been taken as
    // such and do not appear.
    EXPECT_TRUE(Form1->dtCopyFrom->text().startsWith(QStringLiteral("from ")))
        << Form1->dtCopyFrom->text().toStdString();

    video = saved;
    ServiceMarkers.RouteReplicationActive = replicating;
}

// Open lists take the new words at once: the object list's sort label, and the bearing list's button that
// imports while the list is empty.
TEST_F(LanguageSwitchingTest, OpenListsTakeTheNewWordsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartAllWindows());
    ASSERT_NE(BrgList, nullptr);
    // An empty bearing list is what makes the button offer the import; RefreshGrid brings the
    // button in line with the emptied list.
    BrgList->bearingListState.bearingList.clear();
    BrgList->RefreshGrid();
    SetToolWindowVisible("DbObj", true);
    auto* list = dynamic_cast<TDbObjDlg*>(FindToolWindow("DbObj"));
    ASSERT_TRUE(list && list->isVisible());
    list->cmbSort->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. It is
    // emitted by hand so that the window updates its sort label.
    emit list->cmbSort->activated(1);
    EXPECT_EQ(list->txTxt->text(), QStringLiteral("map center"));
    EXPECT_EQ(BrgList->btnExport->text(), QStringLiteral("Import"));

    // The button's two words come from different sections: the export word from BrgList 9, the
    // import word from ListDlg 6. As the list is empty, <import> must appear; <export> would show
    // that the switch ignored the state of the list.
    ASSERT_NO_FATAL_FAILURE(
        WriteLanguage("[BrgList]\r\n9=<export>\r\n[ListDlg]\r\n6=<import>\r\n10b=<centre>\r\n"));
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    EXPECT_EQ(list->txTxt->text(), QStringLiteral("<centre>"));
    EXPECT_EQ(BrgList->btnExport->text(), QStringLiteral("<import>"));
    SetToolWindowVisible("DbObj", false);
}

// The route-check button's hint is the file's for a route not yet checked (BtnHint 23b), set by the route
// bar's refresh.
TEST_F(LanguageSwitchingTest, RouteCheckHintComesFromItsKeys)
{
    ASSERT_NO_FATAL_FAILURE(StartAllWindows());
    ASSERT_NO_FATAL_FAILURE(WriteLanguage("[BtnHint]\r\n23=<dangers>\r\n23b=<check>\r\n"));
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    // Clicked only while the bar is hidden, so that the click opens it; the hint is refreshed
    // along with the bar.
    if (!Form1->RouteBar->isVisible())
        QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
    ASSERT_TRUE(Form1->RouteBar->isVisible());
    Form1->iTimers1Timer1(nullptr);
    // The timer handlers are called by hand, so the test does not wait for the clock. After the
    // change back to English this one runs again, because the hint is checked only after the bar's
    // next refresh.
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(Form1->btnRtDng->toolTip(), QStringLiteral("<check>"));
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("english")));
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(Form1->btnRtDng->toolTip(), QStringLiteral("Check the route"));
}

TEST_F(LanguageSwitchingTest, StoredChoiceStartsInItsLanguage)
{
    // Written before the start, since the stored choice has to take effect without any operator
    // action. The number is the place in the language list, where 1 is deutsch.
    IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteInteger("ShipData", "language", 1);
    ASSERT_NO_FATAL_FAILURE(StartWithChartLoader());
    EXPECT_EQ(Form1->cmbLanguage->currentText(), QStringLiteral("deutsch"));
    ExpectTexts("deutsch at start", true);
}

TEST_F(LanguageSwitchingTest, StoredChoiceBeyondTheListStartsInEnglish)
{
    // The list has no entry 5. The start must fall back to the first entry, English, instead of
    // leaving the list without a selection.
    IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteInteger("ShipData", "language", 5);
    ASSERT_NO_FATAL_FAILURE(StartWithChartLoader());
    EXPECT_EQ(Form1->cmbLanguage->currentIndex(), 0);
    ExpectTexts("english", false);
}

// A damaged or incomplete language file: what it lacks shows in English, nothing is left empty, the damage
// is logged.
TEST_F(LanguageSwitchingTest, DamagedLanguageFilesFallBackToEnglish)
{
    ASSERT_NO_FATAL_FAILURE(StartWithChartLoader());
    // Taken while everything is still in English. It is the list of texts that must be present, in
    // some language, after every damaged file.
    const auto english = AllTexts();
    const QByteArray german = German();
    ASSERT_FALSE(german.isEmpty());
    QByteArray garbage;
    // Repeatable noise, the same at each run: the first bytes are 13, 252 and 235. As 7919 is odd,
    // all 256 byte values occur, zero and line ends among them.
    for (int i = 0; i < 5000; ++i)
        garbage.append(static_cast<char>((i * 7919 + 13) % 256));
    // Only the headings are renamed. The lines below them stay in the file but no longer belong to
    // a section under its known name.
    QByteArray withoutSections = german;
    for (const char* section : {"[ToolBar]", "[MenuSafety]", "[CIMainWin]", "[F1Text]"})
        withoutSections.replace(section, "[Removed]");
    // The last case begins with the complete German file and yet expects English throughout: one
    // line of 70000 characters makes the whole file unusable, not only that line.
    const struct {
        const char* what;
        QByteArray bytes;
        bool someGerman; // the part the file still has is German
    } cases[] = {
        {"cut in the middle of a line", german.left(german.size() / 3), true},
        {"garbage bytes", garbage, false},
        {"sections missing", withoutSections, true},
        {"empty", QByteArray(), false},
        {"a line too long to read", german + "\r\n[Notice]\r\n1=" + QByteArray(70000, 'x') + "\r\n", false},
    };
    // Installed after the start, so only warnings from the switches below are gathered; the former
    // handler is put back after the last case.
    const auto previous = qInstallMessageHandler(RecordWarning);
    for (const auto& c : cases) {
        // Cleared for each case, so every damaged file has to cause a warning of its own.
        LoggedWarnings.clear();
        ASSERT_NO_FATAL_FAILURE(WriteLanguage(c.bytes));
        ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
        EXPECT_FALSE(LoggedWarnings.isEmpty()) << c.what;
        const auto shown = AllTexts();
        // Each text known from the English windows must still be there, and blanks alone count as
        // lost. The words themselves are not compared, because a partly readable file rightly
        // mixes both languages.
        for (const auto& [control, text] : english) {
            const auto now = shown.find(control);
            EXPECT_TRUE(now != shown.end() && !now->second.trimmed().isEmpty())
                << c.what << ": " << std::get<0>(control)->objectName().toStdString() << " lost \""
                << text.toStdString() << "\"";
        }
        // The comparison is made through std::string, since comparing two char pointers would
        // compare addresses. The texts below belong to what the renamed sections held and must be
        // English, while the rest of the file still gives German.
        if (c.what == std::string("sections missing")) {
            EXPECT_EQ(Form1->ExitBtn->toolTip(), QStringLiteral("Exit Skarvon ?"));
            EXPECT_EQ(TabCaption(Form1->TabSafety), QStringLiteral("Safe"));
            EXPECT_EQ(ChartLoader()->windowTitle(), QStringLiteral("Chart Loader"));
            EXPECT_EQ(Form1->F1Text->item(0)->text(), QStringLiteral("F1   Show or hide this help"));
        }
        if (c.someGerman)
            EXPECT_EQ(Form1->findChild<QWidget*>(QStringLiteral("TabAis")) ? TabCaption(Form1->TabAis)
                                                                           : QString(),
                      QStringLiteral("Ziele"))
                << c.what;
        else
            ExpectTexts(c.what, false);
        // Going back to English makes the next choice of deutsch a real change that reads the
        // newly written file, and shows that a damaged file leaves nothing behind.
        ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("english")));
        ExpectTexts("back to english", false);
    }
    qInstallMessageHandler(previous);
}

} // namespace
