// cArray family: growable arrays of fixed-size elements, text arrays with a text store, owning arrays.
#pragma once

#include "common/cObject.h"
#include "platform/com/Guid.h"

#include <algorithm>
#include <cstdint>

struct IUnknown;
class cTable;

// A point cell: x, then y.
struct cPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const cPoint&, const cPoint&) = default;
};

// Elements are passed by address; the text arrays take and return text pointers instead.
// Every byte of the block beyond Count() * ElementSize() holds the fill byte.
class cArray : public cObject {
public:
    cArray();
    ~cArray() override;
    cArray(const cArray&) = delete;
    cArray& operator=(const cArray&) = delete;

    // Takes the other's element size, fill byte, block and count. Arrays of different kinds do not copy
    // into each other (false, this array unchanged).
    virtual bool CopyFrom(const cArray& other);
    // Count 0, a fresh 16-byte block of fill bytes.
    virtual void Reset();
    // Appends; returns the new element's index.
    virtual int Add(const void* element);
    // Bisection in an ascending array: index of an equal element; when none, -1, or with notFound the
    // insertion position (*notFound = true). A null element gives 0.
    virtual int SearchSorted(const void* element, bool* notFound = nullptr) const;
    // First index >= start whose element equals; -1 when none.
    virtual int Find(const void* element, int start = 0) const;
    // Position search through an optional order (an array of 32-bit element indexes); -1 in the base.
    virtual int FindInOrder(const void* element, int start, int length, const cArray* order = nullptr) const;
    // Word search of the text arrays; -1 in the base.
    virtual int FindWord(const char* text, int start, int length, char term,
                         const cArray* order = nullptr) const;
    // Subtracts amount from every element above value (32-bit arrays); nothing in the base.
    virtual void DecrementAbove(std::uint32_t value, std::uint32_t amount);
    // Inserts at index (beyond the end: the gap holds the fill pattern); returns the count.
    virtual int InsertAt(const void* element, int index);
    // Removes the element at index; out of range changes nothing.
    virtual void RemoveAt(int index);
    // Overwrites at index, or inserts there when index >= count; returns the count (0 for index < 0).
    virtual int SetAt(const void* element, int index);
    // Address of the element; null out of range.
    virtual void* GetAt(int index) const;
    virtual cArray& Assign(const cArray& other);
    virtual std::uint32_t TypeCode() const;
    // SearchSorted with the flag, then InsertAt there; returns the position.
    virtual int InsertSorted(const void* element);
    // Resizes the block to the smallest capacity * 2^k above bytesNeeded (at least 16, never below the
    // bytes in use); new bytes hold the fill byte.
    virtual bool Grow(long long bytesNeeded);

    // A new, empty array of the same kind.
    virtual cArray* NewOfSameKind() const;

    int Count() const { return static_cast<int>(count_); }
    int Capacity() const { return capacity_; }
    int ElementSize() const { return elementSize_; }
    std::uint8_t FillByte() const { return fill_; }
    const std::uint8_t* Block() const { return block_; }

protected:
    cArray(int elementSize, std::uint8_t fill);
    // Sets element size and fill byte and refills the unused block.
    void Init(int elementSize, std::uint8_t fill);
    // Sign of (element at index) - (element).
    virtual int CompareAt(int index, const void* element) const;
    // Common bisection over CompareAt.
    int Bisect(const void* element, bool* notFound) const;
    // Element index an order maps a position to (the position itself without an order); -1 when none.
    static int OrderedIndex(const cArray* order, int position);
    static int OrderedCount(const cArray* order, int count);
    // First position from `start`, through `order` when given, whose element index `matches`; -1 when none.
    template <class Match> int FirstPosition(int start, const cArray* order, Match matches) const
    {
        for (int p = std::max(start, 0); p < OrderedCount(order, Count()); ++p)
            if (matches(OrderedIndex(order, p)))
                return p;
        return -1;
    }
    bool SameKind(const cArray& other) const;

    std::uint8_t* block_ = nullptr;
    std::uint32_t count_ = 0;
    std::int32_t capacity_ = 0;
    std::int32_t elementSize_ = 4;
    std::uint8_t fill_ = 0;
};

