// Interface identifiers of the chart engine.
#include "engine/ChartEngineIds.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoColorTable.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoDrawEvents.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoInfoOverlap.h"
#include "engine/IGeoInfoRecorder.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoPresentationLibrary.h"
#include "engine/IGeoPresentationLibraryInfo.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoProjection.h"
#include "engine/IGeoProperties.h"
#include "engine/IMapViewport.h"
#include "engine/render/Projection.h"
#include "engine/render/Viewport.h"

// Defines the identifiers by which chart engine code asks an object for an interface or names a
// class to create. A namespace-scope constant is private to its source in C++, so `extern` on
// these definitions gives them the external linkage that other sources link against. Many of them
// share their last eight bytes through a family array and differ only in the first word, so one
// changed or swapped digit there names something else. Identifiers are matched by value, and both
// sides of an interface request must therefore be built with the same numbers.
extern const IID IID_IGeoObject = MakeGuid(0x253F1305, 0x4BA6, 0x11D1, kGeoFamily);
extern const IID IID_IGeoProjection = MakeGuid(0x253F130B, 0x4BA6, 0x11D1, kGeoFamily);
// Differs from IID_IGeoProjection in one hex digit, 131B against 130B; the two must stay distinct,
// or a request for one interface would be answered with the other.
extern const IID IID_IGeoProjection2 = MakeGuid(0x253F131B, 0x4BA6, 0x11D1, kGeoFamily);
extern const IID IID_IMapViewport = MakeGuid(0x253F130C, 0x4BA6, 0x11D1, kGeoFamily);

// Class identifiers continue the same family with first words 253F1341 and 253F1342, apart from
// the interface numbers above.
extern const CLSID CLSID_MapViewport = MakeGuid(0x253F1341, 0x4BA6, 0x11D1, kGeoFamily);
extern const CLSID CLSID_GeoProjection = MakeGuid(0x253F1342, 0x4BA6, 0x11D1, kGeoFamily);

// Identifiers of our own for the attribute interfaces (the engine contract names none).
extern const IID IID_IGeoAttribute =
    MakeGuid(0xA9079A27, 0x9742, 0x427E, {0x87, 0x14, 0xF4, 0xB3, 0x31, 0x5D, 0x1B, 0x28});
extern const IID IID_IEnumGeoAttributes =
    MakeGuid(0xB17D3237, 0xC867, 0x4387, {0x82, 0x3E, 0x77, 0x96, 0xC3, 0x95, 0x20, 0xD4});

// Presentation and drawing.
constexpr std::array<std::uint8_t, 8> kPresentationFamily = {0x8E, 0x21, 0x00, 0xA0, 0x24, 0x13, 0x3A, 0x16};

// Listed with the presentation interfaces but built on kGeoFamily and the 253F13xx series, so it
// must not be moved over to kPresentationFamily with its neighbours.
extern const IID IID_IGeoProperties = MakeGuid(0x253F130F, 0x4BA6, 0x11D1, kGeoFamily);
extern const IID IID_IGeoPresentationSet = MakeGuid(0x3FC20120, 0xB784, 0x11D1, kPresentationFamily);
extern const IID IID_IGeoPresentationLibrary = MakeGuid(0x3FC20121, 0xB784, 0x11D1, kPresentationFamily);
extern const IID IID_IGeoColorTable = MakeGuid(0x3FC20122, 0xB784, 0x11D1, kPresentationFamily);
extern const IID IID_IGeoDrawEvents = MakeGuid(0x3FC20127, 0xB784, 0x11D1, kPresentationFamily);
extern const IID IID_IGeoPresentationLibraryInfo =
    MakeGuid(0xE9B0A510, 0x3D42, 0x4D35, {0xAA, 0xBE, 0xA8, 0x76, 0xE7, 0xA1, 0x71, 0x81});
extern const CLSID CLSID_GeoPresentationSet =
    MakeGuid(0xBCE1A010, 0xC667, 0x11D2, {0x9B, 0x94, 0x00, 0x10, 0x5A, 0x1F, 0xEB, 0xD3});
extern const GUID GUID_ChartTopic =
    MakeGuid(0x4C0D7C80, 0xBE95, 0x11D2, {0x8D, 0x71, 0x00, 0x80, 0x48, 0xC2, 0x19, 0xD3});
extern const IID IID_IGeoInfo =
    MakeGuid(0xEB52EF11, 0xDB03, 0x11D3, {0xB2, 0x53, 0x00, 0x10, 0x5A, 0x1F, 0xEB, 0xD3});
// Only the last digit of the first word separates the class (EF12) from its interface IID_IGeoInfo
// (EF11).
extern const CLSID CLSID_GeoInfo =
    MakeGuid(0xEB52EF12, 0xDB03, 0x11D3, {0xB2, 0x53, 0x00, 0x10, 0x5A, 0x1F, 0xEB, 0xD3});
extern const IID IID_IGeoInfoOverlap =
    MakeGuid(0xF7C18CDD, 0xFDB8, 0x460A, {0xAA, 0x00, 0x0E, 0x90, 0xD3, 0xAC, 0x06, 0xFD});

// Identifiers of our own (the engine contract names none).
extern const IID IID_IGeoDraw =
    MakeGuid(0x776DB628, 0x49D9, 0x408E, {0x97, 0x78, 0x67, 0xAD, 0xCC, 0x4B, 0xBA, 0x66});
extern const IID IID_IEnumVisibleObjects =
    MakeGuid(0x2D4B7E31, 0x5C08, 0x4A9F, {0x8E, 0x13, 0x6B, 0x27, 0xD0, 0x94, 0xC5, 0x3A});
extern const IID IID_IGeoInfoRecorder =
    MakeGuid(0x11EFD063, 0x6E7B, 0x4D36, {0xB1, 0x37, 0x99, 0x98, 0x69, 0xF5, 0xFE, 0x1C});
