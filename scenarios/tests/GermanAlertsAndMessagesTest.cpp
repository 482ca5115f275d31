// The started program switched to German as the operator does it: the alert panel, the alert list, the
// chart notices and the questions of the main window's commands speak German, and English again after
// switching back.
#include "alerts/AlarmList.h"
#include "app/FormCreation.h"
#include "overlays/ChartNotices.h"
#include "scenarios/fixture/StartupFixture.h"
#include "settings/TranslatedMessage.h"
#include "state/ToolWindowLookup.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <cstring>
#include <map>

namespace {

class GermanAlertsAndMessagesTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        for (const FormCreationEntry& e : FormCreationOrder)
            if ((std::strcmp(e.instance, "AlarmList") == 0 || std::strcmp(e.instance, "WeatherDlg2") == 0) &&
                e.create)
                made.push_back(e.create());
        ASSERT_NE(AlarmList, nullptr);
        ASSERT_NE(AlarmMgr, nullptr);
    }
    void TearDown() override
    {
        if (AlarmMgr)
            AlarmMgr->Clear(1261, 261);
        // The language and the notices' words are the process's: the next test starts in English.
        if (Form1 && Form1->cmbLanguage->currentIndex() != 0)
            ChooseLanguage(QStringLiteral("english"));
        CurrentLanguageName = "english";
        for (const QPointer<QWidget>& w : made)
            delete w.data();
        StartupFixture::TearDown();
    }
    static void ChooseLanguage(const QString& name)
    {
        const int index = Form1->cmbLanguage->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        ChooseByKeys(Form1->cmbLanguage, index);
        ASSERT_EQ(Form1->cmbLanguage->currentIndex(), index);
    }
    static QString NoticeText(int key)
    {
        for (const ChartNotice& n : Form1->chartNotices.Notices())
            if (n.key == key)
                return n.text;
        return {};
    }
    static void Save(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    std::vector<QPointer<QWidget>> made;
};

// An alert raised after the switch shows in German on the panel and in the list, with the list's titles
// and status words; the chart notices carry German words.
TEST_F(GermanAlertsAndMessagesTest, AlertsAndChartNoticesFollowTheLanguage)
{
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    AlarmMgr->Raise(1261, 261, "");
    auto* panel = Form1->findChild<QLabel*>(QStringLiteral("Notice"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(TickUntil([panel] { return !panel->text().isEmpty(); }));
    EXPECT_EQ(panel->text(), QStringLiteral("VON DER BAHN"));

    QTest::mouseClick(Form1->btnAlert, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitUntil([] { return AlarmList->isVisible(); }));
    auto* grid = AlarmList->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("VON DER BAHN"));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("Aktiv"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Meldung"));
    Save(Form1, "german_alert_panel.png");
    Save(AlarmList, "german_alert_list.png");

    // Keys and notices are numbered apart: key 7 is notice 8, key 11 notice 15.
    EXPECT_EQ(NoticeText(1), QStringLiteral("Keine ENC verfügbar"));
    EXPECT_EQ(NoticeText(8), QStringLiteral("Überlappung"));
    EXPECT_EQ(NoticeText(15), QStringLiteral("ECS : NICHT ZUR NAVIGATION VERWENDEN"));
    EXPECT_EQ(NoticeText(14), QStringLiteral("Relative Vektoren"));

    // Back in English, the same alert and notices read as built.
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("english")));
    ASSERT_TRUE(TickUntil([panel] { return panel->text() == QLatin1String("OFF TRACK"); }))
        << panel->text().toStdString();
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("OFF TRACK"));
    EXPECT_EQ(NoticeText(15), QStringLiteral("ECS : NOT TO BE USED FOR NAVIGATION"));
}

