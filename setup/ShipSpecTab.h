// The "Specification" tab's ship data: dimensions, draughts and safety depth, the places of the conning
// position, antennas, anchor and transducer on the hull with their diagram, name, MMSI, the export stations
// and the erasing of the secondary past track.
#pragma once

#include "setup/ShipDiagram.h"

#include <QImage>
#include <QPoint>

#include <chrono>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TSetupForm;
class TUpDown;

class TShipSpecTab {
public:
    TShipSpecTab(TSetupForm& form, QWidget* page);

    // Sets every control from the settings (each up-down's handler runs and stores its value again), then
    // draws the diagram.
    void Fill();
    // The values of the controls that are not stored as they change, into the record (before a save).
    void ReadSpecificationControls();
    void DrawShipDiagram();

    // The last drawn place of a marker on the picture.
    QPoint MarkerPosition(ShipMarker m) const { return markers_[static_cast<std::size_t>(m)]; }
    const QImage& Picture() const { return picture_; }

    TUpDown* udLength;
    TUpDown* udWidth;
    TUpDown* udDepthMin;
    TUpDown* udDepthMax;
    TUpDown* udSafeDepth;
    TUpDown* udHeight;
    TUpDown* udConningBow;
    TUpDown* udConningStbd;
    TUpDown* udConningHeight;
    TUpDown* udGpsBow1;
    TUpDown* udGpsStbd1;
    TUpDown* udGpsBow2;
    TUpDown* udGpsStbd2;
    TUpDown* udRadarBow1;
    TUpDown* udRadarStbd1;
    TUpDown* udRadarBow2;
    TUpDown* udRadarStbd2;
    TUpDown* udAchBow;
    TUpDown* udAchStbd;
    TUpDown* udDptBow;
    TUpDown* udDptDpt;
    TUpDown* udScreen;
    QLineEdit* edDepthMin;
    QLineEdit* edDepthMax;
    QLineEdit* edSafeDepth;
    QLineEdit* edDptDpt;
    QLineEdit* edMmsi;
    QLineEdit* edName;
    QPushButton* btnTrackErase;
    QLabel* Ship;
    QLabel* txVersion;

private:
    void Build(QWidget* page);
    TUpDown* Value(QWidget* parent, const char* name, int minimum, int maximum,
                   std::function<void(int)> store, bool redraws);
    void Changed();
    bool udDepthMinChangingEx(int position);
    bool udDepthMaxChangingEx(int position);
    bool udSafeDepthChangingEx(int position);
    bool udDptDptChangingEx(int position);
    // Key release in a typed edit: `tenths` for the draughts and transducer depth, whole metres otherwise.
    void TypedKeyUp(QLineEdit* edit, TUpDown* upDown, bool tenths);
    // The edit of a tenths value is rewritten unless the user typed within the last 800 ms.
    void ShowTenths(QLineEdit* edit, int tenths);
    void btnTrackEraseClick();

    TSetupForm& form_;
    std::chrono::steady_clock::time_point lastEditKeyTime_;
    QImage outline_;
    QImage picture_;
    ShipMarkers markers_{};
};
