// Identifiers of the engine's interfaces and classes: fixed values as callers store them, all distinct, and
// every interface naming its own.
#include "engine/ChartEngineIds.h"
#include "engine/ICDAdmin.h"
#include "engine/ICDAdminEvents.h"
#include "engine/ICMCLStreamCalculator.h"
#include "engine/ICMCLTidalHLW.h"
#include "engine/IDatasetRegion.h"
#include "engine/IDatasetRegionsCalculator.h"
#include "engine/IEnumDatasetRegions.h"
#include "engine/IEnumGeoObjectRelations.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoDatabase2.h"
#include "engine/IGeoDatabaseDictionary.h"
#include "engine/IGeoDatabaseHolder.h"
#include "engine/IGeoDatabaseProperties.h"
#include "engine/IGeoDatabaseQuery.h"
#include "engine/IGeoDatabaseQueryFilter.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IGeoSupplementaryLayers.h"
#include "engine/IGeoUpdateList.h"
#include "engine/IGeoViewingGroups.h"
#include "engine/IManualUpdate.h"
#include "engine/INotify.h"
#include "engine/INotifyManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Guards the engine's interface and class identifiers in three ways. The first test compares many
// of them with their written text, the second runs through kAllIds looking for null or repeated
// values, and the third checks that each listed interface's iid is the matching IID constant
// itself. The tests share no state and can run in any order. The tables are kept by hand: a new
// identifier is covered only once it is added to kAllIds, and a new interface also needs a row in
// the last test.
struct NamedId {
    const char* name;
    // Points at the constant rather than holding a copy, so the tests read the identifier that the
    // rest of the engine uses.
    const GUID* id;
};

// Every identifier of ChartEngineIds.h.
const NamedId kAllIds[] = {
    {"CLSID_GeoDatabase", &CLSID_GeoDatabase},
    {"IID_IGeoDatabase", &IID_IGeoDatabase},
    {"IID_IGeoDatabase2", &IID_IGeoDatabase2},
    {"IID_IGeoDatabaseProperties", &IID_IGeoDatabaseProperties},
    {"IID_IGeoDatabaseDictionary", &IID_IGeoDatabaseDictionary},
    {"IID_IGeoSupplementaryLayers", &IID_IGeoSupplementaryLayers},
    {"IID_IGeoDatabaseQuery", &IID_IGeoDatabaseQuery},
    {"IID_IGeoDatabaseQueryFilter", &IID_IGeoDatabaseQueryFilter},
    {"IID_IGeoDataSetIterator", &IID_IGeoDataSetIterator},
    {"IID_IGeoDataSet", &IID_IGeoDataSet},
    {"IID_IGeoObject", &IID_IGeoObject},
    {"IID_IGeoObjectIterator", &IID_IGeoObjectIterator},
    {"IID_IEnumGeoObjectRelations", &IID_IEnumGeoObjectRelations},
    {"IID_IGeoAttribute", &IID_IGeoAttribute},
    {"IID_IEnumGeoAttributes", &IID_IEnumGeoAttributes},
    {"CLSID_GeoViewingGroups", &CLSID_GeoViewingGroups},
    {"IID_IGeoViewingGroups", &IID_IGeoViewingGroups},
    {"CLSID_ManualUpdate", &CLSID_ManualUpdate},
    {"IID_IManualUpdate", &IID_IManualUpdate},
    {"CLSID_CDAdmin", &CLSID_CDAdmin},
    {"IID_ICDAdmin", &IID_ICDAdmin},
    {"IID_ICDAdminEvents", &IID_ICDAdminEvents},
    {"CLSID_GeoDatabaseHolder", &CLSID_GeoDatabaseHolder},
    {"IID_IGeoDatabaseHolder", &IID_IGeoDatabaseHolder},
    {"CLSID_GeoUpdateList", &CLSID_GeoUpdateList},
    {"IID_IGeoUpdateList", &IID_IGeoUpdateList},
    {"CLSID_NotifyManager", &CLSID_NotifyManager},
    {"IID_INotifyManager", &IID_INotifyManager},
    {"IID_INotify", &IID_INotify},
    {"CLSID_DatasetRegionsCalculator", &CLSID_DatasetRegionsCalculator},
    {"IID_IDatasetRegionsCalculator", &IID_IDatasetRegionsCalculator},
    {"IID_IEnumDatasetRegions", &IID_IEnumDatasetRegions},
    {"IID_IDatasetRegion", &IID_IDatasetRegion},
    {"CLSID_CMCLTides2", &CLSID_CMCLTides2},
    {"IID_ICMCLTidalHLW", &IID_ICMCLTidalHLW},
    {"IID_ICMCLStreamCalculator", &IID_ICMCLStreamCalculator},
};

