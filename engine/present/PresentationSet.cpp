// The presentation set: "S52" and "C-Map" of the chart topic, and a new drawer per caller.
#include "engine/present/PresentationSet.h"

#include "engine/HandOut.h"
#include "engine/present/GeoDraw.h"
#include "engine/present/GeoInfo.h"
#include "engine/present/PresentationFactory.h"
#include "engine/present/PresentationLibrary.h"

#include <QByteArray>

namespace present {

// The topic is tested only when one is given and is not the null GUID, so both of those mean the
// chart topic. "S52" must match exactly, while "C-Map" matches in any case; another name or
// another topic gives E_INVALIDARG.
HRESULT PresentationSet::LoadLibrary(const GUID* topic, const char* name, const std::int32_t* symbolSize,
                                     IGeoPresentationLibrary** library)
{
    if (!name)
        return E_POINTER;
    return HandOut(library, [&] {
        if (topic && !topic->IsNull() && !(*topic == GUID_ChartTopic))
            return E_INVALIDARG;
        const QByteArray requested(name);
        PresentationLibrary::Style style;
        if (requested == "S52")
            style = PresentationLibrary::Style::S52;
        else if (requested.toLower() == "c-map")
            style = PresentationLibrary::Style::PaperChart;
        else
            return E_INVALIDARG;
        // Of `symbolSize` only the first element is read, and it becomes the library's
        // pixelsPerMetre. A null pointer passes 0, which leaves the choice of size to the
        // constructor.
        const RefPtr<PresentationLibrary> created =
            PresentationLibrary::Create(style, symbolSize ? symbolSize[0] : 0);
        if (!created)
            return E_OUTOFMEMORY;
        // QueryInterface gives the caller a reference of its own, so the object outlives
        // `created`, which drops its reference on return.
        return created->QueryInterface(IID_IGeoPresentationLibrary, reinterpret_cast<void**>(library));
    });
}

HRESULT PresentationSet::GetDrawer(IGeoDraw** drawer)
{
    return HandOut(drawer, [&] {
        const RefPtr<GeoDraw> created = GeoDraw::Create();
        if (!created)
            return E_OUTOFMEMORY;
        // As with the libraries, the caller owns the reference put in `drawer` and has to release
        // it.
        return created->QueryInterface(IID_IGeoDraw, reinterpret_cast<void**>(drawer));
    });
}

} // namespace present

HRESULT CreateGeoPresentationSet(REFIID iid, void** out) noexcept
{
    return present::PresentationSet::CreateInstance(iid, out);
}

HRESULT CreateGeoInfo(REFIID iid, void** out) noexcept
{
    return present::GeoInfo::CreateInstance(iid, out);
}
