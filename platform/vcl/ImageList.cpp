// An image list of equal-sized pictures.
#include "platform/vcl/ImageList.h"

#include <QPixmap>

TImageList::TImageList(int width, int height, QObject* parent)
    : QObject(parent), width_(width), height_(height)
{
}

// Brings a picture to the form all stored ones have. Scaling ignores the aspect ratio, and the
// 32-bit format is what lets Replace treat a scan line as QRgb values.
QImage TImageList::Fit(const QImage& image) const
{
    QImage fitted = image.size() == QSize(width_, height_) ? image : image.scaled(width_, height_);
    return fitted.convertToFormat(QImage::Format_ARGB32);
}

int TImageList::Add(const QImage& image)
{
    images_.push_back(Fit(image));
    return Count() - 1;
}

QImage TImageList::Image(int index) const
{
    // The range is tested before the cast, since -1 as size_t would be a huge index.
    return index >= 0 && index < Count() ? images_[static_cast<std::size_t>(index)] : QImage();
}

bool TImageList::Replace(int index, const QImage& image, QRgb maskColour)
{
    if (index < 0 || index >= Count())
        return false;
    QImage masked = Fit(image);
    // With its alpha bits cleared, the mask serves both as the colour to compare and as the
    // transparent pixel to store: 0xFFFF00FF becomes 0x00FF00FF.
    const QRgb mask = maskColour & 0xFFFFFFu;
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == mask)
                line[x] = mask; // alpha 0
    }
    images_[static_cast<std::size_t>(index)] = masked;
    return true;
}

void TImageList::Assign(const TImageList& other)
{
    if (&other == this)
        return;
    width_ = other.width_;
    height_ = other.height_;
    images_ = other.images_;
}

QIcon TImageList::Icon(int index) const
{
    const QImage image = Image(index);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
