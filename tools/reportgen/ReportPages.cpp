/*
 * Lays a report out on A4 pages and paints them to SVG files, a PDF or the default printer.
 * Paginate first splits the rows into page ranges by counting line heights, and PaintPage then
 * draws one range, so the heights counted in the one have to match the steps of y in the other.
 * The split is complete before painting starts, which gives the total for "Page 1 of 3". SVG
 * output uses the caller's colours and one file per page; PDF and print go through PaintAll with
 * the default colours.
 */
#include "ReportPages.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <numeric>

namespace {

// The page in tenths of a millimetre (A4 portrait).
constexpr int kPageWidth = 2100;
constexpr int kPageHeight = 2970;
constexpr int kMargin = 120;
constexpr int kLine = 52;
constexpr int kTitleLine = 90;
constexpr int kTextPixels = 36;
constexpr int kTitlePixels = 60;

// The row range excludes `to`; equal values mean a page without rows, as when the closing lines
// get a page of their own.
struct Page {
    bool first = false;
    std::size_t from = 0, to = 0; // rows
    bool closing = false;
};

// One line for the cells plus the lines of the note, so a two-line note gives 3. PaintPage splits
// the note at the same character.
int RowLines(const ReportDocument::Row& row)
{
    return 1 + (row.note.isEmpty() ? 0 : static_cast<int>(row.note.count(u'\n')) + 1);
}

// Height down to the first row, with the blank line above the captions: three heading lines give
// 90 + 52 * 4 + 52 = 350 on the first page, while a later page takes 104.
int HeadHeight(const ReportDocument& doc, bool first)
{
    const int head = first ? kTitleLine + kLine * (static_cast<int>(doc.heading.size()) + 1) : kLine;
    return head + kLine; // column captions
}

std::vector<Page> Paginate(const ReportDocument& doc)
{
    std::vector<Page> pages;
    // Counted from the top margin: 2970 - 240 - 52 = 2678. A later page holds 49 one-line rows,
    // since 104 + 49 * 52 = 2652 and a fiftieth would reach 2704.
    const int bottom = kPageHeight - 2 * kMargin - kLine; // the page number line
    Page page{true, 0, 0, false};
    int used = HeadHeight(doc, true);
    for (std::size_t i = 0; i < doc.rows.size(); ++i) {
        const int h = RowLines(doc.rows[i]) * kLine;
        // A page takes at least one row, however tall; without the second test an oversized row
        // would leave a page without rows before it.
        if (used + h > bottom && page.to > page.from) {
            pages.push_back(page);
            page = Page{false, i, i, false};
            used = HeadHeight(doc, false);
        }
        used += h;
        page.to = i + 1;
    }
    // The closing lines stay together, with a blank line before them; if they do not fit below the
    // rows, they move to a page with captions only.
    const int closing = kLine * (static_cast<int>(doc.closing.size()) + 1);
    if (used + closing > bottom && page.to > page.from) {
        pages.push_back(page);
        page = Page{false, doc.rows.size(), doc.rows.size(), false};
    }
    page.closing = true;
    pages.push_back(page);
    return pages;
}

void PaintPage(QPainter& p, const ReportDocument& doc, const Page& page, int number, int count,
               const ReportColours& colours)
{
    // The logical page is scaled to the device here, so the same lengths and pixel font sizes
    // serve for SVG, PDF and printer resolutions.
    p.setWindow(0, 0, kPageWidth, kPageHeight);
    p.fillRect(QRect(0, 0, kPageWidth, kPageHeight), colours.background);
    p.setPen(colours.text);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kTextPixels);
    QFont bold = font;
    bold.setBold(true);
    QFont title = bold;
    title.setPixelSize(kTitlePixels);
    const int width = kPageWidth - 2 * kMargin;
    int y = kMargin;
    if (page.first) {
        p.setFont(title);
        p.drawText(QRect(kMargin, y, width, kTitleLine), Qt::AlignLeft | Qt::AlignVCenter, doc.title);
        y += kTitleLine;
        p.setFont(font);
        for (const QString& line : doc.heading) {
            p.drawText(QRect(kMargin, y, width, kLine), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += kLine;
        }
    }
    y += kLine;
    // Widths are shares of the text width: 1, 2, 1 over 1860 give edges at 120, 585, 1515 and
    // 1980. A total of zero is replaced by 1 to keep the division defined.
    const double total = std::accumulate(doc.widths.begin(), doc.widths.end(), 0.0);
    std::vector<int> x{kMargin};
    for (double w : doc.widths)
        x.push_back(x.back() + static_cast<int>(w / (total > 0 ? total : 1.0) * width));
    // Texts beyond the number of widths are dropped, and y moves down one line even when there are
    // no texts.
    const auto cells = [&](const QStringList& texts) {
        for (qsizetype c = 0; c < texts.size() && c + 1 < static_cast<qsizetype>(x.size()); ++c)
            p.drawText(QRect(x[static_cast<std::size_t>(c)] + 6, y, x[static_cast<std::size_t>(c) + 1] -
                                 x[static_cast<std::size_t>(c)] - 12, kLine),
                       Qt::AlignLeft | Qt::AlignVCenter, texts[c]);
        y += kLine;
    };
    p.fillRect(QRect(kMargin, y, width, kLine), colours.face);
    p.setFont(bold);
    cells(doc.columns);
    p.setFont(font);
    for (std::size_t r = page.from; r < page.to; ++r) {
        const ReportDocument::Row& row = doc.rows[r];
        cells(row.cells);
        if (!row.note.isEmpty()) {
            QFont italic = font;
            italic.setItalic(true);
            p.setFont(italic);
            for (const QString& line : row.note.split(u'\n')) {
                p.drawText(QRect(x.size() > 1 ? x[1] + 6 : kMargin, y, width, kLine),
                           Qt::AlignLeft | Qt::AlignVCenter, line);
                y += kLine;
            }
            p.setFont(font);
        }
        p.drawLine(kMargin, y, kMargin + width, y);
    }
    if (page.closing) {
        y += kLine;
        p.setFont(bold);
        for (const QString& line : doc.closing) {
            p.drawText(QRect(kMargin, y, width, kLine), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += kLine;
        }
    }
    p.setFont(font);
    p.drawText(QRect(kMargin, kPageHeight - kMargin - kLine, width, kLine), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Page %1 of %2").arg(number).arg(count));
}

// Pages painted one after the other on a device whose next page comes from `next`.
template <class Next>
bool PaintAll(QPaintDevice& device, const ReportDocument& doc, const ReportColours& colours, Next next)
{
    const std::vector<Page> pages = Paginate(doc);
    QPainter p;
    if (!p.begin(&device))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The device already has its first page when painting begins, so a new one is requested
        // only from the second on.
        if (i > 0 && !next())
            return false;
        PaintPage(p, doc, pages[i], static_cast<int>(i) + 1, static_cast<int>(pages.size()), colours);
    }
    return p.end();
}

} // namespace

QColor ReportColourOf(long long value)
{
    // Keeps the low 32 bits, so -2147483643 and 2147483653 both become 0x80000005 and give white.
    const auto v = static_cast<std::uint32_t>(value);
    if (v & 0x80000000u) {
        // The system colours the program passes: window text, window and button face.
        switch (v & 0xFFu) {
        case 5:
            return Qt::white;
        case 8:
            return Qt::black;
        case 15:
            return QColor(0xF0, 0xF0, 0xF0);
        default:
            return Qt::gray;
        }
    }
    // Red sits in the lowest byte: 255 gives pure red and 16711680 pure blue.
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

bool WriteSvgPages(const ReportDocument& doc, const ReportColours& colours, const QString& folder, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("Cannot create the page folder %1").arg(folder);
        return false;
    }
    const std::vector<Page> pages = Paginate(doc);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("page%1.svg").arg(i + 1, 4, 10, QLatin1Char('0')));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("Cannot write page %1").arg(path);
            return false;
        }
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(QSize(kPageWidth, kPageHeight));
        svg.setViewBox(QRect(0, 0, kPageWidth, kPageHeight));
        QPainter p;
        if (!p.begin(&svg)) {
            error = QStringLiteral("Cannot paint page %1").arg(path);
            return false;
        }
        PaintPage(p, doc, pages[i], static_cast<int>(i) + 1, static_cast<int>(pages.size()), colours);
        // The generator writes its output when painting ends, so this has to come before the
        // commit. A return before the commit leaves an existing page file as it was.
        p.end();
        if (!file.commit()) {
            error = QStringLiteral("Cannot write page %1").arg(path);
            return false;
        }
    }
    return true;
}

bool WritePdf(const ReportDocument& doc, const QString& path, QString& error)
{
    // Written aside and renamed, so a failed run leaves an earlier file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Cannot write %1").arg(path);
        return false;
    }
    {
        // The block ends the writer's life before the commit below closes the file it writes to.
        // Zero margins let the logical page, which has its own margins, cover the whole sheet.
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(doc.title);
        pdf.setCreator(QStringLiteral("Route and chart reports"));
        if (!PaintAll(pdf, doc, ReportColours{}, [&] { return pdf.newPage(); })) {
            error = QStringLiteral("Cannot lay out the PDF pages");
            return false;
        }
    }
    if (!file.commit()) {
        error = QStringLiteral("Cannot write %1").arg(path);
        return false;
    }
    return true;
}

bool PrintReport(const ReportDocument& doc, QString& error)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        error = QStringLiteral("No printer is installed.");
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(doc.title);
    if (!PaintAll(printer, doc, ReportColours{}, [&] { return printer.newPage(); })) {
        error = QStringLiteral("The printer refused the report.");
        return false;
    }
    return true;
}
