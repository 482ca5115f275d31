// The overlay's notices inside the part of the chart being drawn: the window rectangle through the view's
// viewport and projection into a geographic rectangle, the AIO workspace asked for the features there,
// and only the notice kinds switched on kept.
#pragma once

#include "engine/IGeoProjection.h"
#include "engine/IMapViewport.h"
#include "engine/sdk/IWorkspace.h"
#include "engine/sdk/SdkRefPtr.h"

#include <functional>
#include <vector>

namespace ostrel {

// Object classes of the overlay.
inline constexpr std::int32_t kAIOClassNoInformation = 21384;
inline constexpr std::int32_t kAIOClassTemporary = 21385;
inline constexpr std::int32_t kAIOClassPreliminary = 21386;

// S-57 attribute codes the overlay reads.
inline constexpr std::int32_t kAttrINFORM = 102;
inline constexpr std::int32_t kAttrOBJNAM = 116;
inline constexpr std::int32_t kAttrPICREP = 120;
inline constexpr std::int32_t kAttrSORIND = 148;
inline constexpr std::int32_t kAttrTXTDSC = 158;
inline constexpr std::int32_t kAttrNTXTDS = 304;
inline constexpr std::int32_t kAttrENCAFF = 22284; // affected ENC cells, separated by blanks, commas or semicolons

// The name mark of preliminary notices for ENCs.
inline constexpr const wchar_t* kEPMarker = L"(EP)";

// N.I. (21384), T (21385), P and EP (21386, EP when its name holds "(EP)"); None for other classes.
enum class AIONoticeKind { None, NI, T, P, EP };

// The kind of a feature; None when its class cannot be read or is no notice class, or for a preliminary
// notice whose attributes cannot be read. A preliminary notice without a readable text name is P.
AIONoticeKind NoticeKindOf(sdk::gdb::IFeature* feature);

// Whether a kind is switched on; asked once per feature, so a switch changed meanwhile counts from the
// next feature on.
using AIONoticeKindShown = std::function<bool(AIONoticeKind)>;

// An engine angle as an SDK angle (degrees times 2^32/360, rounded half away from zero, kept modulo 2^32).
std::int32_t SdkAngleOf(std::int32_t engineUnits);

// The features of the kinds shown inside the drawing rectangle (window pixels), in the order the
// workspace gives datasets and features. kNullPointer for a missing workspace, projection or viewport;
// kInternal when a step fails (features found before stay in `out`).
SDKResult QueryAIOFeaturesInView(const sdk::SDKRefPtr<sdk::gdb::IWorkspace>& workspace, IGeoProjection* projection,
                                 IMapViewport* viewport, const TMSRect& drawRect, const AIONoticeKindShown& shown,
                                 std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>* out);

} // namespace ostrel
