// The colours of a presentation library per colour scheme, and the view's palette index map.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

#include <cstdint>

inline constexpr IID IID_IGeoColorTable = MakeGuid(0x3FC20122, 0xB784, 0x11D1, kPresentationFamily);

// One colour: 0x00BBGGRR and a second word (0 for this engine).
struct tagCMColorEntry {
    std::uint32_t color = 0;
    std::uint32_t word = 0;
};
static_assert(sizeof(tagCMColorEntry) == 8);

// Colour schemes.
enum : std::int32_t {
    kSchemeDayBright = 0,
    kSchemeDayBlackback = 1,
    kSchemeDayWhiteback = 2,
    kSchemeDusk = 3,
    kSchemeNight = 4,
};

struct IGeoColorTable : IUnknown {
    static constexpr const IID& iid = IID_IGeoColorTable;

    // Number of colours (at least 63: the S-52 colour tokens NODTA ... RES05 in their fixed order).
    virtual HRESULT GetColorCount(std::int32_t* count) = 0;
    // The first `count` colours of a scheme (0..4); S_FALSE when count exceeds the colours (the rest is
    // zeroed); E_INVALIDARG for another scheme or a negative count.
    virtual HRESULT GetColors(std::int32_t scheme, std::int32_t count, tagCMColorEntry* colors) = 0;
    // Colour index -> palette index of the view's palette; replaces the previous map.
    virtual HRESULT SetPaletteIndexMap(std::int32_t count, const std::uint16_t* indexes) = 0;
    // The map (the identity over the colours until one is set): *count = its length; up to `capacity`
    // entries are copied when indexes is not null.
    virtual HRESULT GetPaletteIndexMap(std::int32_t* count, std::uint16_t* indexes,
                                       std::int32_t capacity) = 0;
};
