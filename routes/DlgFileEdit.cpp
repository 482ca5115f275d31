// The text window.
#include "routes/DlgFileEdit.h"

#include "common/ScaleControls.h"
#include "state/MainWindowLink.h"
#include "state/ToolWindowLookup.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Cp1252.h"
#include "routes/RouteCsvTable.h"
#include "routes/RouteFileName.h"
#include "routes/RouteLstFile.h"
#include "routes/TextPagePrinting.h"
#include "routes/TextWindowRequest.h"
#include "settings/TranslatedMessage.h"
#include "state/RouteRecords.h"
#include "state/TickClock.h"
#include "userdb/TDbObj.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <cstring>

// Set by the constructor, so it names the window made last.
TDlgFileEdit* DlgFileEdit = nullptr;

namespace {

constexpr int kRowsPerPage = 67;
constexpr int kButtonHeight = 25;

// Both tables run in the order of RouteListFileType, one lower: entry 0 belongs to kListFileLst. A
// new type has to be added at the same place in the enum and in both tables.
const char* const kRouteFilters[] = {"Dravn LST file (*.lst)", "Excel CSV file (*.csv)", "Text file (*.txt)",
                                     "PDF file (*.pdf)"};
const char* const kRouteExtensions[] = {".lst", ".csv", ".txt", ".pdf"};

// The save dialog lives while it is open: it prompts before overwriting and leaves the current folder.
struct OpenSaveDialog {
    // Puts the address of this local dialog into the owner's SaveDialog, and the destructor clears
    // it before the dialog member is destroyed. Each early return of a save therefore leaves
    // SaveDialog null and not dangling.
    explicit OpenSaveDialog(TDlgFileEdit* owner) : dialog(owner), slot(owner->SaveDialog)
    {
        dialog.setObjectName(QStringLiteral("SaveDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::AnyFile);
        slot = &dialog;
    }
    ~OpenSaveDialog() { slot = nullptr; }
    QFileDialog dialog;
    QFileDialog*& slot;
};

} // namespace

int RouteListFileTypeOf(const QString& fileName)
{
    // The part after the last dot counts, so "Route.v2.CSV" becomes ".csv" and gives 2. A name
    // without an extension becomes "." and matches none.
    const QString suffix = QStringLiteral(".") + QFileInfo(fileName).suffix().toLower();
    for (int i = 0; i < 4; ++i)
        if (suffix == QString::fromLatin1(kRouteExtensions[i]))
            return i + 1;
    return kListFileOther;
}

std::vector<QStringList> PrintedPages(const QStringList& lines, int headerLines)
{
    std::vector<QStringList> pages;
    const int header = std::clamp(headerLines, 0, static_cast<int>(lines.size()));
    const QStringList head = lines.mid(0, header);
    QStringList page = head;
    for (int i = header; i < lines.size(); ++i) {
        // The repeated header takes part of the 67 rows: with 3 header lines a page holds 64
        // others, so 130 of them fill pages of 64, 64 and 2. Testing before the line is added
        // avoids an empty page after an exactly full one.
        if (page.size() == kRowsPerPage) {
            pages.push_back(page);
            page = head;
        }
        page.push_back(lines[i]);
    }
    // The page in progress is added even without further lines, so an empty text still gives one
    // page.
    pages.push_back(page);
    return pages;
}

TDlgFileEdit::TDlgFileEdit(QWidget* owner) : ShowHideSteps(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    DlgFileEdit = this;
    setObjectName(QStringLiteral("DlgFileEdit"));
    setWindowTitle(QStringLiteral("Text Edit"));
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13);
    font.setBold(true);
    font.setStyleHint(QFont::Monospace);
    Memo->setFont(font);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setDefault(true);
    OKBtn = new QPushButton(QStringLiteral("Save"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    PrintBtn = new QPushButton(QStringLiteral("Print"), this);
    PrintBtn->setObjectName(QStringLiteral("PrintBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    // FormResize uses the memo and the three buttons without a null check, so they must exist
    // before the first resize event.
    resize(755, 400);
}

TDlgFileEdit::~TDlgFileEdit()
{
    // A newer window may have taken the pointer over, and that one must stay reachable.
    if (DlgFileEdit == this)
        DlgFileEdit = nullptr;
}

void TDlgFileEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TDlgFileEdit::FormShow()
{
    if (QWidget* report = FindToolWindow("FormReport"); report && report->isVisible())
        report->hide();
    // The request is copied into the members here, so it has to be filled before the window is
    // shown; Save and Print then go by the copies.
    routeMode = TextWindow.secondFlag;
    logMode = TextWindow.encLog;
    headerLines = TextWindow.contentKind;
    // Without a full size in the request the window keeps its present one. This comes before the
    // move below, which calculates with the width and height.
    if (TextWindow.width > 0 && TextWindow.height > 0)
        resize(TextWindow.width, TextWindow.height);
    // At the bottom of the main window, the right edge on the chart area's.
    if (MainWindowLink* main = MainWindow(); main && main->ChartArea()) {
        QWidget* chart = main->ChartArea();
        const QPoint chartRight = chart->mapToGlobal(QPoint(chart->width(), 0));
        QWidget* window = main->Window();
        // The move sets the frame's corner, so the frame width is taken off: a chart edge at 1600
        // and a frame 771 wide give x = 829.
        move(chartRight.x() - frameGeometry().width(),
             window->geometry().top() + window->height() - height());
    }
    const QString path = QString::fromStdString(TextWindow.path);
    setWindowTitle(path);
    // Emptied before the file is opened, so a file that cannot be read shows an empty memo and not
    // the text of the showing before.
    Memo->clear();
    Memo->setReadOnly(TextWindow.readOnly);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // The memo works with bare line feeds; WriteMemo puts the carriage returns back.
        Memo->setPlainText(
            FromCp1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

void TDlgFileEdit::FormResize()
{
    // At 755 by 400 the usable width is 747 and a button is 249 wide, at x 4, 253 and 502. The
    // memo ends at y 367 and the buttons start at 371, which leaves a gap of 4.
    const int w = width() - 8;
    Memo->setGeometry(4, 4, w, height() - kButtonHeight - 12);
    const int third = w / 3;
    const int y = height() - kButtonHeight - 4;
    CancelBtn->setGeometry(4, y, third, kButtonHeight);
    OKBtn->setGeometry(4 + third, y, third, kButtonHeight);
    PrintBtn->setGeometry(4 + 2 * third, y, third, kButtonHeight);
}

void TDlgFileEdit::FormHide()
{
    if (QAbstractButton* print = MainWindow() ? MainWindow()->Control(MainControl::btnPrintRt).top : nullptr)
        print->setChecked(false);
    // The modes are cleared here and in the request, so the next showing is a plain text window
    // unless its request sets them again. The file type is kept, and the next route save proposes
    // it.
    routeMode = logMode = false;
    TextWindow.secondFlag = false;
    TextWindow.encLog = false;
}

void TDlgFileEdit::CancelBtnClick()
{
    hide();
}

bool TDlgFileEdit::WriteMemo(const QString& path)
{
    QString text = Memo->toPlainText();
    // The closing line feed is added before the conversion, so it becomes a full line end too:
    // "A", line feed, "B" is written as two lines that both end in CR LF. An empty memo stays an
    // empty file.
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return WriteFileAtomically(path, ToCp1252(text));
}

void TDlgFileEdit::ShowSaved(const QString& path)
{
    const QString said = FromCp1252(LanguageText("AuxText", 40, "The route has been saved as"));
    // Both texts go into one arg call, which fills the places in a single pass; a "%1" within the
    // path is then left as it is.
    ShowMessageBox(this, QStringLiteral("%1 %2").arg(said, QDir::toNativeSeparators(path)),
                   QStringLiteral("Saved"), MB_OK);
}

void TDlgFileEdit::OKBtnClick()
{
    if (routeMode) {
        SaveRouteList();
        return;
    }
    const QString path = QString::fromStdString(TextWindow.path);
    OpenSaveDialog open(this);
    SaveDialog->setNameFilters({QStringLiteral("Text file (*.txt)")});
    SaveDialog->setDirectory(QFileInfo(path).absolutePath());
    SaveDialog->selectFile(QFileInfo(path).fileName());
    // Leaving on a cancelled dialog also skips the usage log below.
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return;
    // The text goes where the operator chose to save it.
    WriteMemo(SaveDialog->selectedFiles().front());
    if (logMode && Reports.writeEncUsageLog)
        Reports.writeEncUsageLog(tickClock.TickLocalTime);
}

void TDlgFileEdit::SaveRouteList()
{
    const QString path = QString::fromStdString(TextWindow.path);
    OpenSaveDialog open(this);
    QStringList filters;
    for (const char* f : kRouteFilters)
        filters << QString::fromLatin1(f);
    SaveDialog->setNameFilters(filters);
    SaveDialog->setDirectory(QFileInfo(path).absolutePath());
    // Keeps the index into the filters and extensions within 0 to 3, since fileType is a public
    // member and can also hold kListFileOther.
    const int type = std::clamp(fileType, 1, 4);
    SaveDialog->selectNameFilter(filters[type - 1]);
    QString proposed;
    // The name is a fixed array that may be filled to its end, so strnlen bounds the read. A colon
    // cannot stand in a Windows file name; such a route is proposed as "*" with the extension, for
    // example "*.csv". Without a name the field stays empty.
    if (CurrentRoute && CurrentRoute->name[0] != '\0') {
        const QString name = QString::fromLatin1(
            CurrentRoute->name, static_cast<int>(strnlen(CurrentRoute->name, sizeof CurrentRoute->name)));
        proposed = (name.contains(u':') ? QStringLiteral("*") : name) +
                   QString::fromLatin1(kRouteExtensions[type - 1]);
    }
    SaveDialog->selectFile(proposed);
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return;
    QString chosen = SaveDialog->selectedFiles().front();
    // A selected filter that is not in the list gives -1 + 1 = 0, and the name is then taken
    // without ConfirmRouteFileName.
    const int filter = static_cast<int>(filters.indexOf(SaveDialog->selectedNameFilter())) + 1;
    if (filter >= 1)
        chosen = ConfirmRouteFileName(this, chosen, filters[filter - 1],
                                      QString::fromLatin1(kRouteExtensions[filter - 1]));
    // The folder of this path is where the next save dialog opens, until a new request replaces
    // it.
    TextWindow.path = chosen.toStdString();
    // The extension of the final name decides the format, not the filter. A name with some other
    // extension falls through to the text branch.
    const int kind = RouteListFileTypeOf(chosen);
    if (kind == kListFilePdf) {
        // The route report window makes the PDF; without it there is nothing to save.
        if (FindToolWindow("FormReport") == nullptr)
            return;
        fileType = kListFilePdf;
        // The PDF is left to the linked function, and this path returns without ShowSaved and
        // without hiding the window.
        if (Reports.saveRoutePdf)
            Reports.saveRoutePdf(this, chosen);
        return;
    }
    if (kind == kListFileCsv) {
        fileType = kListFileCsv;
        R_typ& route = *CurrentRoute;
        // The table is made from the route record and its stored notes, as the LST file is from
        // the record; text typed into the memo goes into neither.
        WriteFileAtomically(
            chosen, RouteCsvText(route, DbObj.ReadObjectNotes(static_cast<std::int32_t>(route.id), 1)));
        hide();
    } else if (kind == kListFileLst) {
        fileType = kListFileLst;
        SaveRouteLstFile(*CurrentRoute, chosen);
        hide();
    } else {
        fileType = kListFileTxt;
        // The text branch writes the memo as it stands, edits included, and leaves the window
        // open.
        WriteMemo(chosen);
    }
    ShowSaved(chosen);
}

void TDlgFileEdit::PrintBtnClick()
{
    // The route list prints as the route report.
    if (routeMode && Reports.printRouteReport && Reports.printRouteReport())
        return;
    // Reached outside route mode, and in route mode when the report link is empty or returns
    // false.
    PrintMemo();
    if (logMode && Reports.writeEncUsageLog)
        Reports.writeEncUsageLog(tickClock.TickLocalTime);
}

void TDlgFileEdit::PrintMemo()
{
    // The split keeps empty lines, so blank rows of the memo take up rows on paper too.
    PrintTextPages(PrintedPages(Memo->toPlainText().split(u'\n'), headerLines));
}
