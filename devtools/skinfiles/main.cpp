// skinfiles <output folder>
// Draws the pictures of the skinned panels and writes them as the skin archive "qiv2.dat" (the outline
// and the day and dusk faces of the docking conning panel and of the autopilot panel) and the empty
// anchor plot "Anchor.bmp". Outlines paint everything outside the instrument white. Run it again when the
// panels' layout changes and commit what it writes to tools/Skin/.
#include "tools/SkinArchive.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr QSize kDockingSize(280, 553);
constexpr QSize kAutopilotSize(137, 370);
// The instrument's outline inside the docking panel's picture; the margin is the panel's shadow room.
const QRect kDockingBody(13, 13, 254, 530);
const QRect kAutopilotBody(0, 0, 137, 370);

// The face's band of the instrument's name at the top.
constexpr int kBandHeight = 14;

// Stored with a palette: the archive stays small.
QByteArray Bmp(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)
        .save(&buffer, "BMP");
    return bytes;
}

QPainterPath Body(const QRect& body, int corner)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(body), corner, corner);
    return path;
}

// White outside the instrument, black inside.
QImage Outline(const QSize& size, const QRect& body, int corner)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(Body(body, corner));
    return picture;
}

// A plain metal face in a few flat colours (the archive stores pictures with a palette), a bevelled rim,
// screws in the corners and the maker's mark at the foot; `dim` for dusk and night.
QImage Face(const QSize& size, const QRect& body, int corner, bool dim, const char* maker)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(20, 20, 20));
    QPainter p(&picture);
    const int metal = dim ? 34 : 96;
    const int rim = dim ? 70 : 170;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(rim, rim, rim + 4));
    p.drawPath(Body(body, corner));
    p.setBrush(QColor(metal, metal, metal + 4));
    p.drawPath(Body(body.adjusted(3, 3, -3, -3), corner - 3));
    p.setBrush(QColor(dim ? 60 : 150, dim ? 60 : 150, dim ? 60 : 150));
    const QRect inner = body.adjusted(corner / 2 + 2, corner / 2 + 2, -corner / 2 - 2, -corner / 2 - 2);
    for (const QPoint& at : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
        p.drawEllipse(at, 3, 3);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(dim ? 90 : 210, dim ? 90 : 210, dim ? 90 : 210));
    p.drawText(QRect(body.left(), body.bottom() - kBandHeight - 2, body.width(), kBandHeight),
               Qt::AlignCenter, QString::fromLatin1(maker));
    return picture;
}

// The empty anchor plot: the watch circle of 94 pixels about the centre, half and one-and-a-half circles
// and a north line.
QImage AnchorPlot()
{
    QImage picture(231, 231, QImage::Format_RGB32);
    picture.fill(QColor(8, 14, 22));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(115.5, 115.5);
    p.setPen(QPen(QColor(60, 90, 110), 1, Qt::DotLine));
    p.drawEllipse(c, 47, 47);
    p.drawLine(QPointF(c.x(), 6), QPointF(c.x(), 225));
    p.drawLine(QPointF(6, c.y()), QPointF(225, c.y()));
    p.setPen(QPen(QColor(200, 60, 40), 2));
    p.drawEllipse(c, 94, 94);
    p.setPen(QColor(150, 170, 180));
    p.drawText(QRectF(c.x() - 6, 0, 12, 12), Qt::AlignCenter, QStringLiteral("N"));
    p.setBrush(QColor(150, 170, 180));
    p.drawEllipse(c, 2.5, 2.5);
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: skinfiles <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const std::vector<std::pair<std::string, QByteArray>> entries = {
        {"skin3BM.bmp", Bmp(Outline(kDockingSize, kDockingBody, 26))},
        {"skin3B1.bmp", Bmp(Face(kDockingSize, kDockingBody, 26, false, "DOCKING"))},
        {"skin3B3.bmp", Bmp(Face(kDockingSize, kDockingBody, 26, true, "DOCKING"))},
        {"skin3CM.bmp", Bmp(Outline(kAutopilotSize, kAutopilotBody, 18))},
        {"skin3C1.bmp", Bmp(Face(kAutopilotSize, kAutopilotBody, 18, false, "AUTOPILOT"))},
        {"skin3C3.bmp", Bmp(Face(kAutopilotSize, kAutopilotBody, 18, true, "AUTOPILOT"))},
    };
    if (!WriteSkinArchive(out.filePath(QString::fromLatin1(kSkinArchiveName)), entries)) {
        std::fprintf(stderr, "cannot write the skin archive\n");
        return 1;
    }
    if (!AnchorPlot()
             .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)
             .save(out.filePath(QStringLiteral("Anchor.bmp")), "BMP")) {
        std::fprintf(stderr, "cannot write Anchor.bmp\n");
        return 1;
    }
    return 0;
}
