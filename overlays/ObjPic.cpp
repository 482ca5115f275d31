// The picture viewer.
#include "overlays/ObjPic.h"

#include "common/NamedControl.h"
#include "common/NarrowWindowFont.h"
#include "common/SystemValues.h"
#include "overlays/ChartInfoWindowKeys.h"
#include "platform/vcl/MessageBox.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "userdb/QueryDlg.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

// Names the viewer made last: the constructor sets it and that viewer's destructor clears it.
TObjPic* ObjPic = nullptr;

namespace {

// The frame around the picture area: borders and caption.
constexpr int kFrameWidth = 12;
constexpr int kFrameHeight = 37;
constexpr int kMinimumOuterWidth = 244; // "-", "Close" and "Remove Picture" side by side

// The picture stretched to the widget.
class PictureBox final : public QWidget {
public:
    // Holds a reference to the viewer's picture, not a copy. LoadPicture therefore only has to
    // replace that image and ask for a repaint.
    PictureBox(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture)
    {
        // Qt does not clear the background with this attribute set, so both branches of paintEvent
        // must cover the whole rectangle.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (picture_.isNull())
            painter.fillRect(rect(), palette().window());
        else
            painter.drawImage(rect(), picture_);
    }

private:
    const QImage& picture_;
};

QPushButton* Button(QWidget* parent, const char* name, const char* caption, const QFont& font, QSize size)
{
    auto* button = Named(new QPushButton(QString::fromUtf8(caption), parent), name);
    button->setFont(font);
    button->setFixedSize(size);
    return button;
}

// Uses the primary screen's height while SystemValues has none, and 0 when there is no screen at
// all.
int ScreenHeightNow()
{
    if (SystemValues.ScreenHeight > 0)
        return SystemValues.ScreenHeight;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

} // namespace

QSize PictureViewerSizeOnShow(int pictureWidth, int pictureHeight)
{
    // Avoids a division by zero when no picture has been loaded.
    if (pictureHeight <= 0)
        return {kMinimumOuterWidth, 537};
    // The picture area is made 500 pixels high and the width follows the picture's shape. A
    // picture of 800 x 600 gives an outer size of 678 x 537, which leaves 666 x 500 inside the
    // frame.
    const float ratio = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
    return {static_cast<int>(ratio * 500.0f + 12.0f), 537};
}

// Scales the picture area alone and then adds the frame, because scaling the outer size would
// distort the picture a little more with each step. An area of 600 x 500 grows to 720 x 600, outer
// size 732 x 637.
QSize PictureViewerSizeAfterStep(QSize outer, QSize image, bool enlarge)
{
    if (enlarge) {
        // The limit is tested on the height before the step, so the result may pass it: an outer
        // height of 900 still grows to 1072.
        if (outer.height() > 900)
            return outer;
        return {static_cast<int>(image.width() * 1.2 + 12), static_cast<int>(image.height() * 1.2 + 37)};
    }
    // Likewise a window 200 high is still made smaller, to 172.
    if (outer.height() < 200)
        return outer;
    return {static_cast<int>(image.width() / 1.2 + 12), static_cast<int>(image.height() / 1.2 + 37)};
}

TObjPic::TObjPic(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ObjPic"));
    setWindowTitle(QStringLiteral("ObjPic"));
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_OpaquePaintEvent);

