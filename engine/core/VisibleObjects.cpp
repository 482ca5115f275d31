// The objects a library would draw in a small area: the drawing's own selection and symbolisation, each
// mark tested against the area.
#include "engine/IEnumVisibleObjects.h"
#include "engine/IGeoObject.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/GeoDatabaseQuery.h"
#include "engine/core/GeoObject.h"
#include "engine/core/QueryDraw.h"
#include "engine/present/GeoDraw.h"
#include "platform/com/ComObject.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <set>

namespace ce {

namespace {

// A walk over the objects found by VisibleObjects, holding a reference to each. It has to be
// opened before Next; Open also starts it again from the first object, and Close keeps the list,
// so it can be opened once more.
class EnumVisibleObjects final : public ComObject<EnumVisibleObjects, IEnumVisibleObjects> {
public:
    explicit EnumVisibleObjects(std::vector<RefPtr<IGeoObject>> objects) : objects_(std::move(objects)) {}

    HRESULT Open() override
    {
        next_ = 0;
        open_ = true;
        return S_OK;
    }
    HRESULT Next(IGeoObject** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Tells a walk that is not open (E_UNEXPECTED) from one that has ended (S_FALSE); *object
        // is null in both.
        if (!open_)
            return E_UNEXPECTED;
        if (next_ >= objects_.size())
            return S_FALSE;
        *object = objects_[next_++].Get();
        (*object)->AddRef();
        return S_OK;
    }
    HRESULT Close() override
    {
        open_ = false;
        return S_OK;
    }

private:
    std::vector<RefPtr<IGeoObject>> objects_;
    std::size_t next_ = 0;
    bool open_ = false;
};

// Whether the mark of an item shows inside the area.
bool MarkMeets(const present::DrawItem& item, const QRectF& area)
{
    switch (item.in.op) {
    case present::Op::Coverage:
        return false;
    case present::Op::AreaColour:
    case present::Op::AreaPattern:
        // The mask rules the item out only when it covers the whole area. With a part left
        // uncovered the path is still tested, as a filled shape, so an area lying wholly inside a
        // large polygon counts as met.
        if (item.mask && item.mask->contains(area))
            return false;
        return item.path.intersects(area);
    case present::Op::Line: {
        if (item.mask && item.mask->contains(area))
            return false;
        // QPainterPath::intersects treats an open path as closed and filled, so a curved line
        // would be met by an area that lies in its bend without touching it. The stroke makes it a
        // strip 1 unit wide, half a unit on each side of the line.
        QPainterPathStroker stroker;
        stroker.setWidth(1.0);
        return stroker.createStroke(item.path).intersects(area);
    }
    default:
        // Other marks are judged by their anchor point alone, whatever size they are drawn in.
        if (item.mask && item.mask->contains(item.anchor))
            return false;
        return area.contains(item.anchor);
    }
}

} // namespace

HRESULT VisibleObjects(present::PresentationLibrary& library, IGeoDatabaseQuery* const* queries,
                       std::int32_t count, GeoDrawContext* context, const GeoDispParams* params,
                       IEnumVisibleObjects** objects)
{
    if (!objects)
        return E_POINTER;
    *objects = nullptr;
    if (!context)
        return E_POINTER;
    try {
        // The corners may come in either order: left 20 and right 10 give the span 10 to 20.
        const QRectF area(
            QPointF(std::min(context->left, context->right), std::min(context->top, context->bottom)),
            QPointF(std::max(context->left, context->right), std::max(context->top, context->bottom)));
        // A search opens its queries without executing them: the search does.
        for (std::int32_t q = 0; queries && q < count; ++q) {
            // Only queries that answer the engine's own interface and hold no selection yet are
            // executed here; one that has a selection keeps it.
            RefPtr<GeoDatabaseQuery> query;
            if (queries[q] &&
                SUCCEEDED(queries[q]->QueryInterface(IID_GeoDatabaseQueryImplementation, query.PutVoid())) &&
                query && !query->Selection())
                query->Execute(0);
        }
        std::vector<RefPtr<IGeoObject>> found;
        // A copy, so that clearing the two pointers does not reach the caller's context.
        GeoDrawContext local = *context;
        local.drawer = nullptr;
        local.info = nullptr; // a search records nothing of a picture
        const HRESULT hr = ForEachQueryBatch(queries, count, &local, params, false, [&](const QueryBatch& b) {
            std::vector<present::DrawItem> items;
            const HRESULT built = library.BuildItems(b.batch, *b.context, params, &items);
            if (FAILED(built))
                return built;
            // Several items can belong to one feature, and the first that meets the area settles
            // it. Hits on features 4, 2 and 4 give the set 2, 4, so each feature yields one object
            // per batch. Items with a negative feature are passed over.
            std::set<std::int32_t> hit;
            for (const present::DrawItem& item : items)
                if (item.feature >= 0 && !hit.count(item.feature) && MarkMeets(item, area))
                    hit.insert(item.feature);
            for (const std::int32_t i : hit) // in the order of the features: the drawing order
                if (RefPtr<IGeoObject> object =
                        GeoObject::Make(b.database, b.state, b.cell, b.indexes[static_cast<std::size_t>(i)]))
                    found.push_back(std::move(object));
            return S_OK;
        });
        // Objects from batches before the failure are dropped with `found`, and *objects stays
        // null.
        if (FAILED(hr))
            return hr;
        RefPtr<EnumVisibleObjects> e = MakeComObject<EnumVisibleObjects>(std::move(found));
        if (!e)
            return E_OUTOFMEMORY;
        *objects = e.Get();
        (*objects)->AddRef();
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace ce
