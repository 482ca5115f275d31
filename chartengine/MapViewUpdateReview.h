// Update review of a chart view: the chart objects that chart updates issued within a period inserted or
// changed are drawn highlighted over the chart, so that the operator sees what the updates did. The review's
// switch and period are kept beside each view; the view's background drawing asks for them in each pass.
#pragma once

#include "engine/IGeoDatabase.h"
#include "engine/IGeoObject.h"
#include "platform/com/Guid.h"

#include <optional>
#include <string>
#include <vector>

class MapView;
struct GeoDrawContext;
struct IGeoInfo;
struct IGeoPresentationLibrary;
struct CMDispParams;

namespace updatereview {

struct Period {
    double from = 0.0; // OLE dates
    bool hasEnd = false;
    double end = 0.0; // the end day's following midnight
};

struct UpdatedObject {
    RefPtr<IGeoObject> object; // as the update left it
    bool superseded = false;   // a later update of the period changed it again
};

// Switches the view's review. Without a from date when switching on, or without an end when one is asked
// for, nothing changes; a change redraws the view (the end day counts in full).
void SetUpdateReview(MapView* view, bool on, const double* from, bool openEnd, const double* to);
bool IsOn(const MapView* view);
// The period while the review is on.
std::optional<Period> PeriodOf(const MapView* view);
struct Collected {
    std::vector<UpdatedObject> updated;
    // Objects the chart updates and the operator's updates of the period changed or deleted, as they were
    // before.
    std::vector<RefPtr<IGeoObject>> previous;
};

// A database of the view under the name the chart manager knows it by.
struct ReviewDatabase {
    std::string name;
    RefPtr<IGeoDatabase> database;
};

// The objects of the databases that the chart updates issued (in the cells the picture drew that the
// database's update list names) and the manual updates made within the period inserted or changed, as each
// update left them (an earlier one a later update changed again marked superseded), and the previous
// versions of the objects they changed or deleted.
Collected CollectUpdatedObjects(const std::vector<ReviewDatabase>& databases, const Period& period,
                                IGeoInfo* picture);
// The objects drawn highlighted by the presentation library over the picture, the previous versions in the
// highlight of an earlier state; remembered for the view.
void DrawUpdatedObjects(const MapView* view, IGeoPresentationLibrary* library, GeoDrawContext* context,
                        const CMDispParams* params, const Collected& objects);
// The identifiers of the objects the view's last pass highlighted, and of the previous versions it drew.
std::vector<GUID> ReviewedObjects(const MapView* view);
std::vector<GUID> ReviewedPreviousVersions(const MapView* view);
// Drops what is kept for a view that goes.
void Forget(const MapView* view);

} // namespace updatereview
