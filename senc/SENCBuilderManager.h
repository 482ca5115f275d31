// Our SDK component over the chart-service builder: builds a source into a SENC database, installs the
// ready one a source carries, recognises sources and names their databases, purges databases.
#pragma once

#include "senc/SENCBuilderEventsListener.h"
#include "senc/SdkComponentCreation.h"

#include <array>
#include <string>
#include <vector>

namespace dravn {

class ISENCBuilderManager : public sdk::ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "ISENCBuilderManager";

    virtual std::wstring GetCertificateFolder() = 0;
    // Builds each source in turn into the database `name`; `targetPath` is set (with a trailing
    // separator) only when the whole job returned 0.
    virtual SDKResult ImportSources(bool stick, const std::vector<std::string>& sources, const std::string& name,
                                    const SENCBuilderEventsListenerSP& listener, std::wstring& targetPath) = 0;
    virtual SDKResult InstallSencDatabase(const std::string& source, const std::string& name,
                                          const SENCBuilderEventsListenerSP& listener) = 0;
    // `folder` ends with a separator. Empty outputs for what the stick does not hold.
    virtual SDKResult DetectStickSource(const std::string& folder, std::string& stickDatabase,
                                        std::string& encRootPath, std::string& sencDatabase,
                                        std::string& sencPath) = 0;
    virtual SDKResult GetSourceDatabaseName(const std::string& folder, std::string& name) = 0;
    virtual std::string DatabaseNameForDataServer(const char code[2], bool stick) = 0;
    virtual SDKResult PurgeDatabase(const std::string& name) = 0;
    virtual bool IsBuilderAvailable() = 0;

protected:
    ~ISENCBuilderManager() = default;
};

using ISENCBuilderManagerSP = sdk::SDKRefPtr<ISENCBuilderManager>;

class SENCBuilderManager : public util::SDKComponentImpl<ISENCBuilderManager> {
public:
    explicit SENCBuilderManager(const std::wstring& certificateFolder);
    ~SENCBuilderManager() override = default;

    std::wstring GetCertificateFolder() override;
    SDKResult ImportSources(bool stick, const std::vector<std::string>& sources, const std::string& name,
                            const SENCBuilderEventsListenerSP& listener, std::wstring& targetPath) override;
    SDKResult InstallSencDatabase(const std::string& source, const std::string& name,
                                  const SENCBuilderEventsListenerSP& listener) override;
    SDKResult DetectStickSource(const std::string& folder, std::string& stickDatabase, std::string& encRootPath,
                                std::string& sencDatabase, std::string& sencPath) override;
    SDKResult GetSourceDatabaseName(const std::string& folder, std::string& name) override;
    std::string DatabaseNameForDataServer(const char code[2], bool stick) override;
    SDKResult PurgeDatabase(const std::string& name) override;
    bool IsBuilderAvailable() override { return !m_Builder.IsNull(); }

    virtual bool PathExists(const std::wstring& path);
    virtual std::wstring GetEncStorageRoot();
    virtual std::wstring GetGeodatabasePath(const std::wstring& name);
    virtual std::wstring ReadConfigString(const std::string& key);

private:
    using SourceTest = SDKResult (sdk::gdb::senc::ISENCBuilder::*)(const SDKAny*, bool*, std::int64_t*);
    // Runs the builder's source test: kTrue recognised, kFalse not, else the failure (no builder, no folder,
    // the test's own).
    SDKResult Recognise(const std::string& folder, SourceTest test, std::int64_t& flags);
    std::array<char, 2> DataServerCode(const std::string& folder);

    // Connects the listener to the builder's callbacks for one job; the destructor lets it go.
    class Connection;

    std::wstring m_CertificateFolder;
    sdk::gdb::senc::ISENCBuilderSP m_Builder;
};

} // namespace dravn
