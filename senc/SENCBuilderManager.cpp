/*
 * Turns chart sources into SENC databases through the SDK's builder component, which the
 * constructor creates and the manager then holds. On the way in, Recognise asks the builder about
 * a folder, a two-character data server code is read for it, and the code becomes a database name.
 * Such a name, joined to the geodatabase root, is the target of a build or an install, and for
 * that time a Connection passes the builder's callbacks to the listener. The two root folders come
 * from the SDK configuration through caches that all managers in the process share.
 */
#include "senc/SENCBuilderManager.h"

#include "senc/OstrelGeodatabase.h"
#include "senc/SdkConfig.h"

#include "engine/sdk/ComponentNames.h"
#include "engine/sdk/SdkConfiguration.h"
#include "engine/sdk/SdkGlue.h"
#include "engine/sdk/SdkHolders.h"

#include <array>
#include <mutex>

#include <unistd.h>

namespace dravn {

using sdk::gdb::senc::ISENCBuilder;

namespace {

// A configuration text read at its first use and kept; read again only when the configuration store
// itself is another (the program folder moved, as between test runs).
struct CachedRoot {
    // Held through the whole of Get, the read included, so two threads cannot both fill the cache
    // or copy the text while it changes.
    std::mutex lock;
    QString store;
    // Tells a cache not yet filled from one that read an empty text; an empty answer is kept like
    // any other.
    bool read = false;
    std::wstring text;