// Callers keep these values outside the engine, so a changed digit would stop them finding a class
// or interface even though the engine still agreed with itself. The expected texts are therefore
// written out here and not derived from the constants. When a row fails, the constant is what has
// to go back, not the text.
TEST(ChartEngineIds, FixedValuesAsCallersStoreThem)
{
    // Only part of kAllIds has its text here. IID_IGeoDataSet, for one, is checked by the other
    // two tests but not for its exact value.
    struct Case {
        const GUID* id;
        // The form ToString must give: braces around groups of 8, 4, 4, 4 and 12 hexadecimal
        // digits, with letters in upper case. Neighbours can differ in a single digit, as 1EA02006
        // for the class and 1EA02005 for the interface of ManualUpdate, so swapping two rows is an
        // easy slip that this comparison catches.
        const char* text;
    } cases[] = {
        {&CLSID_GeoDatabase, "{253F1352-4BA6-11D1-D0D3-D1C82DCCDDCF}"},
        {&IID_IGeoDatabase, "{253F1301-4BA6-11D1-D0D3-D1C82DCCDDCF}"},
        {&IID_IGeoDatabaseDictionary, "{253F1303-4BA6-11D1-D0D3-D1C82DCCDDCF}"},
        {&IID_IGeoObject, "{253F1305-4BA6-11D1-D0D3-D1C82DCCDDCF}"},
        {&IID_IGeoDataSetIterator, "{253F1309-4BA6-11D1-D0D3-D1C82DCCDDCF}"},
        {&IID_IGeoDatabaseQueryFilter, "{253F1311-4BA6-11D1-D0D3-D1C82DCCDDCF}"},
        {&IID_IGeoDatabase2, "{253F1314-4BA6-11D1-D0D3-D1C82DCCDDCF}"},
        {&IID_IGeoDatabaseProperties, "{253F1355-4BA6-11D1-D0D3-D1C82DCCDDCF}"},
        {&IID_IGeoSupplementaryLayers, "{253F135B-4BA6-11D1-D0D3-D1C82DCCDDCF}"},
        {&CLSID_ManualUpdate, "{1EA02006-E5E0-11D3-B25F-00105A1FEBD3}"},
        {&IID_IManualUpdate, "{1EA02005-E5E0-11D3-B25F-00105A1FEBD3}"},
        {&CLSID_GeoViewingGroups, "{7490F5CB-81C1-4A75-89B1-6A652941A142}"},
        {&IID_IGeoViewingGroups, "{58789AB6-85C0-4040-ABE9-E51D8F11F545}"},
        {&CLSID_CDAdmin, "{2FA8291E-BAAB-11D2-8D67-008048C219D3}"},
        {&IID_ICDAdmin, "{2FA8291D-BAAB-11D2-8D67-008048C219D3}"},
        {&IID_ICDAdminEvents, "{B2C68CDF-E2E3-44CA-947D-A8D1016A7D5B}"},
        {&CLSID_GeoDatabaseHolder, "{C828876E-C1C2-11D2-8D7B-008048C219D3}"},
        {&IID_IGeoDatabaseHolder, "{C828876D-C1C2-11D2-8D7B-008048C219D3}"},
        {&CLSID_GeoUpdateList, "{F038525D-9A64-11D2-BCC9-008048C36A02}"},
        {&IID_IGeoUpdateList, "{F038525C-9A64-11D2-BCC9-008048C36A02}"},
        {&CLSID_NotifyManager, "{0BC0E7A6-9A40-11D2-BDD5-008048C40961}"},
        {&IID_INotifyManager, "{547A9691-9A60-11D2-BDD5-008048C40961}"},
        {&IID_INotify, "{B6724E80-98EC-11D2-BDD3-008048C40961}"},
        {&CLSID_DatasetRegionsCalculator, "{BD13D32C-6EED-4F9D-AAED-E60B1C432F74}"},
        {&IID_IDatasetRegionsCalculator, "{F86B87B8-54F3-40E1-ABF8-493FBA986B17}"},
    };
    // A failure shows both texts, and the value expected leads back to its row, so no name is
    // needed here.
    for (const Case& c : cases)
        EXPECT_EQ(c.id->ToString(), c.text);
}

