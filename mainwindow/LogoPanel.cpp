// The logo panel at the foot of the side tool bar on tall screens: the program's mark, drawn once in two
// design colours (text black on white) and recoloured with the schemes (glyph group 6).
#include "mainwindow/Form1.h"
#include "platform/vcl/ImageList.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kLogoWidth = 60;
constexpr int kLogoHeight = 40;

// The mark in the design colours: pure black on white, without smoothing, so that every pixel is one of
// the two colours the schemes replace.
QImage LogoPicture()
{
    QImage picture(kLogoWidth, kLogoHeight, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // A bow wave under the name.
    p.drawArc(QRect(6, 22, 48, 24), 30 * 16, 120 * 16);
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.drawText(QRect(0, 2, kLogoWidth, 22), Qt::AlignCenter, QStringLiteral("corvi3"));
    p.end();
    return picture;
}

} // namespace

void TForm1::CreateLogoPanel()
{
    pnLogo = new QFrame(this);
    pnLogo->setObjectName(QStringLiteral("pnLogo"));
    pnLogo->setFrameShape(QFrame::NoFrame);
    pnLogo->setFixedSize(kLogoWidth, kLogoHeight);
    imgLogo = new QLabel(pnLogo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(0, 0, kLogoWidth, kLogoHeight);
    colourSchemes.ImageListLogoX = new TImageList(kLogoWidth, kLogoHeight, this);
    colourSchemes.ImageListLogoX->Add(LogoPicture());
    colourSchemes.ImageListLogo = new TImageList(kLogoWidth, kLogoHeight, this);
    colourSchemes.ImageListLogo->Assign(*colourSchemes.ImageListLogoX);
    imgLogo->setPixmap(QPixmap::fromImage(colourSchemes.ImageListLogo->Image(0)));
    pnLogo->hide();
}
