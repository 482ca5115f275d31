// The screenshots kept in the Screens folder: which files count, in which order, and how the list shows them.
#pragma once

#include <QString>
#include <QStringList>

// At most this many screenshots are listed, the newest.
constexpr int kMaxListedScreenshots = 100;

// "YYMMDDhhmmss.jpg" as the list item "dd.mmm yy\thh:nn:ss"; empty when the name is not such a name or its
// fields make no valid date and time.
QString ScreenshotItemText(const QString& name);

// Names (no folder) of the screenshots in `folder`, oldest first, at most the last 100; a file counts when
// its item text is not empty. A missing folder gives an empty list.
QStringList ListScreenshotNames(const QString& folder);

// Copies `source` over `destination` (written aside, then renamed); false with the reason in `error`.
bool CopyScreenshot(const QString& source, const QString& destination, QString* error);
