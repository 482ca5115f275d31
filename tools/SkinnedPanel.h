// A borderless, always-on-top tool window whose face is a picture from the skin archive and whose outline
// is cut from another: the common part of the docking conning and autopilot panels. The operator moves
// the panel by dragging its face; a dashed outline follows the mouse over the chart meanwhile.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <string>

class QLabel;
class QRubberBand;

class TSkinnedPanel : public QWidget {
public:
    // The outline drawn while dragging is the panel's rectangle shrunk by these insets.
    struct OutlineInsets {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    TSkinnedPanel(const QSize& clientSize, OutlineInsets insets, QWidget* owner = nullptr);

    // Loads the outline picture `shapeEntry` of `archive` and gives the window the shape of its opaque part;
    // without the picture the window stays rectangular.
    void ApplySkinShape(const QString& archive, const std::string& shapeEntry);
    // Loads a face picture into the face; the face stays as it was when it cannot be loaded.
    int LoadFace(const std::string& entry);

    const QImage& ShapeBitmap() const { return shapeBitmap; }
    const QRegion& WindowRegion() const { return region; }
    QRgb TransparentColour() const { return transparentColour; }
    QLabel* Face() const { return face; }
    bool Dragging() const { return dragging; }
    // The outline shown over the chart during a drag (null before the first drag).
    QRubberBand* DragOutline() const { return outline; }

    // The face's mouse handlers.
    void FaceMouseDown(const QPoint& at);
    void FaceMouseMove(const QPoint& at);
    void FaceMouseUp(const QPoint& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The face is reloaded for the colour scheme on every paint and show.
    virtual void ApplyColourScheme() = 0;

    QLabel* face = nullptr;

private:
    QRect OutlineAt(const QPoint& at) const;

    OutlineInsets insets;
    QImage shapeBitmap;
    QRgb transparentColour = 0xFFFFFFFF;
    QRegion region;
    bool dragging = false;
    QPoint dragOrigin;
    QRubberBand* outline = nullptr;
};
