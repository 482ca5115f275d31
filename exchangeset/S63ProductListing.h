// INFO/PRODUCTS.TXT of an S-63 medium: every cell of the service with its edition, latest update and the
// exchange set of a multi-media set that holds it, and the cells that replace a cancelled one.
#pragma once

#include <map>
#include <string>
#include <vector>

struct S63_ProductEntry {
    std::string dataServerCode;
    std::string cellName;
    int edition = 0;
    int updateNumber = 0;
    std::string issueDateText;
    std::string updateDateText;
    // "M1;B1": medium and exchange set.
    std::string location;
    std::vector<std::string> replacements;

    std::string Key() const { return dataServerCode + cellName; }
    bool IsValid() const;
    bool IsCancelled() const { return edition == 0 && !replacements.empty(); }
    // One cell line: 0, -59 or -3. With `rewriteSecondMedium` every "M2;" of the location becomes "M1;".
    int FromLine(const std::string& line, const std::string& code, bool rewriteSecondMedium);
};

class S63_ProductListing {
public:
    std::map<std::string, S63_ProductEntry> products;
    bool fullContent = false;
    double listingDate = 1.0;

    // 0; -2 empty path; -59 missing or bad header, or the code of the last bad cell line (the good lines
    // are kept); -3 an impossible date or time.
    int Read(const std::string& path, const std::string& code, bool rewriteSecondMedium);
    // A copy of the product under `key`, or an empty product.
    S63_ProductEntry Get(const std::string& key) const;
};
