// The chart loader's import questions reach the operator through the import error report, as the main
// window's do: the button pressed is the answer, and without the report the cell is loaded (continue).
#include "chartlibrary/FormCCErrorReport.h"
#include "chartloader/ChartLoadThread.h"
#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/LoadProgress.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ImportQuestion, LoaderAsksThroughTheErrorReport)
{
    LoadProgressState loader;
    ChartLoadThread thread(loader);
    thread.importMessageHandler = nullptr;
    // No report window: nobody can answer, the load goes on with the cell.
    EXPECT_EQ(thread.PostImportMessage("bad cell", "GB100001.000"), 1);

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
        EXPECT_EQ(shown, QStringLiteral("Chart: GB100001.000\nEdition number is wrong"));
    }

    // The report names the chart first; the importer's own chart and loading lines go, and for Norwegian
    // cells the two known insignificant warnings, which a closing line counts.
    const std::string warnings =
        "Chart: NO3A0001\r\nLoading chart NO3A0001.000\r\n"
        "Error: [LG0101]  meaningless value of 'watlev' in <Underwater/awash rock>\r\n"
        "Non critical errors\r\n"
        "ERROR: [LG0063] (T1553) VALUE OF 'SCAMIN' IS ABOVE COMPILATION SCALE (OBJECT IS INVISIBLE)\r\n"
        "Error: [LG0101]  meaningless value of 'watlev' in <Underwater/awash rock>";
    const struct {
        const char* cell;
        const char* shown;
    } cases[] = {
        {"NO3A0001", "Chart: NO3A0001\nNon critical errors\n(3 insignificant warnings were supressed)"},
        {"GB100001",
         "Chart: GB100001\nError: [LG0101]  meaningless value of 'watlev' in <Underwater/awash rock>\n"
         "Non critical errors\n"
         "ERROR: [LG0063] (T1553) VALUE OF 'SCAMIN' IS ABOVE COMPILATION SCALE (OBJECT IS INVISIBLE)\n"
         "Error: [LG0101]  meaningless value of 'watlev' in <Underwater/awash rock>"},
    };
    for (const auto& c : cases) {
        QString shown;
        QTimer::singleShot(0, report, [&] {
            shown = report->MemoCCError->toPlainText();
            report->grab().save(QDir(testsupport::TestOutputDir()).filePath("import_question_report.png"));
            report->BtnCCErrorSkip->click();
        });
        EXPECT_EQ(thread.PostImportMessage(warnings, c.cell), 2);
        EXPECT_EQ(shown.toStdString(), c.shown);
    }
    delete report;
}

} // namespace
