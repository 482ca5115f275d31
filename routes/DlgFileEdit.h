// The text window: shows the text file named in the text window request in a memo, saves and prints it.
// For the route print command it runs in route mode, where Save writes the current route as a route
// sentence file, a spreadsheet table or a text file.
#pragma once

#include "common/ShowHideSteps.h"

#include <QStringList>
#include <QWidget>

#include <ctime>
#include <functional>
#include <vector>

class QFileDialog;
class QPlainTextEdit;
class QPushButton;

// The file types of a save in route mode, in the order of the save dialog's filters.
enum RouteListFileType : int {
    kListFileOther = 0,
    kListFileLst = 1,
    kListFileCsv = 2,
    kListFileTxt = 3,
    kListFilePdf = 4
};

// The type a file name's extension names (case ignored), kListFileOther when none of the four.
int RouteListFileTypeOf(const QString& fileName);

// The printed pages of memo lines: each page starts with the first `headerLines` lines, the rest follow;
// a page holds 67 rows.
std::vector<QStringList> PrintedPages(const QStringList& lines, int headerLines);

// What the text window asks of the route report window and the voyage records; the form table fills it
// when it makes the window. Empty members do nothing.
struct TextWindowReportLinks {
    // The route list prints as the route report; false (the memo prints) without the report window.
    std::function<bool()> printRouteReport;
    // The route list saved as a PDF report.
    std::function<bool(QWidget* owner, const QString& path)> saveRoutePdf;
    // The ENC-usage log written anew after the log was saved or printed.
    std::function<void(const std::tm& local)> writeEncUsageLog;
};

class TDlgFileEdit : public ShowHideSteps<QWidget> {
public:
    explicit TDlgFileEdit(QWidget* owner = nullptr);
    ~TDlgFileEdit() override;

    // Given by the form table when it makes the window.
    TextWindowReportLinks Reports;

    void FormShow() override;
    void FormResize();
    void FormHide() override;
    void OKBtnClick();
    void CancelBtnClick();
    void PrintBtnClick();

    QPlainTextEdit* Memo = nullptr;
    QPushButton *CancelBtn = nullptr, *OKBtn = nullptr, *PrintBtn = nullptr;
    QFileDialog* SaveDialog = nullptr; // while the save dialog is open

    // Mode of the present showing, from the request (cleared when the window hides).
    bool routeMode = false;
    bool logMode = false;
    int fileType = kListFileLst; // last file type saved in route mode
    int headerLines = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SaveRouteList();
    bool WriteMemo(const QString& path);
    void ShowSaved(const QString& path);
    void PrintMemo();
};

extern TDlgFileEdit* DlgFileEdit;
