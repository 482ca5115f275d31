/*
 * Creates two SDK components by class name through CreateComponentAs, and converts between narrow
 * and wide text unit by unit, without any character encoding.
 */
#include "engine/sdk/SdkGlue.h"

#include "engine/sdk/ComponentNames.h"
#include "engine/sdk/ISENCBuilder.h"

namespace sdk {

SDKResult CreateWorkspaceFactory(SDKRefPtr<gdb::IWorkspaceFactory>* out)
{
    return CreateComponentAs(kSencGdbWorkspaceFactoryCID, out);
}

SDKResult CreateSENCBuilder(SDKRefPtr<gdb::senc::ISENCBuilder>* out)
{
    return CreateComponentAs(kSENCBuilderCID, out);
}

std::string NarrowString(const std::wstring& text)
{
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned>(text[i]) & 0xFF);
    return out;
}

std::wstring WidenString(const std::string& text)
{
    std::wstring out(text.size(), L'\0');
    // The 16-bit step keeps a 32-bit wchar_t from filling with sign bits: 0xE9 becomes 0xFFE9, and
    // NarrowString takes 0xE9 back.
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<wchar_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(text[i]))));
    return out;
}

} // namespace sdk
