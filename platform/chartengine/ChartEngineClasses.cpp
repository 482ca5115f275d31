// Registration of the chart engine's classes with the class registry.
#include "platform/chartengine/ChartEngineClasses.h"

#include "platform/chartengine/ChartEngineIds.h"
#include "platform/chartengine/GeoDatabaseHolder.h"
#include "platform/chartengine/IGeoInfo.h"
#include "platform/chartengine/IGeoPresentationSet.h"
#include "platform/chartengine/NotifyManager.h"
#include "platform/chartengine/TideCalculators.h"
#include "platform/chartengine/core/GeoDatabase.h"
#include "platform/chartengine/core/GeoViewingGroups.h"
#include "platform/chartengine/core/ChartLegend.h"
#include "platform/chartengine/core/ManualUpdate.h"
#include "platform/chartengine/core/SafetyNavigation.h"
#include "platform/chartengine/present/PresentationFactory.h"
#include "platform/chartengine/render/Projection.h"
#include "platform/chartengine/render/Viewport.h"
#include "platform/com/ClassRegistry.h"

#include <mutex>

// Ties each chart engine class id to the function that creates its objects, so that code holding
// only a CLSID can obtain an instance through the class registry. The work sits behind a
// function-local once flag, which lets any number of callers on different threads ask for
// registration. It has to run before the first lookup of one of these ids.
void RegisterChartEngineClasses()
{
    static std::once_flag once;
    // Callers arriving during the first run wait until it has finished, so none returns with the
    // list half registered. If the lambda throws, the flag stays unset and the next call runs the
    // whole list again from the top.
    std::call_once(once, [] {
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
    });
}
