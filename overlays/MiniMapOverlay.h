// The overview map's displayed picture: the overview view's chart with the own ship and its vector, and the
// extent of the main view (or, while the overview is centred on the own ship, the look-ahead search area).
#pragma once

class QColor;
class QImage;
class QSize;

// The picture the overview's paint box shows; null before its first drawing.
const QImage* MiniMapPicture();

// The panel took a new size: until the overview view has drawn at it, the picture shows the old one centred
// vertically, cropped when the panel got lower, on `face` where it got higher.
void HoldMiniMapPicture(const QSize& size, const QColor& face);
