// Filling side of the picture record: the drawer and the presentation library report what they drew.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

#include <cstdint>

class QRegion;

inline constexpr IID IID_IGeoInfoRecorder =
    MakeGuid(0x11EFD063, 0x6E7B, 0x4D36, {0xB1, 0x37, 0x99, 0x98, 0x69, 0xF5, 0xFE, 0x1C});

struct IGeoInfoRecorder : IUnknown {
    static constexpr const IID& iid = IID_IGeoInfoRecorder;

    // Something of the dataset was drawn covering `area` (device pixels, may be empty).
    virtual HRESULT RecordDrawn(IUnknown* database, const GUID& dataset, const QRegion& area) = 0;
    // The dataset's coverage (device pixels) as far as it lies in the picture; it replaces the drawn area as
    // the dataset's outline and takes part in the overlap test.
    virtual HRESULT RecordCoverage(IUnknown* database, const GUID& dataset, const QRegion& coverage) = 0;
    // The contour the dataset shows as safety contour (metres).
    virtual HRESULT RecordSafetyContour(IUnknown* database, const GUID& dataset, double depth) = 0;
    // Marks the picture as showing overlapping chart data regardless of the coverages.
    virtual HRESULT RecordOverlap() = 0;
};
