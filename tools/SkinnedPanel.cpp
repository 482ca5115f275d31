// The skinned panels' shape, face and dragging.
#include "tools/SkinnedPanel.h"

#include "sensors/SensorDataAge.h"
#include "state/MainWindowLink.h"
#include "tools/SkinArchive.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWidget>

TSkinnedPanel::TSkinnedPanel(const QSize& clientSize, OutlineInsets outlineInsets, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), insets(outlineInsets)
{
    setFixedSize(clientSize);
    face = new QLabel(this);
    face->setObjectName(QStringLiteral("face"));
    face->setGeometry(0, 0, clientSize.width(), clientSize.height());
    face->setScaledContents(true);
    // The face covers the whole window, so mouse presses land on the label and not on the panel;
    // the filter is how they reach the FaceMouse handlers.
    face->installEventFilter(this);
}

void TSkinnedPanel::ApplySkinShape(const QString& archive, const std::string& shapeEntry)
{
    transparentColour = qRgb(255, 255, 255);
    // Cleared first because the loader leaves its target unchanged on failure: a null picture
    // afterwards means nothing was loaded, and the early return then keeps the region and mask of
    // an earlier call.
    shapeBitmap = QImage();
    LoadSkinBitmap(&shapeBitmap, archive, shapeEntry);
    if (shapeBitmap.isNull())
        return;
    region = SkinShapeRegion(shapeBitmap, transparentColour);
    setMask(region);
}

int TSkinnedPanel::LoadFace(const std::string& entry)
{
    return LoadSkinPicture(face, SkinArchivePath(), entry);
}

bool TSkinnedPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == face) {
        // Only mouse events are mouse events: the face gets polish and paint events too.
        const auto mouse = [event] { return static_cast<QMouseEvent*>(event); };
        switch (event->type()) {
        // Presses, moves and releases end here, so the label does not handle them itself; buttons
        // other than the left are swallowed without starting or ending a drag.
        case QEvent::MouseButtonPress:
            if (mouse()->button() == Qt::LeftButton)
                FaceMouseDown(mouse()->pos());
            return true;
        case QEvent::MouseMove:
            FaceMouseMove(mouse()->pos());
            return true;
        case QEvent::MouseButtonRelease:
            if (mouse()->button() == Qt::LeftButton)
                FaceMouseUp(mouse()->pos());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSkinnedPanel::closeEvent(QCloseEvent* event)
{
    // The shape stays with the panel for its life; a closed panel is only hidden.
    QWidget::closeEvent(event);
}

// Relies on the panel staying put until the release, so that mouse positions keep one origin. A
// panel at (100, 50) grabbed at (10, 5), with the mouse now at (30, 25), gives the corner (120,
// 70) before the insets shrink the rectangle.
QRect TSkinnedPanel::OutlineAt(const QPoint& at) const
{
    const QPoint topLeft = pos() + at - dragOrigin;
    const QRect r(topLeft, size());
    return r.adjusted(insets.left, insets.top, -insets.right, -insets.bottom);
}

void TSkinnedPanel::FaceMouseDown(const QPoint& at)
{
    NoteOperatorActivity(0);
    dragOrigin = at;
    dragging = true;
}

void TSkinnedPanel::FaceMouseMove(const QPoint& at)
{
    NoteOperatorActivity(0);
    if (!dragging || !MainWindow() || !MainWindow()->ChartBox())
        return;
    if (!outline) {
        outline = new QRubberBand(QRubberBand::Rectangle, MainWindow()->ChartBox());
        outline->setObjectName(QStringLiteral("DragOutline"));
    }
    const QRect global = OutlineAt(at);
    // The rubber band is a child of the chart box, so the screen corner is converted to the box's
    // coordinates; the size stays the same.
    outline->setGeometry(QRect(MainWindow()->ChartBox()->mapFromGlobal(global.topLeft()), global.size()));
    outline->show();
}

void TSkinnedPanel::FaceMouseUp(const QPoint& at)
{
    if (!dragging)
        return;
    dragging = false;
    // The same offset as in OutlineAt, without the insets.
    move(pos() + at - dragOrigin);
    if (outline)
        outline->hide();
    if (MainWindow() && MainWindow()->ChartBox())
        MainWindow()->ChartBox()->update();
}
