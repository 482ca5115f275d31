// cArray family: block growth, insertion and removal, bisection, text stores and owning arrays.
#include "common/cArray.h"

#include "common/cTable.h"
#include "common/cText.h"
#include "platform/com/Unknown.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

namespace {
// In bytes, not elements: a fresh block holds four 4-byte elements.
constexpr int kInitialCapacity = 16;
// Smallest size of a text store, in bytes.
constexpr int kStoreFloor = 256;

template <class T> int Sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Copies the bytes out, because a slot in a raw byte block promises neither the alignment nor the
// object type that a direct cast would need.
template <class T> T ReadAs(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Compare key of a UTF-16 code unit: Windows-1252 characters fold through the library's table.
std::uint32_t WideKey(char16_t c)
{
    // Characters outside Windows-1252 are not folded; their key is the code plus 0x10000.
    const int b = cText::AnsiCharOf(c);
    return b >= 0 ? cCaseFold[b] : 0x10000u + c;
}

size_t WideLength(const char16_t* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// Null counts as an empty text on either side.
int CompareWideNoCase(const char16_t* a, const char16_t* b)
{
    static const char16_t empty[1] = {0};
    if (!a)
        a = empty;
    if (!b)
        b = empty;
    for (;; ++a, ++b) {
        const std::uint32_t ka = WideKey(*a);
        const std::uint32_t kb = WideKey(*b);
        if (ka != kb)
            return ka < kb ? -1 : 1;
        if (*a == 0)
            return 0;
    }
}

// A text that ends within the first n characters gives a nonzero result, so equality needs n
// characters on both sides.
int CompareWideNoCaseN(const char16_t* a, const char16_t* b, int n)
{
    for (int i = 0; i < n; ++i) {
        if (a[i] == 0)
            return -1;
        if (b[i] == 0)
            return 1;
        const std::uint32_t ka = WideKey(a[i]);
        const std::uint32_t kb = WideKey(b[i]);
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    return 0;
}
} // namespace

// ---------------------------------------------------------------- cArray

cArray::cArray()
{
    cArray::Reset();
}

cArray::cArray(int elementSize, std::uint8_t fill)
{
    cArray::Reset();
    Init(elementSize, fill);
}

cArray::~cArray()
{
    std::free(block_);
}

// Sets size and fill without converting stored elements or changing the count. The bytes behind
// the last element are filled again, which keeps the rule that unused space carries fill_;
// InsertAt relies on it for gaps.
void cArray::Init(int elementSize, std::uint8_t fill)
{
    elementSize_ = elementSize;
    fill_ = fill;
    if (block_) {
        // Computed in 64 bits, since count times size could overflow an int.
        const long long used = static_cast<long long>(count_) * elementSize_;
        if (used < capacity_)
            std::memset(block_ + used, fill_, static_cast<size_t>(capacity_ - used));
    }
}

// Goes back to 4-byte elements, so a derived array of another size must call Init afterwards. When
// malloc fails, block_ is null and the capacity 0, a state the other methods test for.
void cArray::Reset()
{
    std::free(block_);
    count_ = 0;
    elementSize_ = 4;
    block_ = static_cast<std::uint8_t*>(std::malloc(kInitialCapacity));
    capacity_ = block_ ? kInitialCapacity : 0;
    if (block_)
        std::memset(block_, fill_, kInitialCapacity);
}

bool cArray::SameKind(const cArray& other) const
{
    // Compares the exact dynamic types; a derived array is not of the same kind as its base.
    return typeid(*this) == typeid(other);
}

// Copies raw bytes, so arrays whose elements own something must add their own step. Another kind
// is refused with this array unchanged, while a failed allocation leaves it empty. An existing
// block is reused when it is large enough.
bool cArray::CopyFrom(const cArray& other)
{
    if (&other == this)
        return true;
    if (!SameKind(other))
        return false;
    elementSize_ = other.elementSize_;
    fill_ = other.fill_;
    if (!other.block_) {
        count_ = 0;
        if (block_)
            std::memset(block_, fill_, static_cast<size_t>(capacity_));
        return block_ != nullptr;
    }
    if (!block_ || capacity_ < other.capacity_) {
        auto* grown = static_cast<std::uint8_t*>(std::realloc(block_, static_cast<size_t>(other.capacity_)));
        // A failed realloc leaves the old block valid, so it is kept and only emptied.
        if (!grown) {
            count_ = 0;
            if (block_)
                std::memset(block_, fill_, static_cast<size_t>(capacity_));
            return false;
        }
        block_ = grown;
        capacity_ = other.capacity_;
    }
    // Takes the whole capacity, so the source's unused bytes bring their fill along.
    std::memcpy(block_, other.block_, static_cast<size_t>(other.capacity_));
    if (capacity_ > other.capacity_)
        std::memset(block_ + other.capacity_, fill_, static_cast<size_t>(capacity_ - other.capacity_));
    count_ = other.count_;
    return true;
}

cArray& cArray::Assign(const cArray& other)
{
    // The result is dropped; a caller that must know whether the copy worked has to use CopyFrom.
    CopyFrom(other);
    return *this;
}

// Finds the capacity by doubling until it exceeds the need and halving while half would still
// exceed it, so it can also shrink a block. From 16 bytes a need of 20 gives 32; from 256 it goes
// down to 32 as well.
bool cArray::Grow(long long bytesNeeded)
{
    const long long inUse = static_cast<long long>(count_) * elementSize_;
    // Never below the bytes in use, so shrinking cannot cut off elements.
    const long long n = std::max(bytesNeeded, inUse);
    long long cap = capacity_ > 0 ? capacity_ : kInitialCapacity;
    while (cap <= n)
        cap *= 2;
    while (cap / 2 > n)
        cap /= 2;
    if (cap < kInitialCapacity)
        cap = kInitialCapacity;
    if (block_ && cap == capacity_)
        return true;
    // Capacities are kept in an int.
    if (cap > INT_MAX)
        return false;
    auto* grown = static_cast<std::uint8_t*>(std::realloc(block_, static_cast<size_t>(cap)));
    if (!grown)
        return false;
    // Without an old block nothing has been filled yet, so the fill starts at byte 0.
    const int old = block_ ? capacity_ : 0;
    if (cap > old)
        std::memset(grown + old, fill_, static_cast<size_t>(cap - old));
    block_ = grown;
    capacity_ = static_cast<int>(cap);
    return true;
}

// Returns the count after the call; an unchanged count means that nothing was inserted, which
// cStoreArray::InsertAt uses as its failure test.
int cArray::InsertAt(const void* element, int index)
{
    if (index < 0 || !block_)
        return Count();
    const long long c = count_;
    const long long s = elementSize_;
    // An index past the end also creates the elements in between. With 3 elements, index 5 adds 3
    // and makes the count 6; elements 3 and 4 keep the fill bytes.
    const long long added = index > c ? index - c + 1 : 1;
    // True when the new last element would not fit. A fifth 4-byte element in 16 bytes meets 4 >=
    // 4, asks Grow for 20 bytes and gets 32.
    if (c + added - 1 >= capacity_ / s) {
        if (!Grow(capacity_ + added * s) || (c + added) * s > capacity_)
            return Count();
    }
    // The ranges overlap, which memmove allows and memcpy does not.
    if (index < c)
        std::memmove(block_ + (index + 1) * s, block_ + index * s, static_cast<size_t>((c - index) * s));
    // A null element is stored as zero bytes, not as fill bytes.
    if (element)
        std::memcpy(block_ + index * s, element, static_cast<size_t>(s));
    else
        std::memset(block_ + index * s, 0, static_cast<size_t>(s));
    count_ = static_cast<std::uint32_t>(c + added);
    return Count();
}

int cArray::Add(const void* element)
{
    InsertAt(element, Count());
    return Count() - 1;
}

void cArray::RemoveAt(int index)
{
    if (!block_ || index < 0 || index >= Count())
        return;
    const size_t s = static_cast<size_t>(elementSize_);
    // Bytes behind the removed element: removing index 1 of four 4-byte elements moves (4 - 1 - 1)
    // * 4 = 8 bytes.
    const size_t later = (count_ - static_cast<size_t>(index) - 1) * s;
    std::memmove(block_ + index * s, block_ + (index + 1) * s, later);
    --count_;
    // The freed last slot gets the fill back, so that a later gap reads as unset.
    std::memset(block_ + count_ * s, fill_, s);
}

// Returns the count. An index at or past the end becomes an insertion, with the gap handling of
// InsertAt.
int cArray::SetAt(const void* element, int index)
{
    if (index < 0)
        return 0;
    if (index >= Count())
        return InsertAt(element, index);
    const size_t s = static_cast<size_t>(elementSize_);
    if (element)
        std::memcpy(block_ + index * s, element, s);
    else
        std::memset(block_ + index * s, 0, s);
    return Count();
}

// The pointer leads into the block, so it must not be kept across a call that can insert, remove
// or reallocate.
void* cArray::GetAt(int index) const
{
    if (!block_ || index < 0 || index >= Count())
        return nullptr;
    return block_ + static_cast<size_t>(index) * static_cast<size_t>(elementSize_);
}

// Compares whole elements byte by byte, in stored order, and needs no sorting. A negative start
// counts as 0.
int cArray::Find(const void* element, int start) const
{
    if (!element || !block_)
        return -1;
    const size_t s = static_cast<size_t>(elementSize_);
    for (int i = std::max(start, 0); i < Count(); ++i)
        if (std::memcmp(block_ + i * s, element, s) == 0)
            return i;
    return -1;
}

// A plain array offers no search through an order array; cUintArray and the text arrays bring
// their own.
int cArray::FindInOrder(const void*, int, int, const cArray*) const
{
    return -1;
}

int cArray::FindWord(const char*, int, int, char, const cArray*) const
{
    return -1;
}

void cArray::DecrementAbove(std::uint32_t, std::uint32_t) {}

std::uint32_t cArray::TypeCode() const
{
    return 3;
}

// The new array is empty and belongs to the caller; cArrayArray::Duplicate then fills it through
// CopyFrom.
cArray* cArray::NewOfSameKind() const
{
    auto* a = new cArray;
    a->Init(elementSize_, fill_);
    return a;
}

// The index must be valid and element not null, as neither is tested. Sizes 1, 2, 4 and 8 compare
// as unsigned numbers, because bytewise order differs on little-endian machines: 256 is stored as
// 00 01 00 00 and would sort before 1.
int cArray::CompareAt(int index, const void* element) const
{
    const void* e = GetAt(index);
    switch (elementSize_) {
    case 1:
        return Sign(ReadAs<std::uint8_t>(e), ReadAs<std::uint8_t>(element));
    case 2:
        return Sign(ReadAs<std::uint16_t>(e), ReadAs<std::uint16_t>(element));
    case 4:
        return Sign(ReadAs<std::uint32_t>(e), ReadAs<std::uint32_t>(element));
    case 8:
        return Sign(ReadAs<std::uint64_t>(e), ReadAs<std::uint64_t>(element));
    default: {
        const int r = std::memcmp(e, element, static_cast<size_t>(elementSize_));
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    }
}

// Needs elements sorted by CompareAt. In 10, 20, 30 a search for 25 passes 20 (lo = 2) and 30 (hi
// = 2) and yields 2, the place to insert it. Among equal elements it returns whichever it meets
// first: index 1 of 5, 5, 5.
int cArray::Bisect(const void* element, bool* notFound) const
{
    if (!element) {
        if (notFound)
            *notFound = true;
        return 0;
    }
    int lo = 0;
    int hi = block_ ? Count() : 0;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareAt(mid, element);
        if (c > 0) {
            hi = mid;
        } else if (c < 0) {
            lo = mid + 1;
        } else {
            if (notFound)
                *notFound = false;
            return mid;
        }
    }
    // The insertion place is given only to callers that pass notFound; without the flag it could
    // be taken for a match, so they get -1.
    if (notFound) {
        *notFound = true;
        return hi;
    }
    return -1;
}

int cArray::SearchSorted(const void* element, bool* notFound) const
{
    return Bisect(element, notFound);
}

int cArray::InsertSorted(const void* element)
{
    bool notFound = false;
    // Passing the flag makes a miss return the insertion place instead of -1. An element equal to
    // a stored one goes in front of the one found, and a null element at index 0.
    const int pos = SearchSorted(element, &notFound);
    InsertAt(element, pos);
    return pos;
}

// Translates a position in the order array to an element index. The result is -1 for a position
// outside the order, an order whose elements are not 4 bytes, or a value too large for an int.
int cArray::OrderedIndex(const cArray* order, int position)
{
    if (!order)
        return position;
    const void* p = order->GetAt(position);
    if (!p || order->ElementSize() != 4)
        return -1;
    const std::uint32_t v = ReadAs<std::uint32_t>(p);
    return v > static_cast<std::uint32_t>(INT_MAX) ? -1 : static_cast<int>(v);
}

// With an order, its length decides how many positions there are, even when it lists fewer or more
// entries than the array has.
int cArray::OrderedCount(const cArray* order, int count)
{
    return order ? order->Count() : count;
}

// ---------------------------------------------------------------- value arrays

cByteArray::cByteArray() : cArray(1, 0) {}

// The base Reset returns to 4-byte elements, so the own size is set again while the fill is kept.
// The other arrays whose elements are not 4 bytes follow the same pattern.
void cByteArray::Reset()
{
    cArray::Reset();
    Init(1, fill_);
}

std::uint8_t cByteArray::GetValue(int index) const
{
    const void* p = GetAt(index);
    // An index outside the array reads as 0, the same as a stored 0.
    return p ? ReadAs<std::uint8_t>(p) : 0;
}

int cByteArray::CompareAt(int index, const void* element) const
{
    return Sign(ReadAs<std::uint8_t>(GetAt(index)), ReadAs<std::uint8_t>(element));
}

cWordArray::cWordArray() : cArray(2, 0) {}

void cWordArray::Reset()
{
    cArray::Reset();
    Init(2, fill_);
}

int cWordArray::CompareAt(int index, const void* element) const
{
    return Sign(ReadAs<std::uint16_t>(GetAt(index)), ReadAs<std::uint16_t>(element));
}

// Four bytes is also what cArray::Reset sets, so no Init has to follow it here.
cUintArray::cUintArray() : cArray(4, 0) {}

int cUintArray::Find(const void* element, int start) const
{
    if (!element || !block_)
        return -1;
    const std::uint32_t v = ReadAs<std::uint32_t>(element);
    for (int i = std::max(start, 0); i < Count(); ++i)
        if (GetValue(i) == v)
            return i;
    return -1;
}

int cUintArray::FindInOrder(const void* element, int start, int, const cArray* order) const
{
    if (!order)
        return Find(element, start);
    if (!element || !block_)
        return -1;
    const std::uint32_t v = ReadAs<std::uint32_t>(element);
    // The range test comes before GetValue, which returns 0 for a missing element: an order entry
    // that leads nowhere would otherwise match a search for 0.
    return FirstPosition(start, order, [&](int i) { return i >= 0 && i < Count() && GetValue(i) == v; });
}

int cUintArray::FindWord(const char*, int, int, char, const cArray*) const
{
    return -1;
}

// Closes the gap in stored numbers after others were taken out: with value 4 and amount 1, the
// elements 2, 5, 9 become 2, 4, 8. The amount may be at most value + 1, or a lowered number could
// wrap around.
void cUintArray::DecrementAbove(std::uint32_t value, std::uint32_t amount)
{
    for (int i = 0; i < Count(); ++i) {
        const std::uint32_t v = GetValue(i);
        if (v > value) {
            const std::uint32_t lowered = v - amount;
            std::memcpy(GetAt(i), &lowered, sizeof lowered);
        }
    }
}

std::uint32_t cUintArray::GetValue(int index) const
{
    const void* p = GetAt(index);
    // Init can set a narrower element size; reading four bytes would then run into the next
    // elements.
    return p && elementSize_ >= 4 ? ReadAs<std::uint32_t>(p) : 0;
}

cPointArray::cPointArray() : cArray(8, 0) {}

void cPointArray::Reset()
{
    cArray::Reset();
    Init(8, fill_);
}

cPoint cPointArray::GetValue(int index) const
{
    const void* p = GetAt(index);
    return p && elementSize_ == 8 ? ReadAs<cPoint>(p) : cPoint{};
}

// Orders by x and, for equal x, by y: (1, 9) comes before (2, 0).
int cPointArray::CompareAt(int index, const void* element) const
{
    const cPoint a = ReadAs<cPoint>(GetAt(index));
    const cPoint b = ReadAs<cPoint>(element);
    return a.x != b.x ? Sign(a.x, b.x) : Sign(a.y, b.y);
}

cGUIDArray::cGUIDArray() : cArray(16, 0) {}

void cGUIDArray::Reset()
{
    cArray::Reset();
    Init(16, fill_);
}

int cGUIDArray::CompareAt(int index, const void* element) const
{
    // The order is that of the 16 stored bytes, not that of the GUID's numeric fields.
    const int r = std::memcmp(GetAt(index), element, 16);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Bisects on bytes 8 to 15 alone, so the elements must be ordered by those bytes; the order of
// full GUIDs does not ensure that. Result and flag follow the same rules as in Bisect.
int cGUIDArray::SearchSortedTail(const GUID* element, bool* notFound) const
{
    if (!element) {
        if (notFound)
            *notFound = true;
        return 0;
    }
    const auto* key = reinterpret_cast<const std::uint8_t*>(element) + 8;
    int lo = 0;
    int hi = block_ ? Count() : 0;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int r = std::memcmp(static_cast<const std::uint8_t*>(GetAt(mid)) + 8, key, 8);
        if (r > 0) {
            hi = mid;
        } else if (r < 0) {
            lo = mid + 1;
        } else {
            if (notFound)
                *notFound = false;
            return mid;
        }
    }
    if (notFound) {
        *notFound = true;
        return hi;
    }
    return -1;
}

GUID cGUIDArray::GetValue(int index) const
{
    const void* p = GetAt(index);
    return p && elementSize_ == 16 ? ReadAs<GUID>(p) : GUID{};
}

cDoubleArray::cDoubleArray() : cArray(8, 0) {}

void cDoubleArray::Reset()
{
    cArray::Reset();
    Init(8, fill_);
}

double cDoubleArray::GetValue(int index) const
{
    const void* p = GetAt(index);
    return p && elementSize_ == 8 ? ReadAs<double>(p) : 0.0;
}

int cDoubleArray::CompareAt(int index, const void* element) const
{
    // A NaN is neither less nor greater and so compares equal to any number; sorted arrays must
    // not contain one.
    return Sign(ReadAs<double>(GetAt(index)), ReadAs<double>(element));
}

// ---------------------------------------------------------------- text store

cStoreArray::cStoreArray(int charSize) : cArray(4, 255), charSize_(charSize)
{
    // The base array holds 4-byte offsets into store_, where the texts lie one after another, each
    // with its terminator. The fill of 255 makes an unset slot read as offset -1, meaning no text.
    store_ = static_cast<std::uint8_t*>(std::calloc(kStoreFloor, 1));
    storeCapacity_ = store_ ? kStoreFloor : 0;
}

cStoreArray::~cStoreArray()
{
    std::free(store_);
}

// Empties the texts but keeps the store at its present size. Init has to restore the fill of 255,
// on which unset slots depend.
void cStoreArray::Reset()
{
    cArray::Reset();
    Init(4, 255);
    used_ = 0;
    if (store_)
        std::memset(store_, 0, static_cast<size_t>(storeCapacity_));
}

// Counts characters without the terminator; callers add 1 and multiply by charSize_ to get bytes.
size_t cStoreArray::TextLength(const void* p) const
{
    if (charSize_ == 2)
        return WideLength(static_cast<const char16_t*>(p));
    return std::strlen(static_cast<const char*>(p));
}

bool cStoreArray::PointsIntoStore(const void* p) const
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    return store_ && b >= store_ && b < store_ + storeCapacity_;
}

// Leaves a store alone that is large enough, even when exactly full. A need of 300 bytes in a
// store of 256 leads to 512. New bytes are zero, and a failure keeps the old store.
bool cStoreArray::GrowStore(long long bytesNeeded)
{
    if (store_ && bytesNeeded <= storeCapacity_)
        return true;
    long long cap = storeCapacity_ > 0 ? storeCapacity_ : kStoreFloor;
    while (cap <= bytesNeeded)
        cap *= 2;
    while (cap / 2 > bytesNeeded)
        cap /= 2;
    cap = std::max<long long>(cap, kStoreFloor);
    if (cap > INT_MAX)
        return false;
    auto* grown = static_cast<std::uint8_t*>(std::realloc(store_, static_cast<size_t>(cap)));
    if (!grown)
        return false;
    const int old = store_ ? storeCapacity_ : 0;
    if (cap > old)
        std::memset(grown + old, 0, static_cast<size_t>(cap - old));
    store_ = grown;
    storeCapacity_ = static_cast<int>(cap);
    return true;
}

// The text goes to the end of the store whatever the index; only its offset is placed at the
// index. Texts in the store therefore need not lie in element order. As in the base, an unchanged
// count means failure.
int cStoreArray::InsertAt(const void* text, int index)
{
    if (index < 0)
        return 0;
    // A text from our own store moves when the store grows: copy it first.
    std::vector<std::uint8_t> copy;
    // A 16-bit zero serves as the empty text for either character size.
    static const char16_t empty[1] = {0};
    if (!text)
        text = empty;
    const size_t bytes = (TextLength(text) + 1) * static_cast<size_t>(charSize_);
    if (PointsIntoStore(text)) {
        copy.assign(static_cast<const std::uint8_t*>(text), static_cast<const std::uint8_t*>(text) + bytes);
        text = copy.data();
    }
    if (!block_ || static_cast<long long>(used_) + static_cast<long long>(bytes) > INT_MAX)
        return Count();
    if (!GrowStore(static_cast<long long>(used_) + static_cast<long long>(bytes)))
        return Count();
    // Offsets rather than pointers are kept, so they stay valid when the store moves.
    const std::int32_t offset = used_;
    const int before = Count();
    cArray::InsertAt(&offset, index);
    // The slot could not be made; leaving used_ as it was keeps the store in step with the
    // offsets.
    if (Count() == before)
        return Count();
    std::memcpy(store_ + offset, text, bytes);
    used_ += static_cast<std::int32_t>(bytes);
    return Count();
}

int cStoreArray::Add(const void* text)
{
    InsertAt(text, Count());
    return Count() - 1;
}

std::int32_t cStoreArray::OffsetAt(int index) const
{
    const void* p = cArray::GetAt(index);
    // -1 stands for an index outside the array as well as for a slot that was never given a text.
    return p ? ReadAs<std::int32_t>(p) : -1;
}

// Closes the gap in the store and lowers the offsets behind it. The texts "ab", "c", "def" in
// 8-bit characters lie at 0, 3, 5 with 9 bytes used; removing "c" takes 2 bytes, moves "def" to 3
// and leaves 7 used.
void cStoreArray::RemoveAt(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Read before the slot goes, since afterwards the index belongs to the next element.
    const std::int32_t offset = OffsetAt(index);
    cArray::RemoveAt(index);
    // A slot without a text has nothing in the store to take out.
    if (offset < 0 || !store_ || offset >= used_)
        return;
    const size_t bytes = (TextLength(store_ + offset) + 1) * static_cast<size_t>(charSize_);
    const std::int32_t len = static_cast<std::int32_t>(bytes);
    std::memmove(store_ + offset, store_ + offset + len, static_cast<size_t>(used_ - offset - len));
    used_ -= len;
    std::memset(store_ + used_, 0, bytes);
    for (int i = 0; i < Count(); ++i) {
        const std::int32_t o = OffsetAt(i);
        // Compared by offset, not by index, because a later element may have its text earlier in
        // the store.
        if (o > offset) {
            const std::int32_t lowered = o - len;
            std::memcpy(cArray::GetAt(i), &lowered, sizeof lowered);
        }
    }
}

int cStoreArray::SetAt(const void* text, int index)
{
    if (index < 0)
        return 0;
    std::vector<std::uint8_t> copy;
    // RemoveAt shifts the store, so a text taken from it must be copied before the removal.
    if (text && PointsIntoStore(text)) {
        const size_t bytes = (TextLength(text) + 1) * static_cast<size_t>(charSize_);
        copy.assign(static_cast<const std::uint8_t*>(text), static_cast<const std::uint8_t*>(text) + bytes);
        text = copy.data();
    }
    RemoveAt(index);
    return InsertAt(text, index);
}

// Gives the text, not the stored offset, and null for a slot without one. The pointer is good only
// until the store changes.
void* cStoreArray::GetAt(int index) const
{
    const std::int32_t offset = OffsetAt(index);
    if (offset < 0 || !store_ || offset >= used_)
        return nullptr;
    return store_ + offset;
}

int cStoreArray::InsertSorted(const void* text)
{
    bool notFound = false;
    const int pos = SearchSorted(text, &notFound);
    InsertAt(text, pos);
    return pos;
}

bool cStoreArray::CopyFrom(const cArray& other)
{
    if (&other == this)
        return true;
    if (!SameKind(other))
        return false;
    const auto& src = static_cast<const cStoreArray&>(other);
    if (!cArray::CopyFrom(other))
        return false;
    if (!src.store_ || !GrowStore(src.used_)) {
        // Without the texts the offsets mean nothing.
        cArray::Reset();
        Init(4, 255);
        used_ = 0;
        return false;
    }
    // Offsets count from the start of the store, so an exact copy of the used bytes keeps the
    // copied offsets valid.
    std::memcpy(store_, src.store_, static_cast<size_t>(src.used_));
    if (storeCapacity_ > src.used_)
        std::memset(store_ + src.used_, 0, static_cast<size_t>(storeCapacity_ - src.used_));
    used_ = src.used_;
    return true;
}

cArray& cStoreArray::Assign(const cArray& other)
{
    CopyFrom(other);
    return *this;
}

// ---------------------------------------------------------------- text arrays

namespace {
// The case-folding compares and the length, by character type.
int FoldCompare(const char* a, const char* b)
{
    return CompareNoCase(a, b);
}
int FoldCompare(const char16_t* a, const char16_t* b)
{
    return CompareWideNoCase(a, b);
}
int FoldCompareN(const char* a, const char* b, int n)
{
    return CompareNoCaseN(a, b, n);
}
int FoldCompareN(const char16_t* a, const char16_t* b, int n)
{
    return CompareWideNoCaseN(a, b, n);
}
size_t TextLengthOf(const char* s)
{
    return std::strlen(s);
}
size_t TextLengthOf(const char16_t* s)
{
    return WideLength(s);
}
} // namespace

template <class Char> int cTextArrayOf<Char>::CompareAt(int index, const void* text) const
{
    // GetAt leads to the text itself, so the sorting follows the texts and not their offsets.
    return FoldCompare(static_cast<const Char*>(GetAt(index)), static_cast<const Char*>(text));
}

template <class Char> int cTextArrayOf<Char>::SearchSorted(const void* text, bool* notFound) const
{
    return this->Bisect(text, notFound);
}

template <class Char> int cTextArrayOf<Char>::Find(const void* text, int start) const
{
    if (!text)
        return -1;
    return this->FirstPosition(start, nullptr, [&](int i) {
        const Char* e = GetText(i);
        // Slots without a text are passed over, so they do not match a search for an empty text.
        return e && FoldCompare(e, static_cast<const Char*>(text)) == 0;
    });
}

// Compares only the first length characters, or the whole search text when length is negative. In
// a wide array "ab" thus finds "ABC", and a length of 0 matches the first element tried that has a
// text.
template <class Char>
int cTextArrayOf<Char>::FindInOrder(const void* text, int start, int length, const cArray* order) const
{
    if (!text)
        return -1;
    const auto* t = static_cast<const Char*>(text);
    const int n = length < 0 ? static_cast<int>(TextLengthOf(t)) : length;
    return this->FirstPosition(start, order, [&](int i) {
        const Char* e = GetText(i);
        return e && FoldCompareN(t, e, n) == 0;
    });
}

// The member bodies are defined in this source file, so other files can link only against the
// character types instantiated here.
template class cTextArrayOf<char>;
template class cTextArrayOf<char16_t>;

cTextArray::cTextArray() = default;

int cTextArray::FindWord(const char* text, int start, int length, char term, const cArray* order) const
{
    if (!text)
        return -1;
    // A negative length stands for the whole search text.
    const int n = length < 0 ? static_cast<int>(std::strlen(text)) : length;
    return FirstPosition(start, order, [&](int i) {
        const char* e = GetText(i);
        return e && CompareWordNoCase(text, e, n, term) == 0;
    });
}

cWTextArray::cWTextArray() = default;

// ---------------------------------------------------------------- owning arrays

cOwningArray::cOwningArray(bool holdsReferences)
    : cArray(static_cast<int>(sizeof(void*)), 0), holdsReferences_(holdsReferences)
{
}

bool cOwningArray::IsEmptyPointer(void* p)
{
    // All bits set counts as empty too, which is how a slot filled with 255 bytes looks.
    return !p || reinterpret_cast<std::uintptr_t>(p) == UINTPTR_MAX;
}

void* cOwningArray::PointerAt(int index) const
{
    const void* slot = cArray::GetAt(index);
    if (!slot)
        return nullptr;
    void* p = ReadAs<void*>(slot);
    return IsEmptyPointer(p) ? nullptr : p;
}

void cOwningArray::DisposeAll()
{
    // Take the pointers out first: disposing may run foreign code.
    std::vector<void*> owned;
    owned.reserve(count_);
    for (int i = 0; i < Count(); ++i)
        if (void* p = PointerAt(i))
            owned.push_back(p);
    // The slots are cleared before the first Dispose, so code that runs during disposal and comes
    // back to this array finds it empty.
    if (block_)
        std::memset(block_, fill_, static_cast<size_t>(capacity_));
    count_ = 0;
    for (void* p : owned)
        Dispose(p);
}

void cOwningArray::Reset()
{
    // Must come first, because the base Reset frees the block with the pointers in it.
    DisposeAll();
    cArray::Reset();
    Init(static_cast<int>(sizeof(void*)), fill_);
}

int cOwningArray::Find(const void* element, int start) const
{
    if (!element || !block_)
        return -1;
    // element is the address of a pointer, not the object's own address; the search compares
    // identity, not contents.
    const void* wanted = ReadAs<void*>(element);
    for (int i = std::max(start, 0); i < Count(); ++i)
        if (ReadAs<void*>(cArray::GetAt(i)) == wanted)
            return i;
    return -1;
}

void cOwningArray::RemoveAt(int index)
{
    // Here -1 means all elements, unlike in the base, where a negative index does nothing.
    if (index == -1) {
        Reset();
        return;
    }
    if (index < 0 || index >= Count())
        return;
    // The pointer is fetched before its slot closes and disposed of afterwards, when the array no
    // longer shows it.
    void* p = PointerAt(index);
    cArray::RemoveAt(index);
    if (p)
        Dispose(p);
}

int cOwningArray::SetAt(const void* element, int index)
{
    if (index < 0)
        return 0;
    if (index >= Count())
        return InsertAt(element, index);
    // Fetched before the slot is overwritten; the old object goes last, once its replacement is in
    // place.
    void* old = PointerAt(index);
    void* replacement = element ? ReadAs<void*>(element) : nullptr;
    cArray::SetAt(element, index);
    // Storing an owned object over itself keeps it; a reference handed in replaces the one held.
    if (old && (old != replacement || holdsReferences_))
        Dispose(old);
    return Count();
}

bool cOwningArray::CopyFrom(const cArray& other)
{
    if (&other == this)
        return true;
    if (!SameKind(other))
        return false;
    // The base copy overwrites the slots, so the objects held so far have to go first.
    DisposeAll();
    if (!cArray::CopyFrom(other))
        return false;
    // At this point both arrays point at the same objects. Each pointer is replaced by the result
    // of Duplicate, so that either array can later dispose of its own.
    for (int i = 0; i < Count(); ++i) {
        if (void* p = PointerAt(i)) {
            void* copy = Duplicate(p);
            std::memcpy(cArray::GetAt(i), &copy, sizeof copy);
        }
    }
    return true;
}

cTableArray::cTableArray() : cOwningArray(false) {}

cTableArray::~cTableArray()
{
    // Each final class does this in its own destructor: by the time the base destructor runs, the
    // derived Dispose can no longer be reached.
    DisposeAll();
}

void cTableArray::Dispose(void* p)
{
    delete static_cast<cTable*>(p);
}

void* cTableArray::Duplicate(void* p) const
{
    const auto* src = static_cast<cTable*>(p);
    auto* copy = new cTable;
    copy->CopyFrom(src);
    // Name, caption and tag are set after CopyFrom, so they match the source whatever CopyFrom
    // does with them.
    copy->SetName(src->GetName().Data(), src->GetCaption().Data());
    copy->SetTag(src->Tag());
    return copy;
}

cMultitude::cMultitude(int count, int elementSize)
{
    // A refused size leaves the object without a block. The product is formed in 64 bits and must
    // fit an int.
    if (count <= 0 || elementSize <= 0 || static_cast<long long>(count) * elementSize > INT_MAX)
        return;
    block_ = std::calloc(static_cast<size_t>(count), static_cast<size_t>(elementSize));
    if (block_) {
        count_ = count;
        elementSize_ = elementSize;
    }
}

cMultitude::~cMultitude()
{
    std::free(block_);
    block_ = nullptr;
    count_ = 0;
}

// Does not return null: an empty source, or a failed allocation of the block, gives a clone
// without a block. The caller owns it.
cMultitude* cMultitude::Clone() const
{
    auto* copy = new cMultitude(count_, elementSize_);
    if (copy->block_ && block_)
        std::memcpy(copy->block_, block_, static_cast<size_t>(count_) * static_cast<size_t>(elementSize_));
    return copy;
}

cMultitudeArray::cMultitudeArray() : cOwningArray(false) {}

cMultitudeArray::~cMultitudeArray()
{
    DisposeAll();
}

void cMultitudeArray::Dispose(void* p)
{
    delete static_cast<cMultitude*>(p);
}

void* cMultitudeArray::Duplicate(void* p) const
{
    return static_cast<cMultitude*>(p)->Clone();
}

cArrayArray::cArrayArray() : cOwningArray(false) {}

cArrayArray::~cArrayArray()
{
    DisposeAll();
}

void cArrayArray::Dispose(void* p)
{
    delete static_cast<cArray*>(p);
}

void* cArrayArray::Duplicate(void* p) const
{
    const auto* src = static_cast<cArray*>(p);
    // Starts from the source's own kind, because CopyFrom refuses an array of another type.
    cArray* copy = src->NewOfSameKind();
    copy->CopyFrom(*src);
    return copy;
}

// The slots hold counted references, so SetAt releases the held one even when the same pointer is
// stored again.
cIUnknownArray::cIUnknownArray() : cOwningArray(true) {}

cIUnknownArray::~cIUnknownArray()
{
    DisposeAll();
}

// No reference is added for the caller, who must call AddRef to keep the object beyond its time in
// the array.
IUnknown* cIUnknownArray::GetValue(int index) const
{
    return static_cast<IUnknown*>(PointerAt(index));
}

void cIUnknownArray::Dispose(void* p)
{
    try {
        static_cast<IUnknown*>(p)->Release();
    } catch (...) {
        // The element goes all the same.
    }
}

// The object is shared, not copied; the added reference is the one the second array releases.
void* cIUnknownArray::Duplicate(void* p) const
{
    static_cast<IUnknown*>(p)->AddRef();
    return p;
}
