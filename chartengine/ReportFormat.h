// The print format of a calibration report line, taken from the monitor file. The file is outside input, so
// the format is checked against the line's arguments before use; a format that does not fit them is
// replaced by the default one, which reads back as a palette table.
#pragma once

#include "chartengine/ColorCalibrationFiles.h"

#include <string>
#include <vector>

class ReportFormat {
public:
    // Arguments in this order: token, name (text); x, y, L (decimal); R, G, B (integer); colour difference
    // (decimal); marker (text).
    static constexpr char kDefault[] = "%s;%s;%.4f;%.4f;%.2f;%d;%d;%d;%.3f;%s";

    explicit ReportFormat(const std::string& format);
    bool UsesDefault() const { return usesDefault_; }
    std::string Line(const tagCOLOURTABLE& entry, const std::string& marker) const;

private:
    struct Piece {
        std::string literal;    // text before the conversion, "%%" already turned into "%"
        std::string conversion; // one conversion, e.g. "%8.3f"; empty for the tail
    };
    bool Parse(const std::string& format);

    std::vector<Piece> pieces_;
    bool usesDefault_ = false;
};
