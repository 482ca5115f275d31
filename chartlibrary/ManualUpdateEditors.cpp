// The value of one attribute on the Attributes page, in the editor that fits its type, and back: names of
// an enumeration's values in a list, numbers typed, dates picked (a period's start and end with "Ignore day"
// and "Ignore month"), lists on the MultiAttribute page, anything else as text.
#include "chartlibrary/FormMU.h"
#include "chartlibrary/HtmlParser.h"
#include "chartlibrary/ManualUpdateHelpers.h"
#include "chartlibrary/ManualUpdateManager.h"
#include "chartlibrary/ManualUpdateValues.h"
#include "engine/IGeoDatabaseDictionary.h"
#include "engine/import/S57Dictionary.h"
#include "engine/import/S57Values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>
#include <cstring>

namespace {

// Asks the dictionary twice, first for the length and then for the text, so the buffer can be
// sized in between. A null dictionary, a failed call or a length outside 1 to 64 gives an empty
// string, which callers treat as an ordinary acronym that matches nothing special.
std::string AcronymOf(IGeoDatabaseDictionary* dictionary, std::int32_t code)
{
    std::int32_t length = 0;
    if (!dictionary || dictionary->GetAttributeAcronymLength(code, &length) != S_OK || length <= 0 ||
        length > 64)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    if (dictionary->GetAttributeAcronym(code, length + 1, text.data()) != S_OK)
        return {};
    // Cuts the spare terminator off: a six-letter acronym is read into seven bytes and comes back
    // with size 6. With the zero left in, the comparisons in IsPeriodDate would fail.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// An empty acronym is no period date, so a date whose acronym can't be read is edited without the
// two "Ignore" boxes.
bool IsPeriodDate(const std::string& acronym)
{
    return QString::fromStdString(acronym).compare(QStringLiteral("PERSTA"), Qt::CaseInsensitive) == 0 ||
           QString::fromStdString(acronym).compare(QStringLiteral("PEREND"), Qt::CaseInsensitive) == 0;
}

// Enumerations: one byte or word values, or the chart dictionary's enumerated attributes.
bool IsEnumeration(std::int32_t code, VARTYPE type)
{
    if (type == VT_UI1 || type == VT_UI2)
        return true;
    const ce::S57AttributeInfo* a = ce::S57Dictionary::Instance().AttributeByCode(code);
    // VT_I2 holds both plain numbers and enumerations, so here the chart dictionary decides. A
    // code it doesn't know counts as a number.
    return type == VT_I2 && a && a->type == 'E';
}

// Overlaps with IsEnumeration on VT_I2, so ShowAttributeValue has to ask IsEnumeration first;
// otherwise an enumerated attribute would get the number editor.
bool IsInteger(VARTYPE type)
{
    return type == VT_I1 || type == VT_I2 || type == VT_I4 || type == VT_UI4;
}

// What the typed or picked editor shows, to tell an edit from none.
QString EditorState(const TFormMU* form)
{
    // The boxes are part of the state because ticking one changes the value while the day stays
    // the same. 1 May 2024, set and with nothing ignored, reads "2024-05-01100".
    if (!form->DateMUAttrValue->isHidden())
        return form->DateMUAttrValue->date().toString(Qt::ISODate) +
               QString::number(form->CheckMUAttrDateSet->isChecked()) +
               QString::number(form->CheckMUAttrDayWild->isChecked()) +
               QString::number(form->CheckMUAttrMonthWild->isChecked());
    return form->EditMUAttrValue->text();
}

} // namespace

// The object or part whose attributes are listed; an index past the end falls back to the object
// itself at 0. features_ must hold at least one entry, as ResetEdit leaves it, and the reference
// dies when features_ grows.
ManualUpdateManager::EditedFeature& ManualUpdateManager::Listed()
{
    if (listed_ >= features_.size())
        listed_ = 0;
    return features_[listed_];
}

// Fills the editor for the current row from the stored value. It moves AttributeIndex and clears
// the editors without saving, so a pending edit must go through CommitAttributeValue first or it
// is lost.
void ManualUpdateManager::ShowAttributeValue()
{
    AttributeIndex = form_->ListMUAttributes->currentRow();
    {
        QSignalBlocker block(form_->ComboMUAttrValue);
        form_->ComboMUAttrValue->clear();
    }
    form_->EditMUAttrValue->clear();
    shownText_.clear();
    if (AttributeIndex < 0 || AttributeIndex >= static_cast<int>(AttributeCodes.size()))
        return;
    const std::int32_t code = AttributeCodes[static_cast<std::size_t>(AttributeIndex)];
    const auto& attributes = Listed().attributes;
    const auto it = attributes.find(code);
    // An attribute missing from the map becomes an empty Variant, so the branches below need just
    // one test for "no value".
    const Variant stored = it == attributes.end() ? Variant() : it->second;
    VARTYPE type = VT_EMPTY;
    const RefPtr<IGeoDatabaseDictionary> dictionary = Dictionary();
    if (!dictionary || dictionary->GetAttributeType(code, &type) != S_OK)
        return;
    const std::string acronym = AcronymOf(dictionary.Get(), code);
    if (manualupdates::IsListType(type)) {
        MultiValueAttribute = code;
        form_->SetValueEditor(TFormMU::kEditList);
        form_->EditMUAttrValue->setText(stored.vt == VT_EMPTY ? QString() : MultiValueText(code, stored));
    } else if (IsEnumeration(code, type)) {
        form_->SetValueEditor(TFormMU::kEditChoice);
        // -1 stands for no value. The stored 16 bits are read as unsigned to keep clear of it:
        // 65535 held in a signed short would otherwise read as -1.
        std::int32_t current = -1;
        if (stored.vt == VT_UI1)
            current = stored.bVal;
        else if (stored.vt == VT_UI2 || stored.vt == VT_I2)
            current = static_cast<std::uint16_t>(stored.iVal);
        std::vector<CatalogueValueItem> items;
        int chosen = -1;
        catalogue_->FillValueList(EntryName, EntryChildName, acronym, true, current, dictionary.Get(), &items,
                                  &chosen);
        // Adding the first item to an empty combo selects it, so signals are held back and the
        // real choice is set last. A choice of -1 leaves nothing selected, which
        // CommitAttributeValue takes as "leave the value alone".
        QSignalBlocker block(form_->ComboMUAttrValue);
        for (const CatalogueValueItem& item : items)
            form_->ComboMUAttrValue->addItem(item.text, item.value);
        form_->ComboMUAttrValue->setCurrentIndex(chosen);
    } else if (IsInteger(type) || type == VT_R4 || type == VT_R8) {
        form_->SetValueEditor(TFormMU::kEditNumber);
        // Integers are shown whole; one that won't convert to VT_I4 falls through to the form for
        // reals, with two decimals. There 3.14159 is shown as "3.14", so the text alone can't
        // restore the stored value.
        Variant v;
        if (stored.vt != VT_EMPTY && IsInteger(type) && SUCCEEDED(VariantChangeType(&v, &stored, 0, VT_I4)) &&
            v.vt == VT_I4)
            form_->EditMUAttrValue->setText(QString::number(v.lVal));
        else if (stored.vt != VT_EMPTY && SUCCEEDED(VariantChangeType(&v, &stored, 0, VT_R8)) &&
                 v.vt == VT_R8)
            form_->EditMUAttrValue->setText(QString::number(v.dblVal, 'f', 2));
    } else if (type == VT_DATE) {
        const bool period = IsPeriodDate(acronym);
        form_->SetValueEditor(period ? TFormMU::kEditPeriodDate : TFormMU::kEditDate);
        form_->CheckMUAttrDateSet->setChecked(stored.vt == VT_DATE);
        if (stored.vt == VT_DATE) {
            const manualupdates::FlaggedDate d = manualupdates::DecodeFlaggedDate(stored.date);
            // A stored date without a valid day leaves the picker's day as it was.
            if (d.day.isValid())
                form_->DateMUAttrValue->setDate(d.day);
            if (period) {
                form_->CheckMUAttrDayWild->setChecked(d.dayIgnored);
                form_->CheckMUAttrMonthWild->setChecked(d.monthIgnored);
            }
        }
    } else {
        form_->SetValueEditor(TFormMU::kEditText);
        if (stored.vt == VT_BSTR)
            form_->EditMUAttrValue->setText(QString::fromStdU16String(stored.bstrVal));
    }
    // Taken last, once every editor has its content. Taken earlier, it would differ from the
    // filled editor, and merely leaving the row would count as an edit.
    shownText_ = EditorState(form_);
}

// Takes the value of the editor shown into the attribute being edited. List values are taken on the
// MultiAttribute page.
void ManualUpdateManager::CommitAttributeValue()
{
    // An AttributeIndex of -1 is how BeginComplexObject and DeleteComplexPart switch this off, so
    // that an old editor's content isn't written to another object.
    if (!form_ || AttributeIndex < 0 || AttributeIndex >= static_cast<int>(AttributeCodes.size()))
        return;
    const std::int32_t code = AttributeCodes[static_cast<std::size_t>(AttributeIndex)];
    // Writes to whatever listed_ points at now, which is why ShowComplexPart commits before it
    // moves listed_.
    auto& attributes = Listed().attributes;
    VARTYPE type = VT_EMPTY;
    const RefPtr<IGeoDatabaseDictionary> dictionary = Dictionary();
    if (!dictionary || dictionary->GetAttributeType(code, &type) != S_OK)
        return;
    // Three outcomes: no value leaves the attribute untouched, an empty Variant removes it, and
    // anything else replaces it.
    std::optional<Variant> value;
    if (!form_->ComboMUAttrValue->isHidden()) {
        if (form_->ComboMUAttrValue->currentIndex() < 0)
            return;
        const int number = form_->ComboMUAttrValue->currentData().toInt();
        // The item with data -1 means "no value" and clears the attribute. Other numbers are
        // narrowed to the attribute's type; 65535 in a VT_I2 is stored as -1 and shown again as
        // 65535.
        if (number == -1)
            value = Variant();
        else if (type == VT_UI1)
            value = Variant::UI1(static_cast<std::uint8_t>(number));
        else if (type == VT_UI2)
            value = Variant::UI2(static_cast<std::uint16_t>(number));
        else if (type == VT_I2)
            value = Variant::I2(static_cast<std::int16_t>(number));
        else
            value = Variant();
    } else if (EditorState(form_) == shownText_) {
        // Untouched: a number shown rounded keeps its stored digits, a date its stored flags.
        return;
    } else if (!form_->EditMUAttrValue->isHidden() && form_->NumericValue) {
        const QString text = form_->EditMUAttrValue->text();
        if (text.trimmed().isEmpty()) {
            value = Variant();
        } else if (type == VT_R4 || type == VT_R8) {
            const std::optional<double> real = manualupdates::LeadingReal(text);
            // Past about 3.4e38 a double no longer fits a float, so it is refused for VT_R4 before
            // the cast. A refusal keeps the stored value.
            if (!real || (type == VT_R4 && std::fabs(*real) > 3.4e38)) {
                ShowMessage(ManualUpdateText(17, "\"%1\" is not a value of %2.")
                                .arg(text, form_->ListMUAttributes->item(AttributeIndex)->text()));
                return;
            }
            value = type == VT_R4 ? Variant::R4(static_cast<float>(*real)) : Variant::R8(*real);
        } else {
            // Integers are cut to the attribute's size, as typed numbers always were.
            const auto whole = static_cast<std::uint64_t>(manualupdates::LeadingInteger(text));
            // Casting from the unsigned 64-bit number keeps the low bits: 70000 typed for a VT_I2
            // is stored as 4464, and 200 for a VT_I1 as -56.
            if (type == VT_I2)
                value = Variant::I2(static_cast<std::int16_t>(whole));
            else if (type == VT_I1)
                value = Variant::I1(static_cast<std::int8_t>(whole));
            else if (type == VT_UI4)
                value = Variant::UI4(static_cast<std::uint32_t>(whole));
            else if (type == VT_I4)
                value = Variant::I4(static_cast<std::int32_t>(whole));
            else
                value = Variant();
        }
    } else if (!form_->EditMUAttrValue->isHidden() && form_->BtnMUAttrValueEdit->isHidden()) {
        // Plain text only. While the button that goes with the edit line is showing, this branch
        // is passed over and value stays unset.
        value = ce::TextValue(form_->EditMUAttrValue->text().toStdString());
    } else if (!form_->DateMUAttrValue->isHidden()) {
        if (!form_->CheckMUAttrDateSet->isChecked()) {
            // Unchecked takes a date away; a value that is no date (imported as text) stays.
            const auto it = attributes.find(code);
            if (it == attributes.end() || it->second.vt != VT_DATE)
                return;
            value = Variant();
        } else {
            // Both flags are tied to period, so a tick left in a box from an earlier attribute
            // can't get into an ordinary date. The month flag is passed before the day flag.
            const bool period = IsPeriodDate(AcronymOf(dictionary.Get(), code));
            value = Variant::Date(manualupdates::EncodeFlaggedDate(
                form_->DateMUAttrValue->date(), period, period && form_->CheckMUAttrMonthWild->isChecked(),
                period && form_->CheckMUAttrDayWild->isChecked()));
        }
    }
    if (!value)
        return;
    // No value is kept as a missing key, not as an empty entry. RecordParts goes by the list of
    // codes and sends an empty Variant for a missing one, so a cleared attribute still reaches the
    // update.
    if (value->vt == VT_EMPTY)
        attributes.erase(code);
    else
        attributes[code] = *value;
    if (QListWidgetItem* line = form_->ListMUAttributes->item(AttributeIndex))
        line->setText(AttributeLine(code));
}
