// Construction and initialisation of the exchange-set manager.
#include "exchangeset/S63Manager.h"

#include "exchangeset/MediaKinds.h"
#include "exchangeset/S63Results.h"


// Sets up and tears down the exchange-set manager and counts its installed bases. Init links the
// medium and the media listing back to the manager, then loads the stored lists, stopping at the
// first negative code. Simple verification is dealt with only after both lists have loaded.
S63Manager* g_s63Manager = nullptr;

S63Manager::S63Manager()
{
    medium.Clear();
}

S63Manager::~S63Manager()
{
    RemoveWorkFolder();
    if (IsSimpleVerifierActive(this) && StandardVerifierSaved(this))
        SetSimpleVerification(this, false);
}

int S63Manager::Init()
{
    try {
        // S63_MediaListing::Read and CountNewProducts give up without an owner, so these links
        // must be set before any medium is read.
        medium.owner = this;
        mediaListing.owner = this;
        QFont first("Arial Narrow");
        first.setPointSize(12);
        first.setWeight(QFont::Normal);
        QFont second("Haettenschweiler");
        second.setPointSize(16);
        second.setWeight(QFont::Normal);
        QFont third("Haettenschweiler");
        third.setPointSize(18);
        third.setWeight(QFont::Bold);
        treeFonts = {first, second, third};
        if (const int rc = LoadBases(); rc < 0)
            return rc;
        if (const int rc = LoadOutdatedList(); rc < 0)
            return rc;
        // An already active simple verifier is left as it is, not switched on a second time.
        if (IsSimpleVerifierActive(this))
            return 0;
        if (SimpleVerificationRequested(this))
            SetSimpleVerification(this, true);
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

int S63Manager::CountInstalledBases(const std::string& dataServerCode) const
{
    int count = 0;
    for (const auto& [key, entry] : bases.entries)
        if (entry.dataServerCode == dataServerCode)
            ++count;
    return count;
}