// Looks at values only, so it also covers identifiers whose exact text is not fixed above. Two
// equal identifiers would make a request for one interface indistinguishable from a request for
// the other.
TEST(ChartEngineIds, AllDistinctAndNotNull)
{
    // Holds the values met so far. It orders GUIDs by value, so two separate constants with the
    // same digits count as one entry.
    std::set<GUID> seen;
    for (const NamedId& n : kAllIds) {
        EXPECT_FALSE(n.id->IsNull()) << n.name;
        // insert gives false in second when the value is already in the set. The message names the
        // later of the two entries; the earlier one is found by the printed value. As this is an
        // EXPECT, the loop goes on and one run reports each repeat.
        EXPECT_TRUE(seen.insert(*n.id).second) << n.name << " repeats " << n.id->ToString();
    }
}

// Catches an interface header that carries a neighbour's identifier, for instance after being
// copied from it: the values would still be distinct and correct, and the two tests above would
// pass. Class identifiers have no rows, since only interfaces declare an iid here.
TEST(ChartEngineIds, EveryInterfaceNamesItsOwnIdentifier)
{
    struct Case {
        const char* name;
        // The address of the interface's own iid. It equals the expected address only if iid
        // refers to the constant; an iid that held its own copy would fail even with the same
        // digits.
        const IID* declared;
        const IID* expected;
    } cases[] = {
        {"IGeoDatabase", &IGeoDatabase::iid, &IID_IGeoDatabase},
        {"IGeoDatabase2", &IGeoDatabase2::iid, &IID_IGeoDatabase2},
        {"IGeoDatabaseProperties", &IGeoDatabaseProperties::iid, &IID_IGeoDatabaseProperties},
        {"IGeoDatabaseDictionary", &IGeoDatabaseDictionary::iid, &IID_IGeoDatabaseDictionary},
        {"IGeoSupplementaryLayers", &IGeoSupplementaryLayers::iid, &IID_IGeoSupplementaryLayers},
        {"IGeoDatabaseQuery", &IGeoDatabaseQuery::iid, &IID_IGeoDatabaseQuery},
        {"IGeoDatabaseQueryFilter", &IGeoDatabaseQueryFilter::iid, &IID_IGeoDatabaseQueryFilter},
        {"IGeoDataSetIterator", &IGeoDataSetIterator::iid, &IID_IGeoDataSetIterator},
        {"IGeoDataSet", &IGeoDataSet::iid, &IID_IGeoDataSet},
        {"IGeoObject", &IGeoObject::iid, &IID_IGeoObject},
        {"IGeoObjectIterator", &IGeoObjectIterator::iid, &IID_IGeoObjectIterator},
        {"IEnumGeoObjectRelations", &IEnumGeoObjectRelations::iid, &IID_IEnumGeoObjectRelations},
        {"IGeoAttribute", &IGeoAttribute::iid, &IID_IGeoAttribute},
        {"IEnumGeoAttributes", &IEnumGeoAttributes::iid, &IID_IEnumGeoAttributes},
        {"IGeoViewingGroups", &IGeoViewingGroups::iid, &IID_IGeoViewingGroups},
        {"IManualUpdate", &IManualUpdate::iid, &IID_IManualUpdate},
        {"ICDAdmin", &ICDAdmin::iid, &IID_ICDAdmin},
        {"ICDAdminEvents", &ICDAdminEvents::iid, &IID_ICDAdminEvents},
        {"IGeoDatabaseHolder", &IGeoDatabaseHolder::iid, &IID_IGeoDatabaseHolder},
        {"IGeoUpdateList", &IGeoUpdateList::iid, &IID_IGeoUpdateList},
        {"INotifyManager", &INotifyManager::iid, &IID_INotifyManager},
        {"INotify", &INotify::iid, &IID_INotify},
        {"IDatasetRegionsCalculator", &IDatasetRegionsCalculator::iid, &IID_IDatasetRegionsCalculator},
        {"IEnumDatasetRegions", &IEnumDatasetRegions::iid, &IID_IEnumDatasetRegions},
        {"IDatasetRegion", &IDatasetRegion::iid, &IID_IDatasetRegion},
        {"ICMCLTidalHLW", &ICMCLTidalHLW::iid, &IID_ICMCLTidalHLW},
        {"ICMCLStreamCalculator", &ICMCLStreamCalculator::iid, &IID_ICMCLStreamCalculator},
    };
    // The compared values are pointers, which a failure prints as bare addresses, so the
    // interface's name is added to the message.
    for (const Case& c : cases)
        EXPECT_EQ(c.declared, c.expected) << c.name; // the very object, not only an equal value
}

} // namespace
