// Registration of the chart engine's classes with the class registry.
#include "engine/ChartEngineClasses.h"

#include "engine/ChartEngineIds.h"
#include "engine/GeoDatabaseHolder.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/NotifyManager.h"
#include "engine/TideCalculators.h"
#include "engine/core/ChartLegend.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/GeoUpdateList.h"
#include "engine/core/GeoViewingGroups.h"
#include "engine/core/ManualUpdate.h"
#include "engine/core/SafetyNavigation.h"
#include "engine/present/PresentationFactory.h"
#include "engine/render/Projection.h"
#include "engine/render/Viewport.h"
#include "platform/com/ClassRegistry.h"

#include <mutex>

// Pairs each class identifier with the function that makes its objects; no engine object is
// created here.
void RegisterChartEngineClasses()
{
    // One flag for all callers: a second thread arriving during the first call waits in call_once,
    // so every class below is registered when either returns. Had the lambda thrown, the flag
    // would stay unset and the next call would run the whole list again.
    static std::once_flag once;
    std::call_once(once, [] {
        // Taking a factory's address also makes the linker keep the object file that defines it,
        // so a class left out of this list may be missing from the program altogether.
        RegisterClassFactory(CLSID_CMCLTides2, &CreateTideComponent);
        RegisterClassFactory(CLSID_GeoDatabaseHolder, &CreateGeoDatabaseHolder);
        RegisterClassFactory(CLSID_NotifyManager, &CreateNotifyManager);
        RegisterClassFactory(CLSID_GeoProjection, &CreateGeoProjection);
        RegisterClassFactory(CLSID_MapViewport, &CreateMapViewport);
        RegisterClassFactory(CLSID_GeoPresentationSet, &CreateGeoPresentationSet);
        RegisterClassFactory(CLSID_GeoInfo, &CreateGeoInfo);
        RegisterClassFactory(CLSID_GeoDatabase, &ce::CreateGeoDatabase);
        RegisterClassFactory(CLSID_GeoViewingGroups, &ce::CreateGeoViewingGroups);
        RegisterClassFactory(CLSID_SafetyNavigation, &ce::CreateSafetyNavigation);
        RegisterClassFactory(CLSID_SafetyContour, &ce::CreateSafetyContour);
        RegisterClassFactory(CLSID_ManualUpdate, &ce::CreateManualUpdate);
        RegisterClassFactory(CLSID_ChartLegend, &ce::CreateChartLegend);
        RegisterClassFactory(CLSID_GeoUpdateList, &ce::CreateGeoUpdateList);
    });
}
