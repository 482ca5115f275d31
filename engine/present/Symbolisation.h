// Drawing instructions, what the procedures need to know around a feature, and what several procedures and
// the drawing share.
#pragma once

#include "engine/RenderFeature.h"
#include "engine/present/DisplaySettings.h"
#include "engine/present/S52Colours.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace present {

enum class DisplayCategory { DisplayBase, Standard, Other };

enum class Op {
    AreaColour,  // fill the area
    AreaPattern, // fill the area with a pattern
    Line,        // stroke the lines, or the area's boundary
    Symbol,      // a point symbol (at the point, one of a point set's soundings, the area's centre or the
                 // line's middle)
    Text,        // a text near the symbol's place
    LightSector, // a light's sector arc or legs, in the line's style
    Coverage,    // not painted: the dataset's coverage for the picture record
};

enum class LineStyle { Solid, Dashed, Dotted };

struct Instruction {
    Op op = Op::Line;
    std::int32_t displayPriority = 0; // S-52 display priority 0..9
    bool overRadar = false;           // drawn over the radar picture
    DisplayCategory category = DisplayCategory::Standard;
    std::int32_t viewingGroup = 0;
    ColourToken colour = CHBLK;
    std::int32_t transparency = 0; // 0 opaque .. 3 three quarters transparent

    LineStyle lineStyle = LineStyle::Solid;
    std::int32_t lineWidth = 1; // in units of 0.32 mm

    double rotation = 0.0; // degrees clockwise from north

    std::u16string text;
    std::int32_t textGroup = 0;
    double textDx = 0.0; // mm right of the place
    double textDy = 0.0; // mm below the place
    bool textCentred = false;

    std::int32_t pointIndex = -1; // index into the feature's soundings: the symbol stands there

    double sector1 = 0.0; // light sector limits, degrees from seaward
    double sector2 = 0.0;
    double sectorRadiusMm = 0.0; // the arc, if not 0
    double legLengthMm = 0.0;    // the legs, if not 0

    // The presentation library's symbol, line style or pattern (index into PortrayalLibrary::Symbols(); -1
    // for a plain line or a fill), and a text's justification (horizontal 1 centre, 2 right, 3 left;
    // vertical 1 bottom, 2 centre, 3 top; 0: as textCentred says) and body size.
    std::int32_t librarySymbol = -1;
    std::int32_t textHJust = 0;
    std::int32_t textVJust = 0;
    double textSizeMm = 0.0;
    std::int32_t textWeight = 5; // 4 light, 5 medium, 6 bold
};

// What the rules need beyond the feature itself. (Instructions are kept while all of it stays the same:
// a new field goes into SameContext too.)
struct FeatureContext {
    // Depth of the contour the dataset shows as safety contour; NaN when none.
    double displayedSafetyContour = std::numeric_limits<double>::quiet_NaN();
    // Shallowest depth of the depth areas around a hazard; nothing when unknown.
    std::optional<double> surroundingDepth;
    // Scale of the picture and compilation scale of the feature's dataset (1:N); 0 when not known.
    std::uint32_t displayScale = 0;
    std::uint32_t compilationScale = 0;
    // The finest compilation scale among the datasets of the picture (1:N); 0 when not known.
    std::uint32_t finestCompilationScale = 0;
    // A topmark stands on a buoy, light float or light vessel, not on a fixed structure.
    bool onFloatingStructure = false;
    // A light's sector overlaps a sector of another light at the same position.
    bool sectorOverlapsAnother = false;
};

// Depth-area colour from the depth range (two or four shades).
ColourToken DepthAreaColour(double drval1, double drval2, const DisplaySettings& settings);
// The contour shown as safety contour: the least of the available contours at or deeper than the mariner's
// safety contour; NaN when none is.
double SelectSafetyContour(const std::vector<double>& availableContours, double safetyContour);
// Soundings at or shallower than the safety depth are emphasised.
bool SoundingIsEmphasised(double depth, const DisplaySettings& settings);
// Light description text ("Fl(2)R.10s").
std::u16string LightDescription(const RenderFeature& feature);

// Drawing priority 0..9999 of an instruction (layer events come at every hundred): 1000 x display priority
// plus a sub-layer (areas 0, patterns 20, lines 40, light sectors 50, symbols 60); texts at 8080 + display
// priority. With the radar overlay on, instructions drawn under the radar move to 0..5099 and those drawn
// over it with display priority up to 5 to 5100..5999, so the radar picture at 5100 lies between them.
std::int32_t DrawPriority(const Instruction& instruction, bool radarOverlay);

} // namespace present