class cByteArray : public cArray {
public:
    cByteArray();
    void Reset() override;
    std::uint32_t TypeCode() const override { return 1; }
    cArray* NewOfSameKind() const override { return new cByteArray; }
    std::uint8_t GetValue(int index) const;

protected:
    int CompareAt(int index, const void* element) const override;
};

class cWordArray : public cArray {
public:
    cWordArray();
    void Reset() override;
    std::uint32_t TypeCode() const override { return 2; }
    cArray* NewOfSameKind() const override { return new cWordArray; }

protected:
    int CompareAt(int index, const void* element) const override;
};

class cUintArray : public cArray {
public:
    cUintArray();
    int Find(const void* element, int start = 0) const override;
    // Without an order: Find. With one: first position >= start whose mapped element equals the value.
    int FindInOrder(const void* element, int start, int length, const cArray* order = nullptr) const override;
    int FindWord(const char* text, int start, int length, char term,
                 const cArray* order = nullptr) const override;
    void DecrementAbove(std::uint32_t value, std::uint32_t amount) override;
    std::uint32_t TypeCode() const override { return 3; }
    cArray* NewOfSameKind() const override { return new cUintArray; }
    std::uint32_t GetValue(int index) const;
};

class cPointArray : public cArray {
public:
    cPointArray();
    void Reset() override;
    std::uint32_t TypeCode() const override { return 6; }
    cArray* NewOfSameKind() const override { return new cPointArray; }
    cPoint GetValue(int index) const;

protected:
    int CompareAt(int index, const void* element) const override;
};

class cGUIDArray : public cArray {
public:
    cGUIDArray();
    void Reset() override;
    std::uint32_t TypeCode() const override { return 8; }
    cArray* NewOfSameKind() const override { return new cGUIDArray; }
    // As SearchSorted, comparing only bytes 8 to 15 of each GUID.
    int SearchSortedTail(const GUID* element, bool* notFound = nullptr) const;
    GUID GetValue(int index) const;

protected:
    int CompareAt(int index, const void* element) const override;
};

class cDoubleArray : public cArray {
public:
    cDoubleArray();
    void Reset() override;
    std::uint32_t TypeCode() const override { return 9; }
    cArray* NewOfSameKind() const override { return new cDoubleArray; }
    double GetValue(int index) const;

protected:
    int CompareAt(int index, const void* element) const override;
};

// Shared text store of the text arrays: elements are 32-bit offsets into the store, -1 for no text.
class cStoreArray : public cArray {
public:
    ~cStoreArray() override;
    void Reset() override;
    int Add(const void* text) override;
    int InsertAt(const void* text, int index) override;
    void RemoveAt(int index) override;
    int SetAt(const void* text, int index) override;
    void* GetAt(int index) const override;
    int InsertSorted(const void* text) override;
    bool CopyFrom(const cArray& other) override;
    cArray& Assign(const cArray& other) override;

    int StoreUsed() const { return used_; }
    int StoreCapacity() const { return storeCapacity_; }
    const std::uint8_t* Store() const { return store_; }
    // The offset element at index; -1 for none or out of range.
    std::int32_t OffsetAt(int index) const;

protected:
    explicit cStoreArray(int charSize);
    // Characters of the text at p (without the terminator).
    size_t TextLength(const void* p) const;
    bool GrowStore(long long bytesNeeded);
    bool PointsIntoStore(const void* p) const;

    int charSize_;
    std::uint8_t* store_ = nullptr;
    std::int32_t used_ = 0;
    std::int32_t storeCapacity_ = 0;
};

// The text store searched without regard to case, for one character type; the narrow and the wide text
// arrays differ only in it.
template <class Char> class cTextArrayOf : public cStoreArray {
public:
    int SearchSorted(const void* text, bool* notFound = nullptr) const override;
    // Case-insensitive equality.
    int Find(const void* text, int start = 0) const override;
    // Element begins with the text over length characters (length < 0: the text's length).
    int FindInOrder(const void* text, int start, int length, const cArray* order = nullptr) const override;
    const Char* GetText(int index) const { return static_cast<const Char*>(GetAt(index)); }

protected:
    cTextArrayOf() : cStoreArray(static_cast<int>(sizeof(Char))) {}
    int CompareAt(int index, const void* text) const override;
};

