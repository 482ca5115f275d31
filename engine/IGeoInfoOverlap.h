// Whether the last picture drew overlapping chart data (from the picture record).
#pragma once

#include "platform/com/Unknown.h"

#include <cstdint>

extern const IID IID_IGeoInfoOverlap;

struct IGeoInfoOverlap : IUnknown {
    static constexpr const IID& iid = IID_IGeoInfoOverlap;

    // 1 when the coverages of two datasets of one database overlap in the picture, else 0.
    virtual HRESULT GetOverlap(std::int32_t* overlapping) = 0;
};
