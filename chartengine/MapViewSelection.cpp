// The view's selected chart object: selecting by identifier, bringing the object into the uncovered part of
// the window at a scale that shows its chart, and where an object lies.
#include "chartengine/DatasetInfo.h"
#include "chartengine/MapView.h"
#include "chartengine/WindowMargins.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoProjection.h"
#include "engine/IMapViewport.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/MapMetrics.h"
#include "platform/geodesy/cmgbase.h"

#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Reads four bytes in the machine's byte order. A null array or an offset too close to the end
// gives 0, so callers take a missing flag or kind as "not set" without a check of their own.
std::int32_t Word(const SAFEARRAY* bytes, std::size_t offset)
{
    std::int32_t v = 0;
    if (bytes && offset + 4 <= bytes->data.size())
        std::memcpy(&v, bytes->data.data() + offset, 4);
    return v;
}

// The middle of a box x1, y1, x2, y2 at `offset`.
GeoPoint BoxMiddle(const SAFEARRAY* bytes, std::size_t offset)
{
    const std::int32_t x1 = Word(bytes, offset), y1 = Word(bytes, offset + 4);
    const std::int32_t x2 = Word(bytes, offset + 8), y2 = Word(bytes, offset + 12);
    GeoPoint p;
    // The longitude is built as a start plus half the width: x1 = 1,500,000,000 and x2 =
    // 1,700,000,000 give 1,600,000,000, while their sum would not fit in 32 bits.
    p.lat = (y1 + y2) / 2;
    p.lon = x1 + (x2 - x1) / 2;
    return p;
}

// Needs a non-null, zero-terminated text; gives no value when the text is not plain ASCII or
// GUID::Parse rejects it.
std::optional<GUID> ParseWideGuid(const char16_t* text)
{
    std::string ascii;
    for (const char16_t* c = text; *c; ++c) {
        // Refused rather than narrowed: the cast below would turn 0x0141 into 0x41, an 'A' that
        // could pass as a hexadecimal digit.
        if (*c > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(*c));
    }
    return GUID::Parse(ascii);
}

// Whether the picture drew the object's dataset. Undecided means the dataset list could not be
// had; ShowObject then acts as for No.
enum class OnScreen { Yes, No, Undecided };

} // namespace

// Needs 16 readable bytes unless the pointer is null, which counts as a null identifier too.
bool IsNullGuid(const void* bytes16)
{
    if (!bytes16)
        return true;
    const auto* b = static_cast<const std::uint8_t*>(bytes16);
    for (int i = 0; i < 16; ++i)
        if (b[i])
            return false;
    return true;
}

// A null text clears the selection and may redraw, an empty one clears it without redrawing, and
// any other is parsed and passed on. Returns 0 for an unreadable identifier or a view without a
// window, else 1.
int MapView::SelectObject(const char16_t* text, bool redraw, const std::vector<std::uint32_t>* subIds, bool)
{
    selectedSubIds_.clear();
    if (!text) {
        // Clearing an already empty selection causes no redraw.
        if (!IsNullGuid(&selectedObject_)) {
            selectedObject_ = GUID{};
            if (redraw) {
                BeginUpdate();
                EndUpdate();
            }
        }
        return 1;
    }
    if (!*text) {
        selectedObject_ = GUID{};
        return 1;
    }
    const std::optional<GUID> id = ParseWideGuid(text);
    if (!id)
        return 0;
    // The manual-update manager is told of the inspected object by the chart library, which is not bound to
    // the view in this system.
    return SelectObjectByGuid(*id, redraw, subIds);
}

// The selection is stored before the object is looked up, so the identifier is kept and 1 returned
// even when no database has the object.
int MapView::SelectObjectByGuid(const GUID& id, bool show, const std::vector<std::uint32_t>* subIds)
{
    if (!window_)
        return 0;
    Variant redrawParam;
    GetDisplayParam(49, &redrawParam);
    selectedObject_ = id;
    if (subIds)
        selectedSubIds_ = *subIds;
    else
        selectedSubIds_.clear();
    RefPtr<IGeoObject> object;
    if (SUCCEEDED(FindObjectById(id, object.Put())) && object) {
        const bool moved = ShowObject(object.Get(), show) == 0;
        // ShowObject returns 0 after applying a new centre. If the view stayed where it was, a
        // nonzero display parameter 49 still asks for the redraw.
        if (show && (moved || redrawParam.ToInt64(0) != 0)) {
            BeginUpdate();
            EndUpdate();
        }
    }
    return 1;
}