// Alerts raised with a text that names what their title names: the list gives the title's translation in
// German, the raised text in English.
TEST_F(GermanAlertsAndMessagesTest, AlertListTranslatesTheSystemsOwnAlerts)
{
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    AlarmMgr->Raise(1257, 257, "Crossing safety contour");
    AlarmMgr->Raise(1271, 271, "Final WP passed");
    QTest::mouseClick(Form1->btnAlert, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitUntil([] { return AlarmList->isVisible(); }));
    auto* grid = AlarmList->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    const auto listed = [grid] {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1))
                texts << grid->item(r, 1)->text();
        return texts;
    };
    AlarmList->UpdateList();
    EXPECT_TRUE(listed().contains(QStringLiteral("Sicherheitskontur überquert"))) << listed().join('/').toStdString();
    EXPECT_TRUE(listed().contains(QStringLiteral("Letzter WP"))) << listed().join('/').toStdString();
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("english")));
    AlarmList->UpdateList();
    EXPECT_TRUE(listed().contains(QStringLiteral("Crossing safety contour"))) << listed().join('/').toStdString();
    EXPECT_TRUE(listed().contains(QStringLiteral("Final WP passed"))) << listed().join('/').toStdString();
}

// A question of a main-window command asks in German: a click on the distance counter asks whether to
// set it to zero.
TEST_F(GermanAlertsAndMessagesTest, CommandQuestionsAskInGerman)
{
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    ASSERT_NE(Form1->iOdometer1, nullptr);
    boxes.clear();
    QTest::mouseClick(Form1->iOdometer1, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Auf null setzen?"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Gesamtdistanz"));
}

// German words longer than their buttons and menus are set smaller, never cut: the tool bar's
// "Grundeinst." and "Werkzeuge", the band button "Ansteuerung", the set-up page's menu and input-status
// button; back in English they are set as built.
TEST_F(GermanAlertsAndMessagesTest, LongerWordsFitTheirControls)
{
    Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
    QCoreApplication::processEvents();
    const auto fits = [](QWidget* w) {
        const QString text = qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                               : qobject_cast<QComboBox*>(w)->currentText();
        const int room = w->width() - (qobject_cast<QComboBox*>(w) ? 24 : 6);
        return QFontMetrics(w->font()).horizontalAdvance(text) <= room;
    };
    const auto controls = [] {
        std::vector<QWidget*> all;
        for (const char* name :
             {"DefBtn", "DefBtn2", "ToolBtn", "ToolBtn2", "Ebtn", "Ebtn2", "cmbSetup", "btnNmeaData"})
            if (auto* w = Form1->findChild<QWidget*>(QString::fromLatin1(name)); w && w->isVisible())
                all.push_back(w);
        return all;
    };
    ASSERT_GE(controls().size(), 4u);
    std::map<QWidget*, QFont> built;
    for (QWidget* w : controls())
        built[w] = w->font();
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    QCoreApplication::processEvents();
    for (QWidget* w : controls())
        EXPECT_TRUE(fits(w)) << w->objectName().toStdString();
    Save(Form1, "german_captions_fit.png");
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("english")));
    QCoreApplication::processEvents();
    for (QWidget* w : controls())
        EXPECT_EQ(w->font(), built[w]) << w->objectName().toStdString();
}

// The weather window's captions in German are shown whole.
TEST_F(GermanAlertsAndMessagesTest, WeatherWindowCaptionsAreWhole)
{
    QWidget* weather = FindToolWindow("WeatherDlg2");
    ASSERT_NE(weather, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    weather->show();
    QCoreApplication::processEvents();
    Save(weather, "german_weather_window.png");
    const auto whole = [](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->wordWrap() || label->text().isEmpty() || label->width() >= label->sizeHint().width();
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return QFontMetrics(combo->font()).horizontalAdvance(combo->currentText()) <= combo->width() - 32;
        auto* button = qobject_cast<QAbstractButton*>(w);
        return !button || button->text().isEmpty() ||
               QFontMetrics(button->font()).horizontalAdvance(button->text()) <= button->width() - 6;
    };
    for (const char* name : {"sbtEasyCyclones", "sbtTimeline", "lblCursorInfo", "cmbCursorInfo"}) {
        auto* w = weather->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(whole(w)) << name << " " << w->width();
    }
    weather->hide();
}

} // namespace
