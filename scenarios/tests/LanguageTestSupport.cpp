// The running program with every window it creates, for the language tests.
#include "scenarios/tests/LanguageTestSupport.h"

#include "alerts/AlarmList.h"
#include "app/FormCreation.h"
#include "common/ScaleControls.h"
#include "net450/Manage450Win.h"
#include "settings/LanguageTexts.h"
#include "settings/TranslatedMessage.h"

#include <QTabWidget>
#include <QToolButton>

// Deletes what StartAllWindows collected before the base teardown runs, then puts the language
// globals back, because they outlive a test and the next one expects English and language number
// 0. The main window is never in `windows`, so this loop does not touch it.
void LanguageFixture::TearDown()
{
    for (QWidget* w : windows)
        delete w;
    windows.clear(); // the Chart Loader window clears its own instance pointer
    AlarmList = nullptr;
    StartupFixture::TearDown();
    CurrentLanguageName = "english";
    SetupParameters.language = 0;
    RestoreDisplayPresets(); // their labels came from the language
    LanguageTexts = {};
}

void LanguageFixture::StartAllWindows()
{
    for (const FormCreationEntry& entry : FormCreationOrder) {
        // An entry without a create function builds no window and is skipped.
        if (!entry.create)
            continue;
        QWidget* w = entry.create();
        // A name the window gave itself is kept; only an unnamed one takes the instance name.
        if (w->objectName().isEmpty())
            w->setObjectName(QString::fromLatin1(entry.instance));
        if (w != Form1)
            windows.push_back(w);
    }
    startupState.FormsCreated = true;
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    Form1->iTimers1Timer3(nullptr);
    Form1->iTimers1Timer3(nullptr);
    Form1->StopTimers();
    ASSERT_FALSE(startupState.FatalStop);
}

void LanguageFixture::OpenToolPages()
{
    // Two tool buttons exist; the visible one is clicked, and only while the pages are closed.
    QAbstractButton* tools = Form1->ToolBtn->isVisible() ? Form1->ToolBtn : Form1->ToolBtn2;
    if (!Form1->ToolDlg->isVisible())
        QTest::mouseClick(tools, Qt::LeftButton);
    ASSERT_TRUE(Form1->ToolDlg->isVisible());
    for (int i = 0; i < Form1->ToolDlg->count(); ++i)
        Form1->ToolDlg->setCurrentIndex(i);
    Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
    QCoreApplication::processEvents();
}

void LanguageFixture::ChooseLanguage(const QString& name)
{
    const int index = Form1->cmbLanguage->findText(name);
    // findText returns -1 for a missing name, so the test stops here before ChooseByKeys gets an
    // invalid index.
    ASSERT_GE(index, 0) << name.toStdString();
    ChooseByKeys(Form1->cmbLanguage, index);
    ASSERT_EQ(Form1->cmbLanguage->currentIndex(), index);
}
