/*
 * Lets a caller walk, search, filter, order and edit a table through a cursor, while the rows stay
 * with their owner behind CRoutesTableRows. The cursor holds a view, a list of the owner's row
 * numbers that is filtered and then sorted, and a position in that view. Fields set by the caller
 * are collected and reach the owner only with Update; moving, searching, filtering, ordering or
 * deleting drops them. Values are read from the owner at each call, but the view itself is renewed
 * only by the cursor's own operations.
 */
#include "engine/controls/CRoutesTable.h"

#include "platform/com/ComObject.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

bool CRoutesTableRows::Before(std::int32_t column, std::int32_t a, std::int32_t b) const
{
    Variant va, vb;
    // A row that cannot be read comes before no other, so a column the table does not have leaves
    // the order as it was.
    if (FAILED(Read(a, column, &va)) || FAILED(Read(b, column, &vb)))
        return false;
    if (va.vt == VT_BSTR && vb.vt == VT_BSTR)
        return va.bstrVal < vb.bstrVal;
    return va.ToDouble() < vb.ToDouble();
}

bool CRoutesTableRows::Passes(std::int32_t column, std::int32_t row, const Variant& value) const
{
    Variant v;
    return SUCCEEDED(Read(row, column, &v)) && v == value;
}

HRESULT CRoutesTableRows::Write(std::int32_t, const std::map<std::int32_t, Variant>&)
{
    return E_ACCESSDENIED;
}

HRESULT CRoutesTableRows::Remove(std::int32_t)
{
    return E_ACCESSDENIED;
}

namespace {

std::int32_t ColumnOf(const Variant& column)
{
    return static_cast<std::int32_t>(column.ToInt64(-1));
}

class RowCursor : public ComObject<RowCursor, CRoutesTable> {
public:
    explicit RowCursor(std::shared_ptr<CRoutesTableRows> rows) : rows_(std::move(rows)) { Rebuild(); }

    HRESULT Move(std::int32_t n) override
    {
        Discard();
        // The position one past the last row is allowed and means no current row. With three rows,
        // moving on from index 2 gives 3 and S_FALSE, and moving on again stays at 3. In an empty
        // table the first row already gives S_FALSE.
        if (n == kCRoutesMoveFirst)
            current_ = 0;
        else if (n == kCRoutesMoveNext)
            current_ = std::min(current_ + 1, Size());
        else if (n >= 0)
            current_ = std::min(n, Size());
        else
            return E_INVALIDARG;
        return OnRow() ? S_OK : S_FALSE;
    }

    HRESULT Find(std::int32_t start, const Variant& column, const Variant& value) override
    {
        // Checked before Discard, so a bad start leaves the pending edits alone. From there on
        // they are lost, even when nothing is found; the position then stays as it was.
        if (start < -1)
            return E_INVALIDARG;
        Discard();
        const std::int32_t col = ColumnOf(column);
        // start counts in the cursor's order, not in the owner's row numbers, and -1 and 0 both
        // begin at the first row.
        for (std::int32_t k = std::max(start, 0); k < Size(); ++k) {
            Variant v;
            if (SUCCEEDED(rows_->Read(view_[static_cast<std::size_t>(k)], col, &v)) && v == value) {
                current_ = k;
                return S_OK;
            }
        }
        return E_FAIL;
    }

    HRESULT SetFilter(const Variant& column, const Variant& value) override
    {
        Discard();
        // Filters are only ever added, so the view can be widened again only by taking a new
        // cursor.
        filters_.emplace_back(ColumnOf(column), value);
        Rebuild();
        current_ = 0;
        return S_OK;
    }

    HRESULT SetOrder(std::int32_t column, std::int32_t ascending) override
    {
        if (ascending != 1)
            return E_INVALIDARG; // only rising order is kept
        Discard();
        order_ = column;
        Rebuild();
        current_ = 0;
        return S_OK;
    }

