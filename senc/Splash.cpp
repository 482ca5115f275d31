// The splash window of the program start.
#include "senc/Splash.h"

#include "platform/win/Cp1252.h"
#include "senc/SdkVersions.h"
#include "state/StartupState.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

// Shows the start-up window: a painted picture with labels for the version, the program and the
// current step. Showing the window also runs the version detection, through showEvent and
// FormShow. Other code reaches it through the global pointer, by SplashStatus for a new text and
// DestroySplash to remove it; the constructor registers the latter as a hook but does not set the
// pointer.
TfrmSplash* frmSplash = nullptr;

namespace {

constexpr int kWidth = 439;
constexpr int kHeight = 286;
const QColor kCream(255, 251, 240); // the class library's cream

// The splash picture: a night sea under a dusk sky with a lighthouse beam.
QPixmap SplashPicture()
{
    QPixmap pix(kWidth, kHeight);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(8, 24, 56));
    // Two stops only 0.01 apart make a sharp edge between sky and sea, at the height of `horizon`:
    // 286 * 56 / 100 = 160.
    sky.setColorAt(0.55, QColor(28, 70, 120));
    sky.setColorAt(0.56, QColor(10, 40, 70));
    sky.setColorAt(1.0, QColor(4, 16, 32));
    p.fillRect(pix.rect(), sky);
    const int horizon = kHeight * 56 / 100;
    p.setPen(QPen(QColor(90, 140, 190, 120), 1));
    // The remainders vary both ends of the wave lines. The first, at y = 166, runs from x = 20 +
    // 13 = 33 to 439 - 20 - 5 = 414.
    for (int y = horizon + 6; y < kHeight; y += 9)
        p.drawLine(QPointF(20 + (y % 17), y), QPointF(kWidth - 20 - (y % 23), y));
    QPainterPath land;
    land.moveTo(0, horizon);
    land.cubicTo(40, horizon - 30, 90, horizon - 18, 130, horizon);
    land.closeSubpath();
    p.fillPath(land, QColor(12, 20, 28));
    p.fillRect(QRectF(78, horizon - 62, 10, 48), QColor(220, 220, 210));
    p.setBrush(QColor(255, 236, 150, 90));
    p.setPen(Qt::NoPen);
    // The beam starts at x = 83, the middle of the tower drawn from 78 to 88.
    p.drawPolygon(QPolygonF(
        {QPointF(83, horizon - 58), QPointF(kWidth, horizon - 120), QPointF(kWidth, horizon - 70)}));
    return pix;
}

// The label belongs to `parent`, which deletes it.
QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y, int w, int h, int pixelSize,
                  Qt::Alignment align)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    label->setFont(f);
    label->setGeometry(x, y, w, h);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kCream);
    label->setPalette(pal);
    return label;
}

} // namespace

TfrmSplash::TfrmSplash(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Splash"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    setFont(f);
    resize(kWidth, kHeight);

    Image1 = new QLabel(this);
    Image1->setPixmap(SplashPicture());
    Image1->setGeometry(0, 0, kWidth, Image1->pixmap().height());

    txVer = MakeLabel(this, "Ver. 4.7.1", 340, 36, 65, 16, 13, Qt::AlignRight);
    txInfo = MakeLabel(this, "Process start", 20, 268, 75, 13, 11, Qt::AlignLeft);
    txInfo->adjustSize();
    Label1 = MakeLabel(this, "Electronic Chart Display", 253, 56, 152, 16, 13, Qt::AlignRight);
    Label2 = MakeLabel(this, "Skarvon", 324, 76, 81, 16, 13, Qt::AlignRight);

    // The window is as high as its picture, whatever the design says.
    setFixedSize(kWidth, Image1->height());
    startupState.SplashHooks.destroy = &DestroySplash;
}

void TfrmSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmSplash::FormShow()
{
    DetectSdkVersions();
    txVer->setText(QString::fromLatin1(kProgramVersionText));
    // On a 1920 by 1080 screen at the origin the centre is (959, 539); less the window's own
    // centre (219, 142), the window moves to (740, 397).
    if (const QScreen* screen = this->screen())
        move(screen->geometry().center() - rect().center());
}

// While the window is hidden the new text is dropped, not kept for later.
void TfrmSplash::SetStatus(const std::string& text)
{
    if (isVisible()) {
        txInfo->setText(FromCp1252(text));
        txInfo->adjustSize();
    }
    // repaint draws at once, without waiting for the event loop, so the text shows even while
    // start-up work keeps the loop from running.
    txInfo->repaint();
}

void TfrmSplash::btnOKClick()
{
    close();
}

// Does nothing without a splash window, so callers need not check.
void SplashStatus(const std::string& text)
{
    if (frmSplash)
        frmSplash->SetStatus(text);
}

void DestroySplash()
{
    delete frmSplash;
    // Cleared so that a later SplashStatus or a second DestroySplash finds no window and does
    // nothing.
    frmSplash = nullptr;
}
