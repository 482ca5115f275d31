// Where the texts of one picture go so that they do not overprint one another.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace present {

// A text as it went onto a picture: its box in device pixels.
struct PlacedLabel {
    std::u16string text;
    std::int32_t objectClass = 0;
    QRectF box;
};

// The texts of one picture, placed in drawing order: a text whose box meets a box placed before it is
// tried at a few other places around its anchor (its own offset first), and left out when none is free.
// Of the free places, one clear of the soundings' figures is taken first; a text is not left out for
// soundings alone (a light's character or a place's name matters more than the figures it covers). A text
// that reads as one already placed close by is left out. An object cut at a cell seam is portrayed once per
// cell: the same text of the same class from another dataset is left out when it stands near a text already
// placed or when the two lines or areas touch. One placer per picture; not shared between threads.
class LabelPlacer {
public:
    // `picture`: the device size (the index covers it; boxes beyond its edges still count).
    LabelPlacer(QSize picture, double pxPerMm);

    // What a text names: its object's class, the dataset it comes from (any value that differs between
    // datasets), its anchor and, for a line or area, the bounding box of the object's lines (device
    // pixels; empty for a point).
    struct Owner {
        std::int32_t objectClass = 0;
        std::uintptr_t dataset = 0;
        QPointF anchor;
        QRectF extent;
    };

    // The shift to apply to a text whose box (at its own offset) is `box` (device pixels); nothing when it
    // is left out. A placed text is kept in the record.
    std::optional<QPointF> Place(const QRectF& box, const std::u16string& text, const Owner& owner);
    // A box a text keeps clear of where it can (a sounding's figures).
    void Occupy(const QRectF& box);

    const std::vector<PlacedLabel>& Placed() const { return placed_; }

private:
    bool Free(const QRectF& box, bool clearOfSoundings) const;
    bool SamePiece(const Owner& a, const Owner& b) const;
    bool RepeatsNearby(const QRectF& box, const std::u16string& text) const;
    void Index(const QRectF& box, bool sounding);
    int Column(double x) const;
    int Row(double y) const;

    QRectF picture_;
    double pxPerMm_;
    int columns_;
    int rows_;
    std::vector<std::vector<std::uint32_t>> cells_; // indexes of taken boxes meeting each grid square
    struct Taken {
        QRectF box;
        bool sounding;
    };
    std::vector<Taken> taken_; // boxes of the placed texts and the soundings
    std::vector<PlacedLabel> placed_;
    std::map<std::pair<std::int32_t, std::u16string>, std::vector<Owner>> byText_;
};

} // namespace present
