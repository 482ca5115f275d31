// Spacing of what the weather layer draws, in pixels.
#pragma once

constexpr int kSampleStep = 6;  // between the samples of fills, lines and the alarm zone
constexpr int kSymbolStep = 56; // between point symbols
