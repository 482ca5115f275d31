// Reading MEDIA.TXT and the exchange sets of the medium in hand, and comparing a product listing with the
// installed cells.
#include "exchangeset/S63MediaListing.h"

#include "common/DayCountDate.h"
#include "common/StrTok.h"
#include "exchangeset/S63FileNames.h"
#include "exchangeset/S63Manager.h"
#include "exchangeset/S63Paths.h"
#include "exchangeset/S63ProductListing.h"
#include "exchangeset/S63Results.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <stdexcept>

namespace {

// Reads the MEDIA.TXT of a multi-media exchange set, opens the sets found on the medium in hand
// and compares the product list with the installed cells. Read drives the work: it clears the
// listing, has ParseMediaFile fill it, reads each set that belongs to this medium and finally
// settles which sets are selected. The selection survives a second reading of the same medium
// through the titles remembered before clearing. Parsing helpers return false for a broken rule
// but throw for an impossible date, which the public methods catch.
constexpr int kNoChartData = -35;

// Accepts digits only, so a sign, a blank or an empty text gives the fallback, as does a number
// too large for int. Callers choose a fallback they can recognise afterwards.
int Decimal(const std::string& text, int fallback)
{
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return fallback;
    try {
        return std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

// Columns `from` (1-based) on, `count` long, of the line as read.
std::string Columns(const std::string& line, std::size_t from, std::size_t count)
{
    return from - 1 < line.size() ? line.substr(from - 1, count) : std::string();
}

// yyyymmdd with the defaults 9999, 13, 32: false out of bounds, throws for an impossible calendar date.
bool ParseDateS63MediaListing(const std::string& text, double& date)
{
    // Each default lies outside the bounds tested next, so a missing or non-numeric part is
    // refused: "2024" alone leaves the month at 13. "20240230" passes the bounds and is left to
    // EncodeDayCountDate.
    const int year = Decimal(Columns(text, 1, 4), 9999), month = Decimal(Columns(text, 5, 2), 13),
              day = Decimal(Columns(text, 7, 2), 32);
    if (year == 9999 || month > 12 || day > 31)
        return false;
    if (!EncodeDayCountDate(year, month, day, date))
        throw std::invalid_argument("impossible date");
    return true;
}

// Only the length and the first letter count: with firsts "MU", "M1" and "U12" pass, while "M" and
// "B1" do not.
bool IsMediumId(const std::string& id, const char* firsts)
{
    return (id.size() == 2 || id.size() == 3) && std::string(firsts).find(id[0]) != std::string::npos;
}

// Turns the tokenizer's null at the end of a line into an empty text, since building a std::string
// from null is undefined.
std::string Token(char* token)
{
    return token ? std::string(token) : std::string();
}

// The next field, trimmed or as it stands; false at the end of the line.
bool NextField(CStrTok& tok, const char* delimiters, bool trim, std::string& field)
{
    const char* t = tok.NextToken(delimiters);
    if (!t)
        return false;
    field = trim ? s63names::Trimmed(t) : std::string(t);
    return true;
}

// Two quoted fields 'first','second'; a token that is only the separator between quotes is passed over.
// False when the line ends before them.
bool QuotedPair(CStrTok& tok, bool trim, std::string& first, std::string& second)
{
    // With empty tokens kept, 'Title','Sub' first yields the empty text before the opening quote,
    // and the second call gets Title. The comma and quote between the fields then give empty
    // tokens too, which the nested calls pass over to reach Sub.
    if (!NextField(tok, "'", trim, first))
        return false;
    if ((first.empty() || first == ",") && !NextField(tok, "'", trim, first))
        return false;
    if (!NextField(tok, ",'", trim, second))
        return false;
    if (second.empty() || second == "'") {
        if (!NextField(tok, "'", trim, second))
            return false;
        if ((second.empty() || second == ",") && !NextField(tok, "'", trim, second))
            return false;
    }
    return true;
}

// One exchange-set line; false when a rule is broken.
bool ParseSetLine(const std::string& line, S63_MediaListingEntry& entry)
{
    // The tokenizer takes a writable, zero-terminated buffer, so it works on a copy and `line`
    // stays intact.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    CStrTok tok;
    tok.keepEmpty = true;
    char* t = tok.SetText(buffer.data(), ";");
    // The fields go straight into `entry`, so after a false return it is partly filled and has to
    // be discarded, as ParseMediaFile does.
    if (!t || !IsMediumId(entry.mediumId = s63names::Trimmed(t), "MU"))
        return false;
    if (!NextField(tok, ";,", true, entry.setId) || !IsMediumId(entry.setId, "BU"))
        return false;
    std::string date;
    // The length is tested first because ParseDateS63MediaListing reads eight columns. Unlike the
    // other rules here, an impossible date throws, and that ends the parsing of the whole file
    // with kException.
    if (!NextField(tok, ",", true, date) || date.size() < 8 || !ParseDateS63MediaListing(date, entry.setDate))
        return false;
    if (!QuotedPair(tok, true, entry.title, entry.subtitle))
        return false;
    // Two more fields must follow; they are not used.
    return tok.NextToken(",") && tok.NextToken(",");
}

} // namespace

// Resets everything read from a medium but keeps `owner`, which Read has checked just before and
// ParseMediaFile then copies into every entry.
void S63_MediaListing::Clear()
{
    dataServerCode.clear();
    week.clear();
    publicationDate = 1.0;
    exchangeSetType.clear();
    mediumNumber = mediaCount = 0;
    mediumId.clear();
    mediaName.clear();
    serviceName.clear();
    folder.clear();
    mediaFilePath.clear();
    listingRead = false;
    exchangeSets.clear();
    statusList.Erase();
}

// Fills the members as it goes, so a failure leaves the fields read so far. Read calls it on a
// cleared listing, where `listingRead` is still false.
int S63_MediaListing::ParseMediaFile(const std::string& path)
{
    if (path.empty())
        return s63::kInvalidArgument;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return kNoChartData;
        std::string line;
        const auto next = [&in, &line] {
            if (!std::getline(in, line))
                return false;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        };
        // Header: code, week, yyyymmdd, type, M, medium number, X, media count.
        if (!next() || s63names::Trimmed(line).size() < 36)
            return kNoChartData;
        // The fields sit in fixed columns of the untrimmed line: code 1-2, week 3-12, date 13-20,
        // type 21-30, M at 31, medium 32-33, X at 34, count 35-36. That adds up to the 36
        // characters demanded above.
        dataServerCode = s63names::Trimmed(Columns(line, 1, 2));
        if (dataServerCode.size() != 2)
            return kNoChartData;
        week = s63names::Trimmed(Columns(line, 3, 10));
        // The week is stored with hyphens, so "WK01_24" becomes "WK01-24".
        std::replace(week.begin(), week.end(), '_', '-');
        double date = 1.0;
        if (!ParseDateS63MediaListing(Columns(line, 13, 8), date))
            return kNoChartData;
        publicationDate = date;
        exchangeSetType = s63names::Trimmed(Columns(line, 21, 10));
        const std::string type = s63names::Upper(exchangeSetType);
        if (type.find("BASE") == std::string::npos && type.find("UPDATE") == std::string::npos)
            return kNoChartData;
        if (Columns(line, 31, 1) != "M" || Columns(line, 34, 1) != "X")
            return kNoChartData;
        mediumNumber = Decimal(Columns(line, 32, 2), 999);
        mediaCount = Decimal(Columns(line, 35, 2), 999);
        // Two columns can give at most 99, so 999 can only be the fallback: "01" is accepted as 1,
        // but " 1" is refused for its blank.
        if (mediumNumber >= 999 || mediaCount >= 999)
            return kNoChartData;

        // Medium line: M1,'media name','service name'.
        if (!next())
            return kNoChartData;
        {
            std::vector<char> buffer(line.begin(), line.end());
            buffer.push_back(0);
            CStrTok tok;
            tok.keepEmpty = true;
            mediumId = s63names::Trimmed(Token(tok.SetText(buffer.data(), ",")));
            if (!IsMediumId(mediumId, "MU"))
                return kNoChartData;
            // The result is ignored on purpose of the format's two names being optional here: only
            // the medium id is required, and a name that is not found does not fail the file.
            QuotedPair(tok, false, mediaName, serviceName);
        }

        while (next()) {
            S63_MediaListingEntry entry;
            // Blank or malformed lines are passed over; the file fails only if no usable set
            // remains at the end.
            if (!ParseSetLine(line, entry))
                continue;
            entry.selected = true;
            // The key has the form "M1;B2". ReadProducts compares it with the location of each
            // product to find the set the product belongs to.
            entry.setKey = entry.mediumId + ";" + entry.setId;
            entry.medium.Clear();
            entry.medium.owner = owner;
            // A BASE listing names every exchange set of the whole set; an update only its own.
            if (exchangeSetType == "BASE" || entry.setId == mediumId)
                exchangeSets.push_back(std::move(entry));
        }
        return exchangeSets.empty() ? kNoChartData : 0;
    } catch (...) {
        return s63::kException;
    }
}

int S63_MediaListing::Read(const std::string& root, bool quick, bool keepSelection)
{
    try {
        if (!owner)
            return s63::kUnspecified;
        // Both checks come before Clear, so a missing owner or folder leaves the listing read
        // earlier untouched.
        if (root.empty() || !s63paths::FolderExists(root))
            return s63::kInvalidArgument;
        std::string rememberedMedium;
        std::set<std::string> rememberedTitles;
        // The selection has to be saved here because Clear empties the exchange sets. Titles stand
        // for the sets, as the entries themselves are built anew.
        const bool remembering = keepSelection && !exchangeSets.empty();
        if (remembering) {
            rememberedMedium = mediumId;
            for (const S63_MediaListingEntry& e : exchangeSets)
                if (e.selected)
                    rememberedTitles.insert(e.title);
        }
        std::string cleaned = root;
        // Trailing separators are cut, but a lone "/" is kept, since stripping it would leave an
        // empty path.
        while (cleaned.size() > 1 && (cleaned.back() == '/' || cleaned.back() == '\\'))
            cleaned.pop_back();
        Clear();
        folder = cleaned;
        mediaFilePath = s63paths::Under(folder, "MEDIA.TXT");
        if (!mediaFilePath.empty() && s63paths::FileExists(mediaFilePath))
            if (const int rc = ParseMediaFile(mediaFilePath); rc < 0)
                return rc;
        // A missing MEDIA.TXT is not reported above; it ends up here, because the list is still
        // empty after Clear.
        if (exchangeSets.empty())
            return kNoChartData;
        const bool sameMedium = remembering && rememberedMedium == mediumId;
        int result = kNoChartData;
        bool usable = false;
        for (S63_MediaListingEntry& e : exchangeSets) {
            // A BASE listing also names sets on other media. With M1 in hand, the sets of M2 stay
            // in the list but are not read.
            if (!(e.mediumId == mediumId || (exchangeSetType != "BASE" && e.setId == mediumId)))
                continue;
            const bool chosenBefore = sameMedium && rememberedTitles.count(e.title) > 0;
            // When the same medium is read again with its selection kept, the catalogue is skipped
            // for exactly the sets that were not chosen, whatever `quick` says. In the other cases
            // `quick` alone decides.
            const bool skipCatalogue =
                keepSelection ? (!chosenBefore && sameMedium) || (!sameMedium && quick) : quick;
            const std::string setFolder = s63paths::Under(folder, e.setId);
            result = setFolder.empty() ? s63::kInvalidArgument
                                       : e.medium.Read(setFolder, false, false, skipCatalogue);
            if (result >= 0 && e.medium.serialRead && e.medium.authChecked) {
                usable = true;
                // The status list belongs to the whole medium, not to one set;
                // CheckRequiredBasesForMedia later takes the required bases from it.
                if (exchangeSetType == "UPDATE")
                    statusList.ReadStatusList(s63paths::Under(folder, "INFO/STATUS.LST"));
            } else {
                // A set that could not be read stays in the list, but with `authChecked` off
                // FirstSelected passes over it. One usable set is enough for the medium.
                e.medium.authChecked = false;
                e.selected = false;
            }
        }
        if (!usable)
            return result;
        // A quick read can skip the catalogues, so the cell counts come from the product list.
        // This must precede the selection below, which tests `listedCells`.
        if (quick)
            if (const int rc = ReadProducts(); rc < 0)
                return rc;
        // For a medium seen before, the remembered titles replace the selection altogether.
        // Otherwise sets without listed cells are deselected, which also covers sets of other
        // media that have no count.
        if (sameMedium) {
            for (S63_MediaListingEntry& e : exchangeSets)
                e.selected = rememberedTitles.count(e.title) > 0;
        } else {
            for (S63_MediaListingEntry& e : exchangeSets)
                if (e.medium.listedCells == 0)
                    e.selected = false;
        }
        // Set last, so a failure after Clear leaves it false.
        listingRead = true;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

int S63_MediaListing::ReadProducts()
{
    try {
        if (!owner)
            return s63::kUnspecified;
        // The counts start from zero for every set, so repeated calls do not add up and counts
        // taken earlier from a catalogue are replaced.
        for (S63_MediaListingEntry& e : exchangeSets)
            e.medium.listedCells = 0;
        S63_ProductListing products;
        const std::string path = s63paths::Under(folder, "INFO/PRODUCTS.TXT");
        if (const int rc =
                products.Read(path.empty() ? folder + "/INFO/PRODUCTS.TXT" : path, dataServerCode, false);
            rc < 0)
            return rc;
        for (const auto& [key, product] : products.products) {
            if (!product.IsValid() || product.location.empty())
                continue;
            for (S63_MediaListingEntry& e : exchangeSets)
                if (e.setKey == product.location) {
                    ++e.medium.listedCells;
                    break;
                }
        }
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

S63_BaseEntry S63_MediaListing::MakeBaseEntry() const
{
    S63_BaseEntry entry;
    entry.dataServerCode = dataServerCode;
    entry.week = week;
    entry.date = publicationDate;
    // Kind M stands for a medium of a BASE set and U for any other type, the comparison being
    // exact.
    entry.kind = exchangeSetType == "BASE" ? "M" : "U";
    entry.number = mediumNumber;
    entry.description.clear();
    return entry;
}

int S63_MediaListing::FirstSelected() const
{
    // `authChecked` is tested as well because Read restores the selection by title, even for a set
    // it has just found unusable. The result is an index into `exchangeSets`, or -1 when none
    // qualifies.
    for (std::size_t i = 0; i < exchangeSets.size(); ++i)
        if (exchangeSets[i].selected && exchangeSets[i].medium.authChecked)
            return static_cast<int>(i);
    return -1;
}

namespace {

// The date of an eight-character yyyymmdd text, 0 for any other; throws for an impossible date.
double ProductDate(const std::string& text)
{
    // 0 means that no date is given, and CountNewProducts leaves such a date out of its
    // comparison.
    if (text.size() != 8)
        return 0;
    const int year = Decimal(text.substr(0, 4), 0), month = Decimal(text.substr(4, 2), 0),
              day = Decimal(text.substr(6, 2), 0);
    double date = 0;
    if (!EncodeDayCountDate(year, month, day, date))
        throw std::invalid_argument("impossible date");
    return date;
}

} // namespace

bool CountNewProducts(const S63_MediaListing& listing, int& newCells, int& updatedCells, int& cancelledCells,
                      const std::map<std::string, S57_VerifyData>& contents)
{
    // The counters are cleared before any check, so they hold no old values when false is returned
    // early.
    newCells = updatedCells = cancelledCells = 0;
    if (!listing.owner)
        return false;
    try {
        S63_ProductListing products;
        const std::string path = s63paths::Under(listing.folder, "INFO/PRODUCTS.TXT");
        if (products.Read(path.empty() ? listing.folder + "/INFO/PRODUCTS.TXT" : path, listing.dataServerCode,
                          false) < 0)
            return false;
        for (const auto& [key, p] : products.products) {
            if (!p.IsValid())
                continue;
            const auto found = contents.find(p.cellName);
            // Cancellation is tested before the installed state, so a cancelled product counts as
            // cancelled whether or not its cell is installed, and never as new.
            if (p.IsCancelled()) {
                ++cancelledCells;
                continue;
            }
            if (found == contents.end()) {
                ++newCells;
                continue;
            }
            const S57_VerifyData& i = found->second;
            const double issued = ProductDate(p.issueDateText), updated = ProductDate(p.updateDateText);
            // Update numbers are compared only within the same edition, as a new edition starts
            // them again. Installed 2/9 against listed 3/0 counts through the edition, and 3/5
            // against 3/6 through the update. A later issue or update date is enough by itself.
            if ((issued != 0 && i.issueDate < issued) || (updated != 0 && i.updateDate < updated) ||
                i.edition < p.edition || (i.edition == p.edition && i.updateNumber < p.updateNumber))
                ++updatedCells;
        }
    } catch (...) {
        // False covers both a failure and a list with nothing new. After an exception the counters
        // keep what was counted up to then.
        return false;
    }
    return newCells > 0 || updatedCells > 0 || cancelledCells > 0;
}

bool S63Manager::CountNewProducts(int& newCells, int& updatedCells, int& cancelledCells,
                                  std::map<std::string, S57_VerifyData> installed)
{
    // The leading "::" is needed: inside the class the member of the same name hides the free
    // function.
    return ::CountNewProducts(mediaListing, newCells, updatedCells, cancelledCells, installed);
}

bool S63Manager::CheckRequiredBasesForMedia(const S63_MediaListing& listing,
                                            std::vector<std::string>& missing) const
{
    // Every entry of the status list is wanted, named by kind and number, so kind M with number 2
    // gives "M2". An empty status list therefore asks for nothing.
    std::set<std::string> wanted;
    for (const auto& [key, entry] : listing.statusList.entries)
        wanted.insert(entry.kind + std::to_string(entry.number));
    return bases.FindMissing(listing.statusList, missing, wanted);
}
