// The chart colours of the running program: calibrated colours are on from the start, so a token shows the
// colour of the installed calibrated table of the scheme.
#pragma once

#include "platform/chartengine/present/S52Colours.h"
#include "presentation/ColorCalibrator.h"

#include <QRgb>

#include <gtest/gtest.h>

namespace calibrated {

// The token's colour in the calibrated table of the engine scheme (0..4), as the view's colour table
// hands it out.
inline QRgb TableColour(int engineScheme, present::ColourToken token)
{
    std::vector<tagCALCOLOR> table;
    EXPECT_EQ(GetCalibratedTable(engineScheme, &table, false), 0);
    for (const tagCALCOLOR& c : table)
        if (c.index == token)
            return qRgb(static_cast<int>(c.color & 0xFF), static_cast<int>((c.color >> 8) & 0xFF),
                        static_cast<int>((c.color >> 16) & 0xFF));
    ADD_FAILURE() << "no calibrated colour of token " << token;
    return 0;
}

// The same as the chart picture shows it: the chart palette keeps pure black and white for itself.
inline QRgb PictureColour(int engineScheme, present::ColourToken token)
{
    const QRgb c = TableColour(engineScheme, token);
    if (c == qRgb(0, 0, 0))
        return qRgb(1, 1, 1);
    if (c == qRgb(255, 255, 255))
        return qRgb(0xE0, 0xE0, 0xE0);
    return c;
}

} // namespace calibrated
