/*
 * Judges whether a dataset is out of date from two engine properties, asking for the second only
 * when the first does not already settle it.
 */
#include "chartengine/DatasetDanger.h"

#include "platform/com/Variant.h"

bool IsDatasetNotUpToDate(IGeoDataSet* dataset)
{
    if (!dataset)
        return false;
    try {
        Variant status;
        if (SUCCEEDED(dataset->GetProperty(kDataSetPropertyStatus, &status)) && status.vt == VT_I4 &&
            (status.lVal & kDataSetNewerEdition) != 0)
            return true;
        Variant missing;
        if (SUCCEEDED(dataset->GetProperty(kDataSetPropertyMissingUpdate, &missing)) && missing.vt == VT_I4)
            return missing.lVal != -1;
    } catch (...) {
    }
    return false;
}