// Returns 0 when the view state was applied or no move was asked for, and 1 when the view was left
// alone: no dataset, no geometry description, or the object already shows in the uncovered part of
// the window.
int MapView::ShowObject(IGeoObject* object, bool move)
{
    RefPtr<IGeoDataSet> dataset;
    if (!object || FAILED(object->GetDataSet(dataset.Put())) || !dataset)
        return 1;
    std::uint32_t compilationScale = 0;
    GetDatasetScales(dataset.Get(), &compilationScale, nullptr);

    OnScreen onScreen = OnScreen::Undecided;
    GUID key{};
    RefPtr<IGeoDatabase> database;
    dataset->GetIdentifier(&key);
    dataset->GetDatabase(database.Put());
    // The last eight identifier bytes are compared with the tag regardless of case. They are read
    // as unsigned because std::tolower is undefined for negative values other than EOF.
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(&key);
    static constexpr char kExtraScale[] = "extrascl";
    bool extraScale = true;
    for (int i = 0; i < 8; ++i)
        if (std::tolower(keyBytes[8 + i]) != kExtraScale[i])
            extraScale = false;
    if (extraScale || IsDatabaseQueriedByDataset(database.Get())) {
        onScreen = OnScreen::Yes;
    } else if (IGeoInfo* info = drawContext_.info; info && database) {
        std::int32_t count = 0;
        if (SUCCEEDED(info->GetDataSetCount(database.Get(), &count)) && count > 0) {
            std::vector<GUID> ids(static_cast<std::size_t>(count));
            std::int32_t got = 0;
            if (SUCCEEDED(info->GetDataSetIds(database.Get(), ids.data(), count, &got))) {
                // Cut to the number really delivered, kept within the buffer, so that unfilled
                // zero entries are not searched.
                ids.resize(static_cast<std::size_t>(std::clamp(got, 0, count)));
                onScreen = std::find(ids.begin(), ids.end(), key) != ids.end() ? OnScreen::Yes : OnScreen::No;
            }
        }
    }
    if (!move)
        return 0;

    TRect client;
    if (ClientRect(&client) && pictureProjection_ && pictureViewport_) {
        const int w = (client.right - client.left) >> 1;
        const int h = (client.bottom - client.top) >> 1;
        TRect m;
        GetMargins(&m);
        // Device coordinates start at the window centre with y upwards. A 1000 by 800 client area
        // with margins of 200 left and 50 top gives -300, -400, 500, 350.
        const TMSRect device{-w + m.left, -h + m.bottom, w - m.right, h - m.top};
        TMSRect projected = device;
        if (SUCCEEDED(pictureViewport_->DevRectToProj(&device, &projected, 1))) {
            GeoRect clip;
            // The clip holds projected coordinates. The sides are sorted because the conversion
            // may swap them.
            clip.west = std::min(projected.left, projected.right);
            clip.east = std::max(projected.left, projected.right);
            clip.south = std::min(projected.top, projected.bottom);
            clip.north = std::max(projected.top, projected.bottom);
            TMapMetrics metrics;
            // Both tests must hold to leave the view alone: a success code other than S_OK does
            // not count, nor does an object whose dataset the picture is not known to have drawn.
            if (object->GetScreenMetrics(pictureProjection_.Get(), &clip, &metrics) == S_OK &&
                onScreen == OnScreen::Yes)
                return 1;
        }
    }

    SAFEARRAY* description = nullptr;
    if (object->GetGeometryDescription(&description) != S_OK || !description)
        return 1;
    // A box in the description takes precedence over the geometry kind, which only decides where
    // to look when the flag is 0.
    if (Word(description, kGeometryDescriptionBoxFlag)) {
        CentreForMargins(BoxMiddle(description, kGeometryDescriptionBox), &centre);
    } else {
        switch (Word(description, kGeometryDescriptionKind)) {
        case 1:
            centre = {Word(description, kGeometryDescriptionPoint),
                      Word(description, kGeometryDescriptionPoint + 4)};
            break;
        case 2:
            CentreForMargins(BoxMiddle(description, kGeometryDescriptionLineBox), &centre);
            break;
        case 3:
            CentreForMargins(BoxMiddle(description, kGeometryDescriptionAreaBox), &centre);
            break;
        case 6:
            CentreForMargins(BoxMiddle(description, kGeometryDescriptionPoint), &centre);
            break;
        default:
            break;
        }
    }
    SafeArrayDestroy(description);
    // The scale number is only ever lowered: at 50000 a chart compiled at 22000 sets 22000, while
    // a view at 10000 keeps its scale. 0 and 0xFFFFFFFF are not used as scales.
    if (compilationScale != 0 && compilationScale != 0xFFFFFFFFu && onScreen != OnScreen::Yes &&
        compilationScale < static_cast<std::uint32_t>(scale)) {
        scale = static_cast<std::int32_t>(compilationScale);
        scaleD_ = static_cast<double>(compilationScale);
    }
    ApplyState(false);
    return 0;
}

