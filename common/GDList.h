// Intrusive owning lists: doubly linked (TGDList) and singly linked with push at the head (TGSList).
#pragma once

#include <cstdint>

// Link at the start of each entry of a doubly linked list; the entry names it `link`.
template <class T> struct TGDLink {
    T* next = nullptr;
    T* prev = nullptr;
};

// Owns its entries: appended at the tail, cleared from the head, each entry deleted with what it owns.
template <class T, int Tag = 0> class TGDList {
public:
    TGDList() = default;
    TGDList(const TGDList&) = delete;
    TGDList& operator=(const TGDList&) = delete;
    ~TGDList() { Clear(); }

    T* First() const { return first_; }
    T* Last() const { return last_; }
    std::int32_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    // Takes ownership of the entry.
    void Append(T* entry)
    {
        entry->link.next = nullptr;
        entry->link.prev = last_;
        if (last_)
            last_->link.next = entry;
        else
            first_ = entry;
        last_ = entry;
        ++count_;
    }

    // Unlinks the head entry and hands it to the caller (null when empty).
    T* RemoveHead()
    {
        T* e = first_;
        if (!e)
            return nullptr;
        first_ = e->link.next;
        if (first_)
            first_->link.prev = nullptr;
        else
            last_ = nullptr;
        e->link.next = e->link.prev = nullptr;
        --count_;
        return e;
    }

    void Clear()
    {
        while (T* e = RemoveHead())
            delete e;
    }

    static T* Next(const T* entry) { return entry->link.next; }

private:
    T* first_ = nullptr;
    T* last_ = nullptr;
    std::int32_t count_ = 0;
};

// Link of a singly linked list entry; the entry names it `link`.
template <class T> struct TGSLink {
    T* next = nullptr;
};

// Owns its entries; new entries go to the head.
template <class T> class TGSList {
public:
    TGSList() = default;
    TGSList(const TGSList&) = delete;
    TGSList& operator=(const TGSList&) = delete;
    ~TGSList() { Clear(); }

    T* Head() const { return head_; }
    T* Tail() const { return tail_; }
    std::int32_t Count() const { return count_; }

    void PushFront(T* entry)
    {
        entry->link.next = head_;
        head_ = entry;
        if (!tail_)
            tail_ = entry;
        ++count_;
    }

    void Clear()
    {
        while (T* e = head_) {
            head_ = e->link.next;
            delete e;
        }
        tail_ = nullptr;
        count_ = 0;
    }

private:
    T* head_ = nullptr;
    T* tail_ = nullptr;
    std::int32_t count_ = 0;
};
