// Name and topic of a presentation library.
#pragma once

#include "platform/com/Unknown.h"

#include <string>

extern const IID IID_IGeoPresentationLibraryInfo;

struct IGeoPresentationLibraryInfo : IUnknown {
    static constexpr const IID& iid = IID_IGeoPresentationLibraryInfo;

    // The library's own name, also the palette-file section ("S52", "CMap").
    virtual HRESULT GetName(std::u16string* name) = 0;
    // The topic as registry text; "{00000000-0000-0000-0000-000000000000}" stands for the chart topic.
    virtual HRESULT GetTopicId(std::u16string* topic) = 0;
};