// The object is handed out with its own reference as soon as it is found, even if the call then
// returns false for want of a geometry description, so the caller must release any non-null
// result.
bool MapView::GetObjectPosition(const char16_t* text, GeoPoint* position, int* kind, IGeoObject** out)
{
    if (out)
        *out = nullptr;
    if (!text || !position || !kind)
        return false;
    const std::optional<GUID> id = ParseWideGuid(text);
    if (!id)
        return false;
    RefPtr<IGeoObject> object;
    if (FAILED(FindObjectById(*id, object.Put())) || !object)
        return false;
    if (out) {
        *out = object.Get();
        (*out)->AddRef();
    }
    SAFEARRAY* description = nullptr;
    if (object->GetGeometryDescription(&description) != S_OK || !description)
        return false;
    *position = {};
    *kind = 0;
    // Unlike in ShowObject, the kind is tried before the box flag. Kind 6 is reported as 3, and a
    // position taken from the flagged box leaves the reported kind at 0.
    const std::int32_t k = Word(description, kGeometryDescriptionKind);
    if (k == 1) {
        *position = {Word(description, kGeometryDescriptionPoint),
                     Word(description, kGeometryDescriptionPoint + 4)};
        *kind = 1;
    } else if (k == 2) {
        *position = BoxMiddle(description, kGeometryDescriptionLineBox);
        *kind = 2;
    } else if (k == 3) {
        *position = BoxMiddle(description, kGeometryDescriptionAreaBox);
        *kind = 3;
    } else if (k == 6) {
        *position = BoxMiddle(description, kGeometryDescriptionPoint);
        *kind = 3;
    } else if (Word(description, kGeometryDescriptionBoxFlag)) {
        *position = BoxMiddle(description, kGeometryDescriptionBox);
    }
    SafeArrayDestroy(description);
    return true;
}

void MapView::GetMargins(TRect* margins)
{
    if (!margins)
        return;
    *margins = window_ ? GetUncoveredMargins(window_) : TRect{};
}

// Finds the view centre that puts `position` in the middle of the uncovered part. With a width of
// 1000 and a left margin of 200 that middle is x = 600; its mirror point 400 lies 100 left of the
// window centre, so the new centre goes 100 left of the position.
void MapView::CentreForMargins(const GeoPoint& position, GeoPoint* out)
{
    if (!out)
        return;
    TRect m;
    GetMargins(&m);
    TRect client;
    if ((m.left == 0 && m.top == 0 && m.right == 0 && m.bottom == 0) || !ClientRect(&client)) {
        *out = position;
        return;
    }
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    // The middle of the uncovered part, mirrored through the window centre.
    const int mx = (m.left + (w - m.right)) / 2;
    const int my = (m.top + (h - m.bottom)) / 2;
    // Through the conversion objects, loaded with the view's state (the picture may be older).
    GeoPoint p;
    TMSPoint d{(w - mx) - (w >> 1), (h >> 1) - (h - my)};
    // PrepareConversion must come first, as the two conversion objects are used right after it. If
    // a step fails, the position itself becomes the centre.
    if (!PrepareConversion() || FAILED(convViewport_->DevToProj(&d, &d, 1)) ||
        FAILED(convProjection_->ProjToGeo(&d, &p, 1))) {
        *out = position;
        return;
    }
    double distance = 0.0, azimuth = 0.0;
    InvPosComputation(&centre, &p, &distance, &azimuth, 0);
    // The offset from the current centre to the mirrored point is laid off from the position as
    // distance and azimuth. `out` is written last because ShowObject passes the centre itself,
    // which is read above.
    GeoPoint moved = position;
    DirPosComputation(&position, &moved, azimuth, distance, 0);
    *out = moved;
}
