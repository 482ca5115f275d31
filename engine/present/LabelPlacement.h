// Where the texts of one picture go so that they do not overprint one another.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QRegion>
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

// The texts of one picture, placed in the order given (important texts first): a text stands at its own
// offset from its object; where that place is taken by a text placed before it, a sounding's figures or a
// symbol (other than those of its own place), it moves at most a short, fixed distance; where no place that
// near is free, an important text stands at its own place all the same, any other text stands at the first
// of those places no text takes (over the figures or symbols), and is left out only where texts take them
// all. A text never leaves its dataset's coverage. A text that reads as one already placed close by is left
// out. An object cut at a cell seam is portrayed once per cell: the same text of the same class from
// another dataset is left out when it stands near a text already placed or when the two lines or areas
// touch. One placer per picture; not shared between threads.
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
    // is left out. `important`: of the important texts, which never give way to others. `coverage`: where
    // the text's dataset shows in the picture (device pixels), null when it is not bounded. A placed text
    // is kept in the record.
    std::optional<QPointF> Place(const QRectF& box, const std::u16string& text, const Owner& owner,
                                 bool important = false, const QRegion* coverage = nullptr);
    // A box texts keep clear of (a sounding's figures, a symbol), but for those of the object at `anchor`.
    void Occupy(const QRectF& box, QPointF anchor);

    const std::vector<PlacedLabel>& Placed() const { return placed_; }

private:
    bool Free(const QRectF& box, QPointF anchor, bool textsOnly) const;
    bool Within(const QRectF& box, const QRegion* coverage) const;
    bool SamePiece(const Owner& a, const Owner& b) const;
    bool RepeatsNearby(const QRectF& box, const std::u16string& text) const;
    void Index(const QRectF& box, bool mark, QPointF anchor);
    int Column(double x) const;
    int Row(double y) const;

    QRectF picture_;
    double pxPerMm_;
    int columns_;
    int rows_;
    std::vector<std::vector<std::uint32_t>> cells_; // indexes of taken boxes meeting each grid square
    struct Taken {
        QRectF box;
        bool mark;      // a sounding or a symbol, not a text
        QPointF anchor; // of a mark: its object's place
    };
    std::vector<Taken> taken_; // boxes of the placed texts, the soundings and the symbols
    std::vector<PlacedLabel> placed_;
    std::map<std::pair<std::int32_t, std::u16string>, std::vector<Owner>> byText_;
};

} // namespace present
