// The notices window's picture page: a notice's picture (TIF bytes) drawn at a zoom in percent, darkened by
// a shading in percent so that it does not dazzle at dusk and night.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

class TPicrepView : public QWidget {
public:
    explicit TPicrepView(QWidget* parent = nullptr);

    // False (the view empty) when the bytes are no picture.
    bool SetPicture(const QByteArray& bytes);
    void Clear();
    bool HasPicture() const { return !picture_.isNull(); }
    const QImage& Picture() const { return picture_; }

    int Zoom() const { return zoom_; }
    // Steps below 10 percent are refused; the view keeps its zoom.
    void SetZoom(int percent);
    int Shading() const { return shading_; }
    void SetShading(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    int zoom_ = 100;
    int shading_ = 0;
};

// The shading of the pictures for a colour scheme of the chart (0 day bright, 1 and 2 day backgrounds,
// 3 dusk, 4 night); -1 for an unknown scheme.
int PictureShadingOfScheme(int scheme);
