// An image list: equal-sized pictures addressed by index, as tool bars and dialogs draw their glyphs from.
#pragma once

#include <QIcon>
#include <QImage>
#include <QObject>

#include <vector>

class TImageList : public QObject {
public:
    TImageList(int width, int height, QObject* parent = nullptr);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(images_.size()); }

    // Appends a picture as it is (scaled to the list's size); its index.
    int Add(const QImage& image);
    // The picture at the index (ARGB32, not premultiplied); a null image outside the list.
    QImage Image(int index) const;
    // Puts the picture at the index; pixels of `maskColour` (alpha ignored) become transparent. False
    // outside the list.
    bool Replace(int index, const QImage& image, QRgb maskColour);
    // The same pictures as another list.
    void Assign(const TImageList& other);
    QIcon Icon(int index) const;

private:
    QImage Fit(const QImage& image) const;

    int width_;
    int height_;
    std::vector<QImage> images_;
};