    std::wstring Get(SENCBuilderManager& manager, const char* key)
    {
        const std::lock_guard<std::mutex> guard(lock);
        const QString current = chartsdk::ConfigurationFile();
        if (!read || store != current) {
            text = manager.ReadConfigString(key);
            store = current;
            read = true;
        }
        return text;
    }
};

// The static is built at the first call and shared, so the manager that asks first supplies the
// text the others get.
CachedRoot& EncStorageRoot()
{
    static CachedRoot root;
    return root;
}

CachedRoot& GeodatabaseRoot()
{
    static CachedRoot root;
    return root;
}

} // namespace

class SENCBuilderManager::Connection {
public:
    // Connecting is best effort: a null builder or listener, or a step that fails, leaves cookie_
    // at -1, and the job runs without callbacks and without an error.
    Connection(sdk::gdb::senc::ISENCBuilder* builder, SENCBuilderEventsListener* listener)
    {
        if (!builder || !listener)
            return;
        sdk::SDKRefPtr<sdk::IConnectionPointContainer> container;
        if (sdk::QueryInto(builder, container) != sdkr::kOk || container.IsNull())
            return;
        if (container->FindConnectionPoint(SDKInterfaceID::Of(sdk::gdb::senc::ISENCBuilderCallback::kInterfaceName),
                                           point_.Address()) != sdkr::kOk)
            return;
        sdk::ISDKComponentSP sink;
        if (sdk::QueryInto(listener, sink) != sdkr::kOk || sink.IsNull())
            return;
        std::int32_t cookie = -1;
        if (point_->Advise(sink.Get(), &cookie) == sdkr::kOk)
            cookie_ = cookie;
    }
    ~Connection()
    {
        if (cookie_ != -1 && !point_.IsNull())
            point_->Unadvise(cookie_);
    }
    // A copy would hold the same cookie and call Unadvise on it a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

private:
    sdk::SDKRefPtr<sdk::IConnectionPoint> point_;
    // -1 means not connected; the destructor calls Unadvise only for another value.
    std::int32_t cookie_ = -1;
};

SENCBuilderManager::SENCBuilderManager(const std::wstring& certificateFolder) : m_CertificateFolder(certificateFolder)
{
    // Without the component every operation that needs it answers "not initialized".
    CreateSENCBuilder(SDKInterfaceID::Of(sdk::kSENCBuilderCID), &m_Builder);
}

// Looked up at each call, so a folder that appears or goes after construction is noticed. A
// missing one becomes an empty text, which ImportSources passes on to the builder.
std::wstring SENCBuilderManager::GetCertificateFolder()
{
    return PathExists(m_CertificateFolder) ? m_CertificateFolder : std::wstring();
}

// Tests existence only, so a plain file passes as well as a folder.
bool SENCBuilderManager::PathExists(const std::wstring& path)
{
    return !path.empty() && access(sdk::NarrowString(path).c_str(), F_OK) == 0;
}

std::wstring SENCBuilderManager::ReadConfigString(const std::string& key)
{
    return ReadSdkConfigWide(key);
}

std::wstring SENCBuilderManager::GetEncStorageRoot()
{
    return EncStorageRoot().Get(*this, sdk::kConfigEncStorageRoot);
}

// With the root "/data/gdb" and the name "S57" this gives "/data/gdb/S57". There is no trailing
// separator; ImportSources adds one to the path it hands back.
std::wstring SENCBuilderManager::GetGeodatabasePath(const std::wstring& name)
{
    return GeodatabaseRoot().Get(*this, sdk::kConfigGeodatabaseRoot) + L"/" + name;
}

// All sources go into the one target. The first failure ends the loop and is returned, and what
// earlier sources wrote is not undone here. An empty list builds nothing and still returns kOk
// with targetPath set.
SDKResult SENCBuilderManager::ImportSources(bool stick, const std::vector<std::string>& sources,
                                            const std::string& name, const SENCBuilderEventsListenerSP& listener,
                                            std::wstring& targetPath)
{
    // Cleared before the first return, so a path from an earlier call does not survive a failure.
    targetPath.clear();
    if (m_Builder.IsNull())
        return sdkr::kNotInitialized;
    const std::wstring storage = GetEncStorageRoot();
    const std::wstring certificates = GetCertificateFolder();
    const std::wstring target = GetGeodatabasePath(sdk::SDKStringHandler::FromText(name).Wide());
    SDKResult result = sdkr::kOk;
    {
        // The inner scope disconnects the listener before the result is turned into a path.
        const Connection connection(m_Builder.Get(), listener.Get());
        const auto count = static_cast<std::int32_t>(sources.size());
        for (std::int32_t i = 0; i < count; ++i) {
            // Counts from 1 and reports before the build starts: three sources give 1 of 3, 2 of
            // 3, 3 of 3.
            if (!listener.IsNull())
                listener->SetSourceProgress(i + 1, count);
            auto source = sdk::SDKStringHandler::FromText(sources[static_cast<std::size_t>(i)]);
            auto targetText = sdk::SDKStringHandler::FromWide(target);
            if (stick) {
                result = m_Builder->BuildStickEnc(source.GetPtr(), targetText.GetPtr());
            } else {
                auto nameText = sdk::SDKStringHandler::FromText(name);
                auto storageText = sdk::SDKStringHandler::FromWide(storage);
                auto certificateText = sdk::SDKStringHandler::FromWide(certificates);
                result = m_Builder->BuildExchangeSetEnc(nameText.GetPtr(), source.GetPtr(), targetText.GetPtr(),
                                                        storageText.GetPtr(), certificateText.GetPtr());
            }
            if (SDKFailed(result))
                break;
        }
    }
    if (SDKOk(result))
        targetPath = target + L"/";
    return result;
}

SDKResult SENCBuilderManager::InstallSencDatabase(const std::string& source, const std::string& name,
                                                  const SENCBuilderEventsListenerSP& listener)
{
    if (m_Builder.IsNull())
        return sdkr::kNotInitialized;
    const std::wstring target = GetGeodatabasePath(sdk::SDKStringHandler::FromText(name).Wide());
    // Stays connected until Install has returned, because locals are destroyed after the return
    // value is computed.
    const Connection connection(m_Builder.Get(), listener.Get());
    if (!listener.IsNull())
        listener->SetSourceProgress(1, 1);
    auto sourceText = sdk::SDKStringHandler::FromText(source);
    auto targetText = sdk::SDKStringHandler::FromWide(target);
    return m_Builder->Install(sourceText.GetPtr(), targetText.GetPtr());
}

// `test` is a pointer to a builder method, so IsStick and IsExchangeSet share the same checks. The
// verdict comes from the bool the test fills; its result code only tells whether it could run.
SDKResult SENCBuilderManager::Recognise(const std::string& folder, SourceTest test, std::int64_t& flags)
{
    if (m_Builder.IsNull())
        return sdkr::kNotInitialized;
    if (folder.empty())
        return sdkr::kWrongArgument;
    sdk::SDKAnyHandler folderValue(folder);
    bool recognised = false;
    const SDKResult result = (m_Builder.Get()->*test)(folderValue.GetConst(), &recognised, &flags);
    if (SDKFailed(result))
        return result;
    return recognised ? sdkr::kTrue : sdkr::kFalse;
}

// Uses m_Builder without a check: both callers get here only after Recognise answered kTrue, which
// needs a builder.
std::array<char, 2> SENCBuilderManager::DataServerCode(const std::string& folder)
{
    // Two NULs unless the builder knows the folder's data server.
    std::array<char, 2> code{'\0', '\0'};
    sdk::SDKAnyHandler folderValue(folder);
    m_Builder->GetDataServerCode(folderValue.GetConst(), code.data());
    return code;
}

SDKResult SENCBuilderManager::DetectStickSource(const std::string& folder, std::string& stickDatabase,
                                                std::string& encRootPath, std::string& sencDatabase,
                                                std::string& sencPath)
{
    stickDatabase.clear();
    encRootPath.clear();
    sencDatabase.clear();
    sencPath.clear();
    std::int64_t flags = 0;
    // A folder that is not a stick is no error: kFalse becomes kOk, and the caller sees it by the
    // outputs, still empty.
    if (const SDKResult result = Recognise(folder, &ISENCBuilder::IsStick, flags); result != sdkr::kTrue)
        return result == sdkr::kFalse ? sdkr::kOk : result;
    // The two flags are tested separately, so a stick may fill either pair of outputs, or both.
    // For "/media/usb/" the paths are "/media/usb/ENC_ROOT" and "/media/usb/INFO/SENC".
    if (flags & sdk::gdb::senc::kStickHasEncRoot) {
        encRootPath = folder + "ENC_ROOT";
        stickDatabase = DatabaseNameForDataServer(DataServerCode(encRootPath).data(), true);
    }
    if (flags & sdk::gdb::senc::kStickHasSencDatabase) {
        sencPath = folder + "INFO/SENC";
        sencDatabase = OstrelGeodatabase::GetWorkspaceName(sdk::SDKStringHandler::FromText(sencPath).Wide());
    }
    return sdkr::kOk;
}

SDKResult SENCBuilderManager::GetSourceDatabaseName(const std::string& folder, std::string& name)
{
    name.clear();
    std::int64_t flags = 0;
    if (const SDKResult result = Recognise(folder, &ISENCBuilder::IsExchangeSet, flags); result != sdkr::kTrue)
        return result == sdkr::kFalse ? sdkr::kOk : result;
    // The temporary array lives until the end of the full expression, so data() stays valid during
    // the call.
    name = DatabaseNameForDataServer(DataServerCode(folder).data(), false);
    return sdkr::kOk;
}

std::string SENCBuilderManager::DatabaseNameForDataServer(const char code[2], bool stick)
{
    // Compares exactly two characters, since the code carries no terminating NUL.
    const auto is = [&](const char* known) { return code[0] == known[0] && code[1] == known[1]; };
    if (is("6N"))
        return stick ? "KELVASK_OSTREL" : "S63-OSTREL";
    if (is("PM"))
        return stick ? "KELVASK_PRIMAR" : "S63-PRIMAR";
    if (is("GB"))
        return stick ? "KELVASK_AVCS" : "S63-AVCS";
    if (is("??"))
        return "S57";
    // Other codes serve as the name themselves, up to the first NUL: "AB" gives "AB" for a stick
    // and "S63-AB" otherwise.
    std::string own;
    for (int i = 0; i < 2 && code[i] != '\0'; ++i)
        own.push_back(code[i]);
    return stick ? own : "S63-" + own;
}

SDKResult SENCBuilderManager::PurgeDatabase(const std::string& name)
{
    if (m_Builder.IsNull())
        return sdkr::kNotInitialized;
    if (name.empty())
        return sdkr::kWrongArgument;
    auto nameText = sdk::SDKStringHandler::FromText(name);
    auto storageText = sdk::SDKStringHandler::FromWide(GetEncStorageRoot());
    return m_Builder->Purge(nameText.GetPtr(), storageText.GetPtr());
}

} // namespace dravn
