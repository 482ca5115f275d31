// The chart loader's import questions reach the operator through the import error report, as the main
// window's do: the button pressed is the answer, and without the report the cell is skipped.
#include "chartlibrary/FormCCErrorReport.h"
#include "chartloader/ChartLoadProgress.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "chartlibrary_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        static QApplication app(argc, argv); // lives for the whole test program
    }
}

TEST(ImportQuestion, LoaderAsksThroughTheErrorReport)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureApplication();
    ChartLoadThread thread;
    thread.importMessageHandler = nullptr;
    // No report window: the cell is skipped.
    EXPECT_EQ(thread.PostImportMessage("bad cell", "GB100001.000"), 2);

    auto* report = new TFormCCErrorReport();
    struct Case {
        QPushButton* TFormCCErrorReport::*button;
        int answer;
    };
    for (const Case& c :
         {Case{&TFormCCErrorReport::BtnCCErrorContinue, 1}, Case{&TFormCCErrorReport::BtnCCErrorSkip, 2},
          Case{&TFormCCErrorReport::BtnCCErrorStop, 3}}) {
        QString shown;
        QTimer::singleShot(0, report, [&] {
            shown = report->MemoCCError->toPlainText();
            (report->*c.button)->click();
        });
        EXPECT_EQ(thread.PostImportMessage("Edition number is wrong", "GB100001.000"), c.answer);
        EXPECT_EQ(shown, QStringLiteral("Edition number is wrong"));
    }
    delete report;
}

} // namespace
