// What the update history of the manual update window shows besides its records: the pictures of its
// nodes, the details of a chosen dataset, and the labels of an update's own attributes.
#pragma once

#include "engine/IGeoDatabase.h"
#include "platform/com/Guid.h"

#include <QIcon>
#include <QStringList>

#include <cstdint>

namespace muhistory {

// Pictures of the history's nodes.
enum Picture : int {
    kDatasetPicture = 0,
    kPointPicture = 2,
    kLinePicture = 3,
    kAreaPicture = 4,
    kAddedPicture = 8,
    kDeletedPicture = 9,
    kModifiedPicture = 10,
    kMovedPicture = 11,
};

QIcon PictureIcon(int picture);
// The dataset's file, source, agencies, scale, level, usage, dates, edition and update, one per line;
// the lines up to the first that cannot be read.
QStringList DatasetLines(IGeoDatabase* database, const GUID& datasetKey);
// The label of an attribute in an update's description: the update's own attributes by their meaning,
// others by name.
QString DescriptionLabel(std::int32_t code);

} // namespace muhistory
