// Whether the last picture drew overlapping chart data (from the picture record).
#pragma once

#include "platform/com/Unknown.h"

#include <cstdint>

inline constexpr IID IID_IGeoInfoOverlap =
    MakeGuid(0xF7C18CDD, 0xFDB8, 0x460A, {0xAA, 0x00, 0x0E, 0x90, 0xD3, 0xAC, 0x06, 0xFD});

struct IGeoInfoOverlap : IUnknown {
    static constexpr const IID& iid = IID_IGeoInfoOverlap;

    // 1 when the coverages of two datasets of one database overlap in the picture, else 0.
    virtual HRESULT GetOverlap(std::int32_t* overlapping) = 0;
};