extern template class cTextArrayOf<char>;
extern template class cTextArrayOf<char16_t>;

class cTextArray : public cTextArrayOf<char> {
public:
    cTextArray();
    // Element begins with the text followed by a blank or term.
    int FindWord(const char* text, int start, int length, char term,
                 const cArray* order = nullptr) const override;
    std::uint32_t TypeCode() const override { return 0; }
    cArray* NewOfSameKind() const override { return new cTextArray; }
};

// Wide (UTF-16) texts; compares fold the Windows-1252 letters like the narrow array.
class cWTextArray : public cTextArrayOf<char16_t> {
public:
    cWTextArray();
    std::uint32_t TypeCode() const override { return 7; }
    cArray* NewOfSameKind() const override { return new cWTextArray; }
};

// Arrays of pointers that own what they point to (or hold one reference). A stored pointer is adopted.
// Null and -1 elements are empty: nothing is deleted or released for them.
class cOwningArray : public cArray {
public:
    void Reset() override;
    int Find(const void* element, int start = 0) const override;
    // Deletes (releases) the element; -1 deletes all and resets.
    void RemoveAt(int index) override;
    // Deletes (releases) the element it replaces.
    int SetAt(const void* element, int index) override;
    bool CopyFrom(const cArray& other) override;
    // The pointer at index; null for an empty element or out of range.
    void* PointerAt(int index) const;

protected:
    explicit cOwningArray(bool holdsReferences);
    virtual void Dispose(void* p) = 0;
    // The copy that CopyFrom puts in place of a source element (deep copy, or the same pointer referenced).
    virtual void* Duplicate(void* p) const = 0;
    // Empties the array, disposing every element; called by each final destructor.
    void DisposeAll();
    static bool IsEmptyPointer(void* p);

private:
    bool holdsReferences_;
};

// Owns its child tables; copies are deep.
class cTableArray : public cOwningArray {
public:
    cTableArray();
    ~cTableArray() override;
    std::uint32_t TypeCode() const override { return 4; }
    cArray* NewOfSameKind() const override { return new cTableArray; }
    cTable* GetValue(int index) const { return static_cast<cTable*>(PointerAt(index)); }

protected:
    void Dispose(void* p) override;
    void* Duplicate(void* p) const override;
};

// One owned block of elements; the system only owns and deletes these.
class cMultitude : public cObject {
public:
    cMultitude() = default;
    cMultitude(int count, int elementSize);
    ~cMultitude() override;
    cMultitude(const cMultitude&) = delete;
    cMultitude& operator=(const cMultitude&) = delete;

    void* Data() const { return block_; }
    int Count() const { return count_; }
    int ElementSize() const { return elementSize_; }
    cMultitude* Clone() const;

private:
    void* block_ = nullptr;
    std::int32_t count_ = 0;
    std::int32_t elementSize_ = 0;
};

class cMultitudeArray : public cOwningArray {
public:
    cMultitudeArray();
    ~cMultitudeArray() override;
    std::uint32_t TypeCode() const override { return 5; }
    cArray* NewOfSameKind() const override { return new cMultitudeArray; }
    cMultitude* GetValue(int index) const { return static_cast<cMultitude*>(PointerAt(index)); }

protected:
    void Dispose(void* p) override;
    void* Duplicate(void* p) const override;
};

class cArrayArray : public cOwningArray {
public:
    cArrayArray();
    ~cArrayArray() override;
    std::uint32_t TypeCode() const override { return 12; }
    cArray* NewOfSameKind() const override { return new cArrayArray; }
    cArray* GetValue(int index) const { return static_cast<cArray*>(PointerAt(index)); }

protected:
    void Dispose(void* p) override;
    void* Duplicate(void* p) const override;
};

// Holds one reference per element; a copy takes one reference of every pointer.
class cIUnknownArray : public cOwningArray {
public:
    cIUnknownArray();
    ~cIUnknownArray() override;
    std::uint32_t TypeCode() const override { return 10; }
    cArray* NewOfSameKind() const override { return new cIUnknownArray; }
    IUnknown* GetValue(int index) const;

protected:
    void Dispose(void* p) override;
    void* Duplicate(void* p) const override;
};
