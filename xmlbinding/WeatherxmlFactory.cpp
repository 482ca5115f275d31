/*
 * Creates the element classes of the binding through one macro and gives out the factory held by
 * the process-wide acceptor.
 */
#include "xmlbinding/WeatherxmlFactory.h"

#include "xmlbinding/WeatherxmlAcceptor.h"

// With std::nothrow the operation returns null when there is no memory for the object. The class
// must be complete at this point, which the acceptor header provides by including the element
// headers. A new class needs a line below and a declaration in the factory header.
#define WEATHER_CREATE(T)                                                                                    \
    T* WeatherxmlFactory::create##T(void*) const                                                             \
    {                                                                                                        \
        return new (std::nothrow) T;                                                                         \
    }

WEATHER_CREATE(Weather_Sub_Coverage)
WEATHER_CREATE(Weather_Sub_Object)
WEATHER_CREATE(Weather_Sub_Period)
WEATHER_CREATE(Weather_Sub_TimeStep)
WEATHER_CREATE(Weather_Sub_Product)
WEATHER_CREATE(Weather_Sub)
WEATHER_CREATE(Weather_Sub_Main)
WEATHER_CREATE(Weather_File_Info)
WEATHER_CREATE(Weather_Req_Coverage)
WEATHER_CREATE(Weather_Req_Object)
WEATHER_CREATE(Weather_Req_SentProduct)
WEATHER_CREATE(Weather_Req_SentRequest)
WEATHER_CREATE(Weather_Req_Main)
WEATHER_CREATE(Weather_Req_Product)
WEATHER_CREATE(Weather_Req_SentRequest_New)
WEATHER_CREATE(Weather_Req_Admin)
WEATHER_CREATE(Weather_Req_Main_New)
WEATHER_CREATE(Weather_Sub_Req_Main)
WEATHER_CREATE(Weather_Cfg_Group)
WEATHER_CREATE(Weather_Cfg_Item)
WEATHER_CREATE(Weather_Cfg_Field)
WEATHER_CREATE(Weather_Cfg_Main)

const WeatherxmlFactory& weatherFactory()
{
    // The first call also builds the acceptor, if nothing has asked for it before.
    return WeatherxmlAcceptor_::instance().factory();
}