    Image1 = Named(new PictureBox(picture, this), "Image1");
    const QFont text = NarrowWindowFont();
    QFont sign(QStringLiteral("Impact"));
    sign.setPixelSize(24);
    ButtonClose = Button(this, "ButtonClose", "Close", text, {113, 25});
    ButtonClose->setDefault(true);
    ButtonRemovePic = Button(this, "ButtonRemovePic", "Remove Picture", text, {113, 25});
    Button1 = Button(this, "Button1", "+", sign, {18, 18});
    Button2 = Button(this, "Button2", "-", sign, {18, 18});
    connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
    connect(ButtonRemovePic, &QPushButton::clicked, this, [this] { ButtonRemovePicClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    // The minimum is kept for the outer width, while Qt counts without the frame.
    setMinimumWidth(kMinimumOuterWidth - kFrameWidth);
    resize(247, 215);
    ObjPic = this;
    // The information window is made before this one.
    if (QueryDlg) {
        // Both callbacks hold a plain pointer to this viewer, so the destructor has to take them
        // back. The path doubles as the window's caption.
        QueryDlg->ObjectPictureViewer.show = [this](const QString& path) {
            return ShowPictureFile(path, path, true);
        };
        QueryDlg->ObjectPictureViewer.hide = [this] {
            if (isVisible())
                hide();
        };
    }
}

TObjPic::~TObjPic()
{
    // A viewer that is no longer the current one leaves the pointer and the callbacks alone, since
    // they belong to its successor.
    if (ObjPic == this) {
        ObjPic = nullptr;
        if (QueryDlg)
            QueryDlg->ObjectPictureViewer = {};
    }
}

QSize TObjPic::OuterSize() const
{
    // The frame is a fixed allowance, not measured from the window system. SetOuterSize takes off
    // the same amounts, so the two must stay in step.
    return size() + QSize(kFrameWidth, kFrameHeight);
}

void TObjPic::SetOuterSize(QSize outer)
{
    // Only the width has a lower bound. A picture of 200 x 800 asks for 137 pixels, gets 244 and
    // is shown stretched sideways to 232.
    resize(std::max(outer.width(), kMinimumOuterWidth) - kFrameWidth, outer.height() - kFrameHeight);
}

// Keeps the window's lower edge at the bottom of the screen. It works from the present height, so
// it has to be called after each change of size.
void TObjPic::PlaceAtFoot()
{
    const int left = MainIniValues.UseToolBar2 ? 82 : 0;
    move(left, ScreenHeightNow() - OuterSize().height());
}

bool TObjPic::LoadPicture(const QString& path)
{
    QImageReader reader(path);
    // The format is taken from the file's content, so a picture with a wrong extension still
    // loads.
    reader.setDecideFormatFromContent(true);
    // Read into a local image first, so that a failed read leaves the former picture in place.
    QImage loaded = reader.read();
    if (loaded.isNull())
        return false;
    picture = std::move(loaded);
    Image1->update();
    return true;
}

bool TObjPic::ShowPictureFile(const QString& path, const QString& caption, bool objectPicture)
{
    if (!LoadPicture(path))
        return false;
    ButtonRemovePic->setVisible(objectPicture);
    setWindowTitle(caption);
    // A window already on screen gets no new show event, so the size is set here directly; a
    // hidden one gets it through showEvent.
    if (isVisible()) {
        FormShow();
    } else {
        show();
    }
    raise();
    return true;
}

// Starts again from the standard size, so enlarging or shrinking done for an earlier picture is
// lost.
void TObjPic::FormShow()
{
    SetOuterSize(PictureViewerSizeOnShow(picture.width(), picture.height()));
    PlaceAtFoot();
}

void TObjPic::Button1Click()
{
    // Image1 fills the window without its frame, so its size is the picture area the step scales.
    SetOuterSize(PictureViewerSizeAfterStep(OuterSize(), Image1->size(), true));
    PlaceAtFoot();
}

void TObjPic::Button2Click()
{
    SetOuterSize(PictureViewerSizeAfterStep(OuterSize(), Image1->size(), false));
    PlaceAtFoot();
}

void TObjPic::ButtonCloseClick()
{
    close();
}

void TObjPic::ButtonRemovePicClick()
{
    // The link belongs to the object information window, the only opener of an object's picture.
    if (!QueryDlg)
        return;
    // Any answer but Yes leaves both the link and the viewer as they are.
    if (ShowMessageBox(this, QStringLiteral("Are you sure you want to remove this picture link?"),
                       QStringLiteral("Remove Picture link?"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    QueryDlg->RemovePictureLink();
    close();
}

void TObjPic::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored. The size the user chose is kept then.
    if (!event->spontaneous())
        FormShow();
}

void TObjPic::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The picture takes the whole area and the buttons lie on top of it, which is why they are
    // raised at the end.
    Image1->setGeometry(rect());
    const int w = width();
    const int h = height();
    // Close goes first into the lower right corner, because Remove Picture is placed from its
    // position. In the same way "-" must be placed before "+", which stands above it.
    ButtonClose->move(w - ButtonClose->width() - 2, h - ButtonClose->height() - 2);
    ButtonRemovePic->move(ButtonClose->x() - ButtonRemovePic->width() - 2, ButtonClose->y());
    Button2->move(2, h - Button2->height() - 2);
    Button1->move(2, Button2->y() - Button1->height() - 2);
    for (QWidget* button : {static_cast<QWidget*>(ButtonClose), static_cast<QWidget*>(ButtonRemovePic),
                            static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2)})
        button->raise();
}

void TObjPic::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0)
        Button1Click();
    else
        Button2Click();
    // Accepted so that the wheel does not also act on a parent widget.
    event->accept();
}

void TObjPic::keyPressEvent(QKeyEvent* event)
{
    if (!ChartInfoWindowKey(this, event))
        QWidget::keyPressEvent(event);
}
