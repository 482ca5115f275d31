// Hints of the read-out panels' buttons.
#include "settings/ReadoutHints.h"

#include "platform/win/Cp1252.h"
#include "settings/TranslatedMessage.h"

namespace {

// A key of the "AuxText" section with the text used when the language file has none.
QString AuxHint(int key, const char* fallback)
{
    return FromCp1252(LanguageText("AuxText", key, fallback));
}

} // namespace

QString UnitHint(bool metric)
{
    return metric ? AuxHint(1, "Change to NM") : AuxHint(2, "Change to meters");
}

QString BearingHint(bool relative)
{
    return relative ? AuxHint(34, "Change to true bearing") : AuxHint(35, "Change to relative bearing");
}

QString WindUnitHint(bool knots)
{
    return knots ? AuxHint(38, "Change to m/s") : AuxHint(37, "Change to knots");
}
