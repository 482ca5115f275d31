// The overview map's displayed picture: the overview view's chart with the own ship and its vector, and the
// extent of the main view (or, while the overview is centred on the own ship, the look-ahead search area).
#pragma once

class QImage;

// The picture the overview's paint box shows; null before its first drawing.
const QImage* MiniMapPicture();
