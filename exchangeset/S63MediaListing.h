// A multi-media S-63 set: MEDIA.TXT at the root of each medium lists every exchange set of the whole set
// and the medium that holds it; the exchange sets of the medium in hand lie in sub-folders of its root.
#pragma once

#include "exchangeset/S63Records.h"

#include <map>
#include <string>
#include <vector>

struct S63_MediaListingEntry {
    bool selected = true;
    std::string mediumId;
    std::string setId;
    double setDate = 1.0;
    std::string title;
    std::string subtitle;
    // "M1;B1": how products name their exchange set.
    std::string setKey;
    S63_CD medium;
};

class S63_MediaListing {
public:
    std::string dataServerCode;
    std::string week;
    double publicationDate = 1.0;
    std::string exchangeSetType;
    int mediumNumber = 0;
    int mediaCount = 0;
    std::string mediumId;
    std::string mediaName;
    std::string serviceName;
    S63Manager* owner = nullptr;
    std::string folder;
    std::string mediaFilePath;
    bool listingRead = false;
    std::vector<S63_MediaListingEntry> exchangeSets;
    S63_BaseListing statusList;

    void Clear();
    // Reads the set whose root is `root`: the exchange sets of this medium (in `quick` mode without their
    // catalogues, counting instead the products placed on each); `keepSelection` keeps the operator's ticks
    // when the same medium is read again. 0 (with `listingRead`), or a negative result code.
    int Read(const std::string& root, bool quick, bool keepSelection);
    int ReadProducts();
    int ParseMediaFile(const std::string& path);
    // The installed-media register's entry of this medium: kind "M" for a BASE set, else "U".
    S63_BaseEntry MakeBaseEntry() const;
    // Index of the first selected entry; -1 when none is.
    int FirstSelected() const;
};

// Products of the listing's INFO/PRODUCTS.TXT compared with the installed cells: new, updated and cancelled
// ones counted. False when nothing was counted or the comparison failed.
bool CountNewProducts(const S63_MediaListing& listing, int& newCells, int& updatedCells, int& cancelledCells,
                      const std::map<std::string, S57_VerifyData>& contents);
