/*
 * Draws each list of text lines on a printer page of its own, through one painter that stays open
 * for the whole job. Rows follow at a fixed pitch, without wrapping or a page break inside a list.
 */
#include "routes/TextPagePrinting.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr int kPrintLeft = 200;
constexpr int kPrintTop = 200;

} // namespace

void PrintTextPages(const std::vector<QStringList>& pages)
{
    // Without a printer the job ends at once, as a failing print does.
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull() || pages.empty())
        return;
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    QFont font(QStringLiteral("Courier New"), 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // Measured for the printer, so the pitch is in the device units that drawText uses.
    const int lineHeight = QFontMetrics(font, &printer).height();
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // The painter already starts on page one.
        if (page > 0 && !printer.newPage())
            break;
        for (int row = 0; row < pages[page].size(); ++row)
            painter.drawText(kPrintLeft, kPrintTop + row * lineHeight, pages[page][row]);
    }
    painter.end();
}
