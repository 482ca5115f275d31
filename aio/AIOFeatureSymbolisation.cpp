/*
 * Classifies a notice by class code and object name, turns the kind into SDL command texts, and
 * runs each command through parsing, object creation and drawing on the caller's painter. The
 * overload that takes symbol sets only fetches the catalogue and symbolizer and passes them on, so
 * the null checks and their error texts sit in the other one. The display-option and cell-list
 * functions are separate from the drawing calls, which receive the emphasis as a plain flag. No
 * state is kept between calls.
 */
#include "aio/AIOFeatureSymbolisation.h"

#include "aio/SelectionPatternBrush.h"

#include <QPainter>

#include <algorithm>

namespace aio {

namespace {

// Both texts are "<set>.<token>" parameters pasted unchanged into the commands, area for the
// pattern and line for the outline.
struct StyleColours {
    const char* area;
    const char* line;
};

StyleColours ColoursOf(AIOKind kind)
{
    // Only NoInformation has different area and line colours. Other shares the green fallback
    // here, but StyleCommands gives it question-mark commands and does not ask for its colours.
    switch (kind) {
    case AIOKind::NoInformation:
        return {"s52.CHGRF", "s52.CHGRD"};
    case AIOKind::Temporary:
        return {"s52.CHRED", "s52.CHRED"};
    case AIOKind::EncPreliminary:
        return {"s52.RESBL", "s52.RESBL"};
    case AIOKind::Preliminary:
    case AIOKind::Other:
        break;
    }
    return {"s52.CHGRN", "s52.CHGRN"};
}

void SetError(std::string* error, const char* text)
{
    if (error)
        *error = text;
}

} // namespace

AIOKind KindOf(std::int32_t classCode, const std::string& objectName)
{
    switch (classCode) {
    case kClassAIONoInformation:
        return AIOKind::NoInformation;
    case kClassAIOTemporary:
        return AIOKind::Temporary;
    case kClassAIOPreliminary:
        // The marker counts for this class code alone: a temporary notice with "(EP)" in its name
        // stays Temporary.
        return objectName.find(kEPMarker) != std::string::npos ? AIOKind::EncPreliminary
                                                               : AIOKind::Preliminary;
    default:
        return AIOKind::Other;
    }
}

std::vector<std::string> StyleCommands(std::int32_t classCode, const std::string& objectName, bool emphasised)
{
    std::vector<std::string> commands;
    const AIOKind kind = KindOf(classCode, objectName);
    if (kind == AIOKind::Other) {
        commands = {"SDL(s52.QUESMRK1)", "SDL(s52.LC_QUESMRK1)"};
    } else {
        const StyleColours c = ColoursOf(kind);
        // An emphasised temporary notice gives "SDL(aio.AP_AOI_NOTICE,3,s52.CHRED)" and
        // "SDL(s52.LS,5,s52.CHRED)". The symbolizer takes the number as a width: 3 adds a band
        // along the area's edge, 0 adds none.
        commands = {std::string("SDL(aio.AP_AOI_NOTICE,") + (emphasised ? "3," : "0,") + c.area + ")",
                    std::string("SDL(s52.LS,5,") + c.line + ")"};
    }
    // Applied in ascending order of their text, as an ordered set holds them.
    std::sort(commands.begin(), commands.end());
    // unique drops only neighbouring duplicates, so it relies on the sort. The sort also fixes the
    // painting order: "aio" comes before "s52", so the outline lands on top of the pattern.
    commands.erase(std::unique(commands.begin(), commands.end()), commands.end());
    return commands;
}

bool IsSymbolised(bool showAreas, bool showAreaFill, bool selected)
{
    // A selected notice is drawn even with both options off.
    return showAreas || showAreaFill || selected;
}

bool IsEmphasised(bool showAreaFill, bool selected)
{
    return showAreaFill || selected;
}

std::set<std::wstring> AffectedENCDatasets(const std::wstring& encaff,
                                           const std::function<bool(const std::wstring&)>& visible,
                                           bool* hasText)
{
    std::set<std::wstring> cells;
    // Judged on the raw text, so " ,;" reports text although the returned set is empty.
    if (hasText)
        *hasText = !encaff.empty();
    std::wstring::size_type from = 0;
    while (from < encaff.size()) {
        const std::wstring::size_type cut = encaff.find_first_of(L" ,;", from);
        const std::wstring token =
            encaff.substr(from, cut == std::wstring::npos ? std::wstring::npos : cut - from);
        // For "AB123456,;X" the first token ends at index 8, the second is empty at index 9, and
        // "X" runs to the end, where from becomes the size and stops the loop.
        from = cut == std::wstring::npos ? encaff.size() : cut + 1;
        // The length is tested first, so visible is asked only about 8-character names; an empty
        // function yields no cells instead of throwing.
        if (token.size() == 8 && visible && visible(token))
            cells.insert(token);
    }
    return cells;
}

SDKResult SymbolizeAIOFeature(AIOSymbolSets& sets, std::int32_t classCode, const std::string& objectName,
                              bool emphasised, const QPainterPath& path, QPainter& painter,
                              std::string* error)
{
    std::shared_ptr<sdl::SymbolSetCatalog> catalogue;
    std::shared_ptr<sdl::Symbolizer> symbolizer;
    // Failures are not returned here: a pointer left null makes the other overload report it with
    // its own text.
    if (SDKSucceeded(sets.GetSymbolSetCatalog(&catalogue)))
        sets.GetSymbolizer(&symbolizer);
    return SymbolizeAIOFeature(catalogue, symbolizer, classCode, objectName, emphasised, path, painter,
                               error);
}

SDKResult SymbolizeAIOFeature(const std::shared_ptr<sdl::SymbolSetCatalog>& catalogue,
                              const std::shared_ptr<sdl::Symbolizer>& symbolizer, std::int32_t classCode,
                              const std::string& objectName, bool emphasised, const QPainterPath& path,
                              QPainter& painter, std::string* error)
{
    if (!catalogue) {
        SetError(error, "Failed to obtain an instance of SDK symbol-set catalog");
        return sdkr::kInternal;
    }
    if (!symbolizer) {
        SetError(error, "Failed to obtain an instance of SDL symbolizer");
        return sdkr::kInternal;
    }
    for (const std::string& command : StyleCommands(classCode, objectName, emphasised)) {
        std::uint16_t id = 0;
        std::vector<std::string> parameters;
        // Identifier 0 counts as a failed parse even when the call reports success.
        if (SDKFailed(catalogue->ParseCommand(0, command, &id, &parameters)) || id == 0) {
            SetError(error, "Failed to parse SDL command");
            return sdkr::kInternal;
        }
        std::unique_ptr<sdl::VisualObject> object;
        if (SDKFailed(symbolizer->CreateVisualObject(id, parameters, 1.0, &object)) || !object) {
            SetError(error, "Failed to create visual object for AIO feature");
            return sdkr::kInternal;
        }
        if (SDKFailed(symbolizer->Symbolize(*object, painter, path))) {
            SetError(error, "Failed to symbolize visual object");
            return sdkr::kInternal;
        }
    }
    return sdkr::kOk;
}

SDKResult RenderSelectionMark(SelectionPatternBrush& brush, const QColor& colour, const QPainterPath& path,
                              QPainter& painter, std::string* error)
{
    if (!painter.isActive()) {
        SetError(error, "Passed instance of Render Target is NULL");
        return sdkr::kNullPointer;
    }
    QBrush pattern;
    // A brush without a style would fill nothing and still end in kOk, so it is treated as a
    // failure.
    if (SDKFailed(brush.GetSelectionBrush(colour, &pattern)) || pattern.style() == Qt::NoBrush) {
        SetError(error, "Failed to obtain brush for selection mark");
        return sdkr::kInternal;
    }
    painter.fillPath(path, pattern);
    return sdkr::kOk;
}

} // namespace aio
