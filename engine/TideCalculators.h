// The tide component: a tide-height calculator (ICMCLTidalHLW) and a tidal-stream calculator
// (ICMCLStreamCalculator), made by the class CLSID_CMCLTides2 according to the interface asked for.
//
// Stations are chart objects carrying their harmonic constants (tide/StationConstants.h); an object without
// them is refused (E_FAIL), and the heights, waters and streams then fail (E_UNEXPECTED).
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <cstdint>

// Object classes of tide and tidal-stream stations.
enum : std::int32_t {
    kClassTideStation = 53362,
    kClassStreamStation1 = 53360,
    kClassStreamStation2 = 53361,
    kClassStreamStation3 = 53363,
};

// The factory of CLSID_CMCLTides2: a new stream calculator for IID_ICMCLStreamCalculator, a new height
// calculator for anything else it answers (IID_ICMCLTidalHLW, IID_IUnknown); E_NOINTERFACE otherwise.
HRESULT CreateTideComponent(REFIID iid, void** out) noexcept;