    HRESULT Update() override
    {
        if (!adding_ && edits_.empty())
            return S_OK;
        std::int32_t row = -1;
        // The owner's Count() is the number Write understands as a new row. A row begun with
        // AddNew goes before the current one.
        if (adding_)
            row = rows_->Count();
        else if (OnRow())
            row = view_[static_cast<std::size_t>(current_)];
        // The edits are taken out before the write, so they are gone even if the owner refuses
        // them and have to be set again.
        const std::map<std::int32_t, Variant> fields = std::exchange(edits_, {});
        adding_ = false;
        if (row < 0)
            return E_FAIL;
        const HRESULT hr = rows_->Write(row, fields);
        // The new value may change which rows pass and where they stand. If the written row is no
        // longer in the view, the index stays, limited to the new size.
        Rebuild();
        // The row written stays current, also where the order puts a new one.
        if (const auto at = std::find(view_.begin(), view_.end(), row); SUCCEEDED(hr) && at != view_.end())
            current_ = static_cast<std::int32_t>(at - view_.begin());
        return hr;
    }

    HRESULT AddNew() override
    {
        // Nothing reaches the owner until Update. Edits pending on the current row are dropped.
        edits_.clear();
        adding_ = true;
        return S_OK;
    }

    HRESULT Delete() override
    {
        Discard();
        if (!OnRow())
            return E_FAIL;
        // The index is not moved: once the view is rebuilt without the row, it points at the
        // following one, or past the end if the last was deleted.
        const HRESULT hr = rows_->Remove(view_[static_cast<std::size_t>(current_)]);
        Rebuild();
        return hr;
    }

    HRESULT GetField(const Variant& column, Variant* value) override
    {
        if (!value)
            return E_POINTER;
        const std::int32_t col = ColumnOf(column);
        // Pending edits hide the stored value. In a new row, fields not yet set read as empty.
        if (const auto edit = edits_.find(col); edit != edits_.end()) {
            *value = edit->second;
            return S_OK;
        }
        if (adding_) {
            value->Clear();
            return S_OK;
        }
        if (!OnRow())
            return E_FAIL;
        return rows_->Read(view_[static_cast<std::size_t>(current_)], col, value);
    }

    HRESULT SetField(const Variant& column, const Variant& value) override
    {
        if (!adding_ && !OnRow())
            return E_FAIL;
        edits_[ColumnOf(column)] = value;
        return S_OK;
    }

    HRESULT GetCount(std::int32_t* count) override
    {
        if (!count)
            return E_POINTER;
        *count = Size();
        return S_OK;
    }

    HRESULT GetPosition(std::int32_t* row) override
    {
        if (!row)
            return E_POINTER;
        *row = current_;
        return S_OK;
    }

private:
    std::int32_t Size() const { return static_cast<std::int32_t>(view_.size()); }
    bool OnRow() const { return current_ >= 0 && current_ < Size(); }
    void Discard()
    {
        edits_.clear();
        adding_ = false;
    }

    // The owner's rows that pass the filters, in the cursor's order.
    void Rebuild()
    {
        // The view starts in the owner's order, so the stable sort keeps rows of equal value in
        // that order. If rows 1, 3 and 4 pass and 3 sorts first, the view is 3, 1, 4.
        view_.clear();
        for (std::int32_t row = 0, n = rows_->Count(); row < n; ++row)
            if (std::all_of(filters_.begin(), filters_.end(),
                            [&](const auto& f) { return rows_->Passes(f.first, row, f.second); }))
                view_.push_back(row);
        if (order_)
            std::stable_sort(view_.begin(), view_.end(),
                             [&](std::int32_t a, std::int32_t b) { return rows_->Before(*order_, a, b); });
        current_ = std::min(current_, Size());
    }

    std::shared_ptr<CRoutesTableRows> rows_;
    std::vector<std::pair<std::int32_t, Variant>> filters_;
    // Unset until SetOrder is called; the rows then stand in the owner's order.
    std::optional<std::int32_t> order_;
    std::vector<std::int32_t> view_; // the owner's row numbers
    // An index into view_, not an owner's row number; equal to Size() when there is no current
    // row.
    std::int32_t current_ = 0;
    std::map<std::int32_t, Variant> edits_;
    bool adding_ = false;
};

} // namespace

HRESULT NewCRoutesTable(std::shared_ptr<CRoutesTableRows> rows, CRoutesTable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    if (!rows)
        return E_POINTER;
    // Detach passes the cursor's reference on to the caller, who has to release it.
    RefPtr<RowCursor> cursor = MakeComObject<RowCursor>(std::move(rows));
    if (!cursor)
        return E_OUTOFMEMORY;
    *table = cursor.Detach();
    return S_OK;
}
