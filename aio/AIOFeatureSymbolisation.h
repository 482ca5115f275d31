// Symbolisation of one information-overlay feature: which notices belong on the chart (their affected ENC
// cells must be visible), the SDL style of a notice by kind, selection and display options, drawing those
// styles over the feature's drawn path, and the selection mark over the selected notice.
#pragma once

#include "aio/AIOSymbolSets.h"
#include "engine/sdk/SdkTypes.h"

#include <QColor>
#include <QPainterPath>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class QPainter;

namespace aio {

class SelectionPatternBrush;

constexpr std::int32_t kClassAIONoInformation = 21384;
constexpr std::int32_t kClassAIOTemporary = 21385;
constexpr std::int32_t kClassAIOPreliminary = 21386;
constexpr std::int32_t kClassCoverage = 302; // M_COVR: never drawn
constexpr std::int32_t kAttrObjectName = 116;
constexpr std::int32_t kAttrENCAFF = 22284;
constexpr const char* kEPMarker = "(EP)";

enum class AIOKind { NoInformation, Temporary, Preliminary, EncPreliminary, Other };

// The kind of a notice: 21386 is EP when its object name contains "(EP)" (case-sensitive).
AIOKind KindOf(std::int32_t classCode, const std::string& objectName);

// The SDL commands of a notice in the order they are applied (ascending text: area pattern, then line).
std::vector<std::string> StyleCommands(std::int32_t classCode, const std::string& objectName,
                                       bool emphasised);

// Whether a feature is symbolised at all, and whether emphasised, from the "Areas" and "Area fill" options.
bool IsSymbolised(bool showAreas, bool showAreaFill, bool selected);
bool IsEmphasised(bool showAreaFill, bool selected);

// The visible cells an ENCAFF text names: tokens split at blanks, commas and semicolons, empty ones
// skipped, only 8-character names that `visible` knows kept, each once. *hasText is set when the text is
// not empty.
std::set<std::wstring> AffectedENCDatasets(const std::wstring& encaff,
                                           const std::function<bool(const std::wstring&)>& visible,
                                           bool* hasText);

// Draws the notice's style commands over its drawn path (device pixels) with a catalogue and symbolizer as
// the AIO manager hands them out (null ones fail with their texts).
// kInternal with *error set at the first command that fails (earlier ones stay drawn).
SDKResult SymbolizeAIOFeature(const std::shared_ptr<sdl::SymbolSetCatalog>& catalogue,
                              const std::shared_ptr<sdl::Symbolizer>& symbolizer, std::int32_t classCode,
                              const std::string& objectName, bool emphasised, const QPainterPath& path,
                              QPainter& painter, std::string* error = nullptr);
// The same with the catalogue and symbolizer of `sets`.
SDKResult SymbolizeAIOFeature(AIOSymbolSets& sets, std::int32_t classCode, const std::string& objectName,
                              bool emphasised, const QPainterPath& path, QPainter& painter,
                              std::string* error = nullptr);

// Fills the selected notice's drawn path with the selection pattern in `colour` (S-52 CHMGD of the
// current palette).
SDKResult RenderSelectionMark(SelectionPatternBrush& brush, const QColor& colour, const QPainterPath& path,
                              QPainter& painter, std::string* error = nullptr);

} // namespace aio
