// The chart manager's supplementary layers over databases that carry a tide layer and a piracy layer:
// listing, switching and the choices kept in Supplementary.ini, the choices applied when a database is
// opened, the piracy note and the incidents picked by identifier.
#include "ManagerFixture.h"
#include "PiracyLayerData.h"

#include "engine/IGeoSupplementaryLayers.h"
#include "engine/store/ObjectId.h"
#include "engine/tide/TideLayer.h"
#include "platform/vcl/IniFile.h"

namespace {

using managertest::ManagerFixture;

// Gives each test databases with the same known layers, plus short readers for the layer list and
// the ini file. The tests rely on the order of the incidents and stations written here.
class MapManagerSupplementaryTest : public ManagerFixture {
protected:
    // A database of the demo cells with two tide stations and the piracy layer below.
    QString LayeredCells(const std::string& report = "Boarded at anchor.")
    {
        const QString folder = ImportCells(chartdb::DemoCells());
        std::string error;
        // ImportCells has closed its own store by now. This one is closed on return, before a test
        // installs the folder and the manager opens it.
        auto store = ce::ChartStore::Open(folder, false, &error);
        EXPECT_TRUE(store) << error;
        if (!store)
            return folder;
        ce::tide::TideStation harbour, stream;
        harbour.name = "Harbour";
        harbour.longitude = 10.66;
        harbour.latitude = 58.90;
        // A copy of the first station, moved slightly south and marked as a stream; the flag is
        // what keeps it out of the tide ports.
        stream = harbour;
        stream.name = "Sound";
        stream.stream = true;
        stream.latitude = 58.89;
        EXPECT_EQ(ce::WriteTideLayer(*store, {harbour, stream}, &error), 2) << error;
        // Three incidents and the note make four objects. They are numbered from 1 in that order,
        // so the note is number 4.
        EXPECT_EQ(piracydata::Write(*store, Incidents(report), 10.65, 58.88, &error), 4) << error;
        // A layer the engine keeps to itself.
        EXPECT_TRUE(store->PutLayer({kLayerHidden, "Hidden", "", 1}, &error)) << error;
        return folder;
    }
    static std::vector<piracydata::Incident> Incidents(const std::string& report)
    {
        // One complete incident, one whose type 11 is out of range and whose texts are mostly
        // empty, and one without even a date, to show what the reader puts in for missing values.
        return {
            {10.67, 58.91, QDate(2024, 2, 3), 14, 25, 3, "Sea Star", "Tanker", "Panama", "IMB 12/2024",
             report},
            {10.68, 58.92, QDate(2024, 1, 9), 0, 0, 11, "", "", "", "", "Suspicious craft."},
            {10.69, 58.93, QDate(), 0, 0, 0, "", "", "", "", ""},
        };
    }
    static std::string Stored(const std::string& database, std::int32_t type)
    {
        // Opened anew on each call, so it shows what is in the file and not what the manager
        // remembers. The "-" marks a missing key, which a stored "0" must not be mistaken for.
        return IniFile(MapManager::SupplementaryIniFile()).ReadString(database, std::to_string(type), "-");
    }
    std::vector<TMapSupplementaryData> Layers(const std::string& database)
    {
        // The result is not checked; an unknown database simply leaves the list empty. For the
        // databases here, entry 0 is the tide layer and entry 1 the piracy layer.
        std::vector<TMapSupplementaryData> list;
        manager_->GetSupplementaryData(database, &list);
        return list;
    }
    // Builds the identifier from the object's number in the piracy cell, counting as LayeredCells
    // wrote them.
    static GUID PiracyId(std::uint32_t number) { return ce::MakeObjectGuid(0, number, 0, piracydata::kCell); }
};

TEST_F(MapManagerSupplementaryTest, LayersAreListedSwitchedAndStored)
{
    Install("Layered", LayeredCells());
    ASSERT_EQ(manager_->Init(""), 1);
    ASSERT_EQ(manager_->AddBase("Layered"), 1);
    EXPECT_EQ(manager_->TidePorts().size(), 1u) << "the stream station is no tide port";
    EXPECT_EQ(manager_->PiracyDatabaseName(), "Layered");
    EXPECT_EQ(manager_->PiracyNote(), piracydata::kNote);
    // Opening switched the hidden layer off and stored that.
    EXPECT_EQ(Stored("Layered", kLayerHidden), "0");

    std::vector<TMapSupplementaryData> list = Layers("Layered");
    ASSERT_EQ(list.size(), 2u) << "the hidden layer is never listed";
    EXPECT_EQ(list[0].type, kLayerTide);
    EXPECT_EQ(list[0].title, "Tide Information");
    EXPECT_EQ(list[0].database, "Layered");
    EXPECT_EQ(list[1].type, kLayerPiracy);
    EXPECT_EQ(list[1].title, "Piracy Information");
    // States are 0 or 1, so a sum of 0 means both layers start switched off.
    EXPECT_EQ(list[0].state + list[1].state, 0);
    EXPECT_TRUE(Layers("Not loaded").empty());

    EXPECT_EQ(manager_->SetSupplementaryLayer("Layered", kLayerPiracy, true, true), 1);
    EXPECT_EQ(Stored("Layered", kLayerPiracy), "1");
    EXPECT_EQ(manager_->PiracyOnDatabases(), std::vector<std::string>{"Layered"});
    EXPECT_EQ(Layers("Layered")[1].state, 1);
    // The result is the layer's new state, so 0 is the right answer for a successful switch-off.
    EXPECT_EQ(manager_->SetSupplementaryLayer("Layered", kLayerPiracy, false, true), 0);
    EXPECT_EQ(Stored("Layered", kLayerPiracy), "0");
    EXPECT_TRUE(manager_->PiracyOnDatabases().empty());

    // Refused: types outside 0..255, a type the database lacks, an unknown database; nothing is stored.
    struct Refused {
        const char* database;
        std::int32_t type;
    } refused[] = {
        {"Layered", 256}, {"Layered", -1}, {"Layered", 77}, {"Other", kLayerTide}, {"", kLayerTide}};
    // A refusal also returns 0, just like switching off, so only the missing key proves that
    // nothing was done.
    for (const Refused& r : refused) {
        EXPECT_EQ(manager_->SetSupplementaryLayer(r.database, r.type, true, true), 0) << r.type;
        EXPECT_EQ(Stored(r.database, r.type), "-") << r.type;
    }

    // Stored choices applied one at a time: a number other than 0 is on, a text or no key leaves it.
    struct Choice {
        const char* stored;
        int result;
        bool onAfter;
    } choices[] = {{"5", 1, true}, {"abc", 0, true}, {"0", 0, false}, {nullptr, 0, false}};
    // The order matters, since each choice starts from the state the last one left: "5" switches
    // on, "abc" returns 0 but leaves the layer on, "0" switches it off, and a missing key leaves
    // it off.
    for (const Choice& c : choices) {
        IniFile ini(MapManager::SupplementaryIniFile());
        if (c.stored)
            ini.WriteString("Layered", "183", c.stored);
        else
            ini.DeleteKey("Layered", "183");
        EXPECT_EQ(manager_->GetSupplementarySetting("Layered", kLayerTide), c.result) << c.stored;
        EXPECT_EQ(Layers("Layered")[0].state, c.onAfter ? 1 : 0) << c.stored;
    }

    // Switched on again first, so that the switch-off has a layer to act on; the loop above ended
    // with it off and its key deleted.
    EXPECT_EQ(manager_->SetSupplementaryLayer("Layered", kLayerTide, true, false), 1);
    EXPECT_EQ(manager_->SwitchOffSupplementaryLayers("Layered", true), 1);
    EXPECT_EQ(Layers("Layered")[0].state, 0);
    EXPECT_EQ(Stored("Layered", kLayerTide), "0");
    // An unknown database is answered with 0 here too.
    EXPECT_EQ(manager_->SwitchOffSupplementaryLayers("Other", true), 0);
}

TEST_F(MapManagerSupplementaryTest, OpeningAppliesStoredChoicesAndKeepsTheFirstPiracyDatabase)
{
    Install("First", LayeredCells());
    Install("Second", LayeredCells("Another report."));
    {
        // Written before the manager opens anything, because AddBase is what applies the stored
        // choices. The keys are the layer types as numbers, 183 for tide and 229 for piracy.
        IniFile ini(MapManager::SupplementaryIniFile());
        ini.WriteString("First", "183", "1");
        ini.WriteString("First", "229", "7");
    }
    ASSERT_EQ(manager_->Init(""), 1);
    ASSERT_EQ(manager_->AddBase("First"), 1);
    ASSERT_EQ(manager_->AddBase("Second"), 1);
    const std::vector<TMapSupplementaryData> first = Layers("First");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].state, 1);
    EXPECT_EQ(first[1].state, 1);
    // Any number other than 0 means on, but the file then holds the plain state, so the 7 has
    // become 1.
    EXPECT_EQ(Stored("First", kLayerPiracy), "1") << "stored again as the state the database reports";
    // No choice is stored for this database, so its layer stays off whatever the first one has.
    EXPECT_EQ(Layers("Second")[1].state, 0);
    EXPECT_EQ(manager_->PiracyDatabaseName(), "First");
    EXPECT_EQ(manager_->TideDatabaseName(), "First");
    // Closing a database that is not the recorded one must not clear the recorded name.
    EXPECT_EQ(manager_->RemoveBase("Second"), 1);
    EXPECT_EQ(manager_->PiracyDatabaseName(), "First");
}

