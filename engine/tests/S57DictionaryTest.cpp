// The S-57 catalogue from GDAL's files and the engine's own entries.
#include "engine/import/S57Dictionary.h"

#include "engine/import/S57Reader.h"
#include "platform/win/PrivateFolder.h"

#include <cpl_conv.h>

#include <gtest/gtest.h>

using namespace ce;

namespace {

// Checks the S-57 catalogue through its lookups by code and by acronym, its value and agency
// texts, its failure to load and the folder handed to GDAL. The lookup tests share the one
// S57Dictionary::Instance() and skip themselves when no GDAL catalogue folder is found. The
// missing-folder and extra-line tests go through static functions and have no such condition.
TEST(S57Dictionary, ClassesAndAttributes)
{
    const S57Dictionary& d = S57Dictionary::Instance();
    if (S57Dictionary::GdalCatalogueFolder().isEmpty())
        GTEST_SKIP() << "GDAL's S-57 catalogue is not installed";
    struct ClassCase {
        std::int32_t code;
        const char* acronym;
    } classes[] = {{42, "DEPARE"},    {75, "LIGHTS"},    {129, "SOUNDG"},   {302, "M_COVR"},  {400, "C_AGGR"},
                   {17003, "depare"}, {21385, "aiotmp"}, {53362, "tidsta"}, {58600, "piracy"}};
    // A code and its acronym must lead to each other: 42 gives DEPARE, and DEPARE gives 42 again.
    for (const ClassCase& c : classes) {
        const S57ClassInfo* byCode = d.ClassByCode(c.code);
        ASSERT_TRUE(byCode) << c.code;
        EXPECT_EQ(byCode->acronym, c.acronym);
        const S57ClassInfo* byAcronym = d.ClassByAcronym(c.acronym);
        ASSERT_TRUE(byAcronym) << c.acronym;
        EXPECT_EQ(byAcronym->code, c.code);
    }
    EXPECT_EQ(d.ClassByCode(75)->name, "Light");
    // Acronyms are case-sensitive. The table above depends on it, since DEPARE (42) and depare
    // (17003) are two different classes.
    EXPECT_FALSE(d.ClassByAcronym("lights"));
    EXPECT_FALSE(d.ClassByCode(99999));

    struct AttributeCase {
        const char* acronym;
        std::int32_t code;
        VARTYPE vt;
    } attributes[] = {
        {"CATLIT", 37, VT_ARRAY | VT_I2}, {"COLOUR", 75, VT_ARRAY | VT_I2}, {"BCNSHP", 2, VT_I2},
        {"VALSOU", 179, VT_R8},           {"SCAMIN", 133, VT_I4},           {"OBJNAM", 116, VT_BSTR},
        {"NOBJNM", 301, VT_BSTR},         {"DATSTA", 86, VT_DATE},          {"PERSTA", 119, VT_DATE},
        {"SORDAT", 147, VT_DATE},         {"QUAPOS", 402, VT_I2},           {"POSACC", 401, VT_R8},
        {"mudate", 45001, VT_DATE},       {"tmzone", 54017, VT_R8},         {"pirtyp", 58603, VT_I2},
    };
    for (const AttributeCase& a : attributes) {
        const S57AttributeInfo* info = d.AttributeByAcronym(a.acronym);
        ASSERT_TRUE(info) << a.acronym;
        EXPECT_EQ(info->code, a.code) << a.acronym;
        EXPECT_EQ(info->vt, a.vt) << a.acronym;
        // Pointers are compared, not contents: both lookups must return the very same entry.
        EXPECT_EQ(d.AttributeByCode(a.code), info);
    }
}

TEST(S57Dictionary, ValueTextsAndAgencies)
{
    if (S57Dictionary::GdalCatalogueFolder().isEmpty())
        GTEST_SKIP() << "GDAL's S-57 catalogue is not installed";
    const S57Dictionary& d = S57Dictionary::Instance();
    EXPECT_EQ(d.ValueText(75, 3), "red");
    // A value the attribute does not list gives an empty text.
    EXPECT_EQ(d.ValueText(75, 999), "");
    const S57AgencyInfo* noaa = d.AgencyByCode(550);
    ASSERT_TRUE(noaa);
    EXPECT_EQ(noaa->token, "US");
    const S57AgencyInfo* uae = d.AgencyByCode(530);
    ASSERT_TRUE(uae);
    EXPECT_NE(uae->name.find(','), std::string::npos); // names keep their commas
    EXPECT_FALSE(d.AgencyByCode(-5));
}

TEST(S57Dictionary, MissingCatalogue)
{
    std::string error;
    EXPECT_FALSE(S57Dictionary::Load(QStringLiteral("/nonexistent-folder"), &error));
    // A failed load must also say why.
    EXPECT_FALSE(error.empty());
}

TEST(S57Dictionary, ExtraCatalogueLinesAreWellFormed)
{
    const std::string classes = S57Dictionary::ExtraClassLines();
    // The name stands in quotes because it holds a comma, which would otherwise split it into two
    // CSV fields.
    EXPECT_NE(classes.find("21386,\"Information overlay, preliminary notice\",aiopre,"), std::string::npos);
    EXPECT_NE(S57Dictionary::ExtraAttributeLines().find("54017,\"Time zone\",tmzone,F,F"), std::string::npos);
}

// The extended catalogue the driver reads for every cell lies where no other user can change it.
TEST(S57Dictionary, DriverCatalogueIsInAPrivateFolder)
{
    if (S57Dictionary::GdalCatalogueFolder().isEmpty())
        GTEST_SKIP() << "GDAL's S-57 catalogue is not installed";
    // A folder chosen through the environment is the user's own, so nothing is expected of its
    // privacy.
    if (qEnvironmentVariableIsSet("S57_CSV"))
        GTEST_SKIP() << "the environment names its own catalogue";
    // This has to run before the option is read, as the test expects it to have set S57_CSV.
    S57Reader::PrepareGdal();
    const char* folder = CPLGetConfigOption("S57_CSV", nullptr);
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(IsPrivateFolder(QString::fromLocal8Bit(folder))) << folder;
}

} // namespace
