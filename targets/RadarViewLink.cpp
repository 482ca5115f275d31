/*
 * Passes what a chart view draws or changes on to the radar manager, but only when that manager
 * works on the calling view. Captures and view changes hold the manager through a RadarManagerUse,
 * while the two echo colour calls read g_radar directly.
 */
#include "targets/RadarViewLink.h"

#include "targets/RadarManager3.h"

namespace {

class RadarOfViews final : public ViewRadarLink {
public:
    void CaptureStage(const MapView* view, const QImage& stage) override
    {
        // The hold must stay in scope for the whole call, since the pointer taken from it is used
        // until the last statement.
        const RadarManagerUse use;
        if (RadarManager3* radar = use.get(); radar && radar->View() == view)
            radar->CaptureRadarStage(stage);
    }
    void CaptureScene(const MapView* view, const QImage& scene) override
    {
        const RadarManagerUse use;
        if (RadarManager3* radar = use.get(); radar && radar->View() == view)
            radar->CaptureScene(scene);
    }
    void ViewChanged(const MapView* view) override
    {
        const RadarManagerUse use;
        if (RadarManager3* radar = use.get(); radar && radar->View() == view)
            radar->NoteViewChanged();
    }
    void OverlaySwitchedOn(const MapView* view) override { EchoColourOf(view); }
    void ColourSchemeChanged(const MapView* view) override { EchoColourOf(view); }

private:
    // Without a hold: the window thread both changes the view and ends the manager.
    static void EchoColourOf(const MapView* view)
    {
        if (g_radar && g_radar->View() == view)
            g_radar->UpdateEchoColour();
    }
};

} // namespace

ViewRadarLink& RadarLinkOfViews()
{
    static RadarOfViews link;
    return link;
}
