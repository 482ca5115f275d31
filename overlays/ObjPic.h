// The picture viewer: one picture file scaled to a small stay-on-top window at the foot of the screen,
// enlarged and reduced in steps of 1.2; for a mariner's object's picture it can remove the picture link.
#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

class QPushButton;

// Outer size of the viewer for a picture w x h on show: 500 pixels of picture height.
QSize PictureViewerSizeOnShow(int pictureWidth, int pictureHeight);
// Outer size after a "+" (enlarge) or "-" step from the picture area `image`, or `outer` unchanged when
// the window is already too large (taller than 900) or too small (less than 200 tall).
QSize PictureViewerSizeAfterStep(QSize outer, QSize image, bool enlarge);

class TObjPic : public QWidget {
public:
    explicit TObjPic(QWidget* parent = nullptr);
    ~TObjPic() override;

    // What a caller does to show a picture: the removal button for an object's picture only, the caption,
    // the picture, then the window (laid out again without being shown anew when it already is). False,
    // with nothing changed, when the file is not a picture.
    bool ShowPictureFile(const QString& path, const QString& caption, bool objectPicture);
    // Loads the file into Image1; false when it cannot be read.
    bool LoadPicture(const QString& path);

    void FormShow();
    void Button1Click();
    void Button2Click();
    void ButtonCloseClick();
    void ButtonRemovePicClick();

    // The window's outer size, frame included, as the layout computes it.
    QSize OuterSize() const;

    QWidget* Image1 = nullptr;
    QPushButton* ButtonClose = nullptr;
    QPushButton* ButtonRemovePic = nullptr;
    QPushButton* Button1 = nullptr; // "+"
    QPushButton* Button2 = nullptr; // "-"
    QImage picture;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetOuterSize(QSize outer);
    void PlaceAtFoot();
};

extern TObjPic* ObjPic;
