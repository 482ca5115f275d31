/*
 * Reads one attribute of a feature as text through the SDK's attribute collection, answering an
 * empty string wherever a step yields nothing.
 */
#include "aio/render/OstrelAIOTypes.h"

#include "engine/sdk/SdkHolders.h"

namespace ostrel {

QString FeatureText(sdk::gdb::IFeature* feature, std::int32_t attribute)
{
    if (!feature)
        return {};
    sdk::SDKRefPtr<sdk::gdb::IAttributeCollection> attributes;
    sdk::SDKRefPtr<sdk::gdb::IAttribute> value;
    sdk::SDKAnyHandler any;
    // The chain stops at its first true condition, so the type is read only after GetValue has
    // succeeded.
    if (feature->GetAttributes(attributes.Address()) != sdkr::kOk || !attributes.Get() ||
        attributes->GetAttributeByCode(attribute, value.Address()) != sdkr::kOk || !value.Get() ||
        value->GetValue(any.Get()) != sdkr::kOk || any.GetConst()->type != kSDKAnyString)
        return {};
    return QString::fromStdWString(sdk::GetAnyValue<std::wstring>(*any.GetConst()));
}

} // namespace ostrel
