// A test object that counts its references and reports its deletion.
#pragma once

#include "platform/com/UnknownObject.h"

class CountingObject : public UnknownObject<> {
public:
    explicit CountingObject(int* deletions = nullptr) : deletions_(deletions) {}
    ~CountingObject() override
    {
        if (deletions_)
            ++*deletions_;
    }
    ULONG Count() const { return RefCount(); }

private:
    int* deletions_;
};
