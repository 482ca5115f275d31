// The SDL symbolizer: turns parsed SDL commands into visual objects and draws them over a path with a
// QPainter, in the colours of its current palette.
#pragma once

#include "aio/SymbolSetCatalog.h"

#include <QPainterPath>

#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace sdl {

// One command made ready to draw: the drawing, its width parameter and its colours.
struct VisualObject {
    SymbolReference reference;
    double scale = 1.0;
    std::int32_t width = 0;         // first numeric parameter (line width in 0.32 mm, pattern edge band)
    bool hasColour = false;         // a colour parameter was given: every pen takes it
    QRgb colour = 0;                // of the colour parameter, from the current palette
    present::ColourTable colours{}; // the drawing's own set's colours in the current palette
};

class Symbolizer {
public:
    explicit Symbolizer(std::shared_ptr<const SymbolSetCatalog> catalogue);

    // Makes a palette ("DAY", "DUSK", "NIGHT") the current one; kWrongArgument when no set has it.
    SDKResult SetCurrentPalette(const std::string& palette);
    std::string CurrentPalette() const;
    // Pixels a millimetre of the screen the drawings are sized for.
    void SetPixelsPerMm(double pxPerMm);

    // The visual object of a parsed command: its parameters are a width (a number) and a colour
    // ("<set>.<token>"), in either order. kWrongArgument for an unknown identifier or parameter.
    SDKResult CreateVisualObject(std::uint16_t id, const std::vector<std::string>& parameters, double scale,
                                 std::unique_ptr<VisualObject>* out) const;
    // Draws the object over a path in device pixels: patterns fill it, lines follow its outline, symbols
    // stand at the middle of its bounds.
    SDKResult Symbolize(const VisualObject& object, QPainter& painter, const QPainterPath& path) const;

private:
    std::shared_ptr<const SymbolSetCatalog> catalogue_;
    mutable std::mutex mutex_;
    std::string palette_ = kPaletteDay;
    double pxPerMm_ = 4.9;
};

} // namespace sdl
