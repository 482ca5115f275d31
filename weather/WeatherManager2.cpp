#include "weather/WeatherManager2.h"

WeatherManager2* WeatherManager = nullptr;

HRESULT WeatherManager2::SetColorScheme(GUID* topic)
{
    if (!topic || !initialized_ || !database_)
        return E_FAIL;
    return database_->GetTopic(topic);
}

IGeoDatabase* WeatherManager2::GetGeoDatabase() const
{
    if (database_)
        database_->AddRef();
    return database_.Get();
}

void WeatherManager2::BuildDrawParameters()
{
    // Nothing of the forecast narrows the drawing yet: the engine draws the whole weather layer.
    parameters_ = {};
}
