// The program's own mark symbols: simple figures, letters and digits, one per symbol code, so that every
// symbol the mariner can choose shows on the bar and on the chart.
#include "overlays/DrawnSymbolSheet.h"

#include "overlays/PaletteColours.h"

#include <QPainter>
#include <QPolygon>

namespace {

constexpr int kCell = 17;
constexpr int kColumns = 51;
constexpr int kRows = 8;
constexpr int kBlack = 0;
constexpr int kWhite = 255;
// The colour-table entry each colour row paints with (UpdateSymbolSheetColours fills them).
constexpr int kRowEntry[kRows] = {kBlack, 249, 252, 250, 245, 253, 254, 248};

// The figure of `code` on a 16 x 16 canvas, drawn in black on white.
void DrawFigure(QPainter& p, int code)
{
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    const QRect box(2, 2, 12, 12);
    const QPolygon up({QPoint(8, 2), QPoint(14, 14), QPoint(2, 14)});
    const QPolygon diamond({QPoint(8, 1), QPoint(15, 8), QPoint(8, 15), QPoint(1, 8)});
    if (code < 10 || code == 50) {
        if (code % 2 == 1)
            p.setBrush(Qt::black);
        switch (code / 2) {
        case 0:
            p.drawEllipse(box);
            break;
        case 1:
            p.drawRect(box);
            break;
        case 2:
            p.drawPolygon(up);
            break;
        case 3:
            p.drawPolygon(diamond);
            break;
        case 4:
            if (code == 8) {
                p.drawLine(8, 1, 8, 15);
                p.drawLine(1, 8, 15, 8);
            } else {
                p.drawLine(2, 2, 14, 14);
                p.drawLine(14, 2, 2, 14);
            }
            break;
        default: // 50: the event mark's square with its diagonal
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            p.drawLine(14, 2, 2, 14);
            break;
        }
        return;
    }
    static const char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+*#?";
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar::fromLatin1(kCharacters[code - 10])));
}

} // namespace

QImage DrawnSymbolSheet()
{
    QImage sheet(kColumns * kCell, kRows * kCell, QImage::Format_Indexed8);
    sheet.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        sheet.setColor(i, qRgb(i, i, i));
    sheet.fill(kBlack);
    for (int code = 0; code < kColumns; ++code) {
        QImage figure(16, 16, QImage::Format_RGB32);
        figure.fill(Qt::white);
        {
            QPainter p(&figure);
            DrawFigure(p, code);
        }
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool ink = qGray(figure.pixel(x, y)) < 128;
                sheet.setPixel(code * kCell + x, y, ink ? kBlack : kWhite);
                for (int row = 1; row < kRows; ++row)
                    sheet.setPixel(code * kCell + x, row * kCell + y, ink ? kRowEntry[row] : kBlack);
            }
    }
    return sheet;
}

bool LoadSymbolSheetOrDrawn(const QString& path)
{
    if (LoadSymbolSheet(path))
        return true;
    SymbolSheet = DrawnSymbolSheet();
    UpdateSymbolSheetColours();
    return false;
}