TEST_F(MapManagerSupplementaryTest, PiracyIncidentsAreReadFromTheRecordedDatabase)
{
    std::vector<TMapPiracy> list;
    // Besides the three incidents the list holds the note, a tide layer object whose number equals
    // the first incident's, and a number that does not exist. All three must be passed over
    // without failing the call.
    const std::vector<GUID> ids{
        PiracyId(1), PiracyId(2), PiracyId(3), PiracyId(4), ce::MakeObjectGuid(0, 1, 0, ce::kTideLayerCell),
        PiracyId(99)};
    ASSERT_EQ(manager_->Init(""), 1);
    EXPECT_EQ(manager_->GetPiracyInfo(&ids, &list), E_UNEXPECTED) << "no piracy database yet";
    // There is still no piracy database at this point, so this also shows that the missing list is
    // noticed first.
    EXPECT_EQ(manager_->GetPiracyInfo(nullptr, &list), E_INVALIDARG);

    Install("Layered", LayeredCells());
    ASSERT_EQ(manager_->AddBase("Layered"), 1);
    const std::vector<GUID> none{PiracyId(4)}; // the note
    // A valid request that finds no incident is S_FALSE, which SUCCEEDED() counts as success;
    // callers have to compare with S_OK.
    EXPECT_EQ(manager_->GetPiracyInfo(&none, &list), S_FALSE);
    ASSERT_EQ(manager_->GetPiracyInfo(&ids, &list), S_OK);
    ASSERT_EQ(list.size(), 3u) << "incidents only, in the order asked";

    const TMapPiracy& robbery = list[0];
    EXPECT_EQ(robbery.incidentType, 3);
    // An OLE date counts days and keeps the time as a fraction, 14:25 being 865 / 1440 of a day,
    // so it is compared with a small tolerance.
    EXPECT_DOUBLE_EQ(robbery.date, piracydata::OleDate(QDate(2024, 2, 3), 14, 25));
    EXPECT_EQ(robbery.vesselName, "Sea Star");
    EXPECT_EQ(robbery.vesselType, "Tanker");
    EXPECT_EQ(robbery.flagState, "Panama");
    EXPECT_EQ(robbery.reference, "IMB 12/2024");
    EXPECT_EQ(robbery.description, "Boarded at anchor.");
    EXPECT_EQ(robbery.objectId, PiracyId(1));
    // Degrees are converted to chart units in the same way as when the layer was written, so the
    // position can be compared exactly. Longitude comes first.
    const GeoPoint at = piracydata::Units(10.67, 58.91);
    EXPECT_EQ(robbery.incidentPosition[0], at.lon);
    EXPECT_EQ(robbery.incidentPosition[1], at.lat);
    EXPECT_EQ(list[1].incidentType, 0) << "type 11 is outside 1..8";
    EXPECT_DOUBLE_EQ(list[2].date, 1.0) << "no date";
    EXPECT_TRUE(list[2].description.empty());
}

} // namespace
