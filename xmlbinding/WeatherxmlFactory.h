// Creates the elements of the weather binding, one operation per class (the type identifier is 7801 plus
// the operation's number). The argument is not used.
#pragma once

#include <new>

// Declarations are enough here, since the operations only return pointers. Code that uses a
// created object, or deletes it, has to include the header of its class.
class Weather_Sub_Coverage;
class Weather_Sub_Object;
class Weather_Sub_Period;
class Weather_Sub_TimeStep;
class Weather_Sub_Product;
class Weather_Sub;
class Weather_Sub_Main;
class Weather_File_Info;
class Weather_Req_Coverage;
class Weather_Req_Object;
class Weather_Req_SentProduct;
class Weather_Req_SentRequest;
class Weather_Req_Main;
class Weather_Req_Product;
class Weather_Req_SentRequest_New;
class Weather_Req_Admin;
class Weather_Req_Main_New;
class Weather_Sub_Req_Main;
class Weather_Cfg_Group;
class Weather_Cfg_Item;
class Weather_Cfg_Field;
class Weather_Cfg_Main;

// Holds no data, so its operations are const and can be used through the constant reference that
// weatherFactory returns. Each result comes from new and belongs to the caller, and is null when
// memory for it cannot be had.
class WeatherxmlFactory {
public:
    // The order of the operations mirrors the type identifiers, counted from 0: this one is number
    // 0 and its class has 7801, createWeather_Sub_Main is number 6 and has 7807.
    Weather_Sub_Coverage* createWeather_Sub_Coverage(void* unused = nullptr) const;
    Weather_Sub_Object* createWeather_Sub_Object(void* unused = nullptr) const;
    Weather_Sub_Period* createWeather_Sub_Period(void* unused = nullptr) const;
    Weather_Sub_TimeStep* createWeather_Sub_TimeStep(void* unused = nullptr) const;
    Weather_Sub_Product* createWeather_Sub_Product(void* unused = nullptr) const;
    Weather_Sub* createWeather_Sub(void* unused = nullptr) const;
    Weather_Sub_Main* createWeather_Sub_Main(void* unused = nullptr) const;
    Weather_File_Info* createWeather_File_Info(void* unused = nullptr) const;
    Weather_Req_Coverage* createWeather_Req_Coverage(void* unused = nullptr) const;
    Weather_Req_Object* createWeather_Req_Object(void* unused = nullptr) const;
    Weather_Req_SentProduct* createWeather_Req_SentProduct(void* unused = nullptr) const;
    Weather_Req_SentRequest* createWeather_Req_SentRequest(void* unused = nullptr) const;
    Weather_Req_Main* createWeather_Req_Main(void* unused = nullptr) const;
    Weather_Req_Product* createWeather_Req_Product(void* unused = nullptr) const;
    Weather_Req_SentRequest_New* createWeather_Req_SentRequest_New(void* unused = nullptr) const;
    Weather_Req_Admin* createWeather_Req_Admin(void* unused = nullptr) const;
    Weather_Req_Main_New* createWeather_Req_Main_New(void* unused = nullptr) const;
    // Number 17 in the order, hence 7818 in the constructor of its class. An operation inserted
    // further up would shift this count away from the identifiers, so a new one belongs at the
    // end.
    Weather_Sub_Req_Main* createWeather_Sub_Req_Main(void* unused = nullptr) const;
    Weather_Cfg_Group* createWeather_Cfg_Group(void* unused = nullptr) const;
    Weather_Cfg_Item* createWeather_Cfg_Item(void* unused = nullptr) const;
    Weather_Cfg_Field* createWeather_Cfg_Field(void* unused = nullptr) const;
    Weather_Cfg_Main* createWeather_Cfg_Main(void* unused = nullptr) const;
};

// The factory of the process-wide weather acceptor.
const WeatherxmlFactory& weatherFactory();
