// Interface identifiers of the chart engine.
#include "platform/chartengine/IGeoAttribute.h"
#include "platform/chartengine/IGeoObject.h"
#include "platform/chartengine/IGeoProjection.h"
#include "platform/chartengine/IMapViewport.h"
#include "platform/chartengine/render/Projection.h"
#include "platform/chartengine/render/Viewport.h"

// Defines the interface and class ids by which the engine's objects are requested and registered.
// Most share the same second and third fields and these last eight bytes, so there the first field
// alone tells one id from another; a new id in the family needs an unused first field.
constexpr std::array<std::uint8_t, 8> kGeoFamily = {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF};

// A namespace-scope const has internal linkage by default; extern makes these definitions visible
// to other source files.
extern const IID IID_IGeoObject = MakeGuid(0x253F1305, 0x4BA6, 0x11D1, kGeoFamily);
extern const IID IID_IGeoProjection = MakeGuid(0x253F130B, 0x4BA6, 0x11D1, kGeoFamily);
extern const IID IID_IGeoProjection2 = MakeGuid(0x253F131B, 0x4BA6, 0x11D1, kGeoFamily);
extern const IID IID_IMapViewport = MakeGuid(0x253F130C, 0x4BA6, 0x11D1, kGeoFamily);

extern const CLSID CLSID_MapViewport = MakeGuid(0x253F1341, 0x4BA6, 0x11D1, kGeoFamily);
extern const CLSID CLSID_GeoProjection = MakeGuid(0x253F1342, 0x4BA6, 0x11D1, kGeoFamily);

// Identifiers of our own for the attribute interfaces (the engine contract names none).
extern const IID IID_IGeoAttribute =
    MakeGuid(0xA9079A27, 0x9742, 0x427E, {0x87, 0x14, 0xF4, 0xB3, 0x31, 0x5D, 0x1B, 0x28});
extern const IID IID_IEnumGeoAttributes =
    MakeGuid(0xB17D3237, 0xC867, 0x4387, {0x82, 0x3E, 0x77, 0x96, 0xC3, 0x95, 0x20, 0xD4});
