// Presentation objects for the tests, created by class identifier as the program creates them.
#pragma once

#include "engine/ChartEngineClasses.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoPresentationSet.h"
#include "platform/com/ClassRegistry.h"

#include <gtest/gtest.h>

namespace testpresentation {

inline RefPtr<IGeoPresentationSet> NewPresentationSet()
{
    RegisterChartEngineClasses();
    RefPtr<IGeoPresentationSet> set;
    EXPECT_EQ(CoCreateInstance(CLSID_GeoPresentationSet, &set), S_OK);
    return set;
}

inline RefPtr<IGeoInfo> NewGeoInfo()
{
    RegisterChartEngineClasses();
    RefPtr<IGeoInfo> info;
    EXPECT_EQ(CoCreateInstance(CLSID_GeoInfo, &info), S_OK);
    return info;
}

} // namespace testpresentation
