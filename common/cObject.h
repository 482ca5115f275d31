// cObject: root of the small c class library (texts, arrays, tables).
#pragma once

class cObject {
public:
    cObject() = default;
    cObject(const cObject&) = default;
    cObject& operator=(const cObject&) = default;
    virtual ~cObject() = default;
};
