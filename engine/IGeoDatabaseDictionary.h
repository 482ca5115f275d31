// The object-class and attribute dictionary of a database: codes, acronyms, names, value types and the
// texts of enumerated values. Texts are 8-bit (the dictionary's names are plain ASCII).
//
// Texts come in two steps: the length (characters, without the terminating zero), then the text into a buffer
// of bufferSize characters, which receives at most bufferSize - 1 characters and a terminating zero (a longer
// text is cut; still S_OK). An unknown code or value gives E_INVALIDARG, a null pointer E_POINTER, a
// bufferSize below 1 E_INVALIDARG.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"
#include "platform/com/VarType.h"

#include <cstdint>

struct IGeoDatabaseDictionary : IUnknown {
    static constexpr const IID& iid = IID_IGeoDatabaseDictionary;

    // Object classes.
    // Number of object classes; GetClassCodes gives exactly that many.
    virtual HRESULT GetClassCount(std::int32_t* count) = 0;
    // Up to `count` class codes in ascending order; *returned = codes written.
    virtual HRESULT GetClassCodes(std::int32_t count, std::int32_t* codes, std::int32_t* returned) = 0;
    // Class code of an acronym ("LIGHTS" -> 75), compared without regard to case.
    virtual HRESULT FindClassByAcronym(const char* acronym, std::int32_t* code) = 0;
    virtual HRESULT GetClassAcronymLength(std::int32_t code, std::int32_t* length) = 0;
    // Acronyms beginning with "$" are cartographic classes.
    virtual HRESULT GetClassAcronym(std::int32_t code, std::int32_t bufferSize, char* buffer) = 0;
    // The class's display name ("Light").
    virtual HRESULT GetClassNameLength(std::int32_t code, std::int32_t* length) = 0;
    virtual HRESULT GetClassName(std::int32_t code, std::int32_t bufferSize, char* buffer) = 0;

    // Attributes.
    // Attribute code of an acronym ("COLOUR" -> 75), compared without regard to case.
    virtual HRESULT FindAttributeByAcronym(const char* acronym, std::int32_t* code) = 0;
    virtual HRESULT GetAttributeAcronymLength(std::int32_t code, std::int32_t* length) = 0;
    virtual HRESULT GetAttributeAcronym(std::int32_t code, std::int32_t bufferSize, char* buffer) = 0;
    virtual HRESULT GetAttributeNameLength(std::int32_t code, std::int32_t* length) = 0;
    virtual HRESULT GetAttributeName(std::int32_t code, std::int32_t bufferSize, char* buffer) = 0;
    // The type the attribute's values have on objects: VT_I2 enumerations, VT_ARRAY|VT_I2 lists, VT_R8
    // numbers, VT_BSTR texts, VT_DATE dates, VT_I4 integers.
    virtual HRESULT GetAttributeType(std::int32_t code, VARTYPE* type) = 0;
    // Text of one enumerated value of an attribute ("white" for COLOUR 1); value -1 gives the text for "no
    // value" when the dictionary has one.
    virtual HRESULT GetValueTextLength(std::int32_t code, std::int32_t value, std::int32_t* length) = 0;
    virtual HRESULT GetValueText(std::int32_t code, std::int32_t value, std::int32_t bufferSize,
                                 char* buffer) = 0;
};
