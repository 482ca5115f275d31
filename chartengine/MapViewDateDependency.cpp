// The update-review period of a view: which chart updates the engine highlights.
#include "chartengine/MapView.h"
#include "common/DayCountDate.h"

#include <cmath>

void MapView::SetDateDependency(bool on, double start, bool endsToday, double stop)
{
    if (on && (start <= 0.0 || (!endsToday && stop <= 0.0)))
        return; // a needed date is missing
    if ((updateReview_ != 0) == on && reviewFrom_ == start && (reviewHasEnd_ != 0) == !endsToday &&
        reviewEnd_ == stop)
        return;
    updateReview_ = on ? 1 : 0;
    reviewFrom_ = start;
    reviewHasEnd_ = endsToday ? 0 : 1;
    reviewEnd_ = stop;
    BeginUpdate();
    PutDisplayParam(127, Variant::I4(on ? 1 : 0));
    if (on) {
        PutDisplayParam(128, Variant::R8(start));
        PutDisplayParam(129, Variant::R8(endsToday ? std::floor(DayCountNow()) + 2.0 : stop + 1.0));
    }
    EndUpdate();
}
