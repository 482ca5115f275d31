// Name and topic of a presentation library.
#pragma once

#include "platform/com/Unknown.h"

#include <string>

inline constexpr IID IID_IGeoPresentationLibraryInfo =
    MakeGuid(0xE9B0A510, 0x3D42, 0x4D35, {0xAA, 0xBE, 0xA8, 0x76, 0xE7, 0xA1, 0x71, 0x81});

struct IGeoPresentationLibraryInfo : IUnknown {
    static constexpr const IID& iid = IID_IGeoPresentationLibraryInfo;

    // The library's own name, also the palette-file section ("S52", "CMap").
    virtual HRESULT GetName(std::u16string* name) = 0;
    // The topic as registry text; "{00000000-0000-0000-0000-000000000000}" stands for the chart topic.
    virtual HRESULT GetTopicId(std::u16string* topic) = 0;
};
