// Run-time binding to the packet-capture library.
#include "platform/pcap/PcapLibrary.h"

#include <dlfcn.h>

namespace {

// F is deduced from the member passed in, so each address takes the type declared in the library's
// header. False when the symbol is not found.
template <typename F> bool Resolve(void* handle, const char* name, F& out)
{
    out = reinterpret_cast<F>(dlsym(handle, name));
    return out != nullptr;
}

} // namespace

PcapLibrary::~PcapLibrary()
{
    Unload();
}

const std::vector<std::string>& PcapLibrary::DefaultNames()
{
    static const std::vector<std::string> names = {"libpcap.so.0.8", "libpcap.so"};
    return names;
}

bool PcapLibrary::Load(const std::vector<std::string>& names)
{
    // Closes a library from an earlier call first; if this load then fails, the earlier one is
    // gone too.
    Unload();
    for (const std::string& name : names) {
        // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
        handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_)
            break;
    }
    if (!handle_)
        return false;
    // Filled locally, so an incomplete table never reaches api_. After a missing symbol the handle
    // stays open until the next Load, Unload or destruction.
    PcapEntryPoints api;
    bool all = true;
    all &= Resolve(handle_, "pcap_findalldevs", api.findalldevs);
    all &= Resolve(handle_, "pcap_freealldevs", api.freealldevs);
    all &= Resolve(handle_, "pcap_open_live", api.open_live);
    all &= Resolve(handle_, "pcap_open_offline", api.open_offline);
    all &= Resolve(handle_, "pcap_datalink", api.datalink);
    all &= Resolve(handle_, "pcap_compile", api.compile);
    all &= Resolve(handle_, "pcap_freecode", api.freecode);
    all &= Resolve(handle_, "pcap_setfilter", api.setfilter);
    all &= Resolve(handle_, "pcap_dump_open", api.dump_open);
    all &= Resolve(handle_, "pcap_next_ex", api.next_ex);
    all &= Resolve(handle_, "pcap_geterr", api.geterr);
    all &= Resolve(handle_, "pcap_dump", api.dump);
    all &= Resolve(handle_, "pcap_dump_close", api.dump_close);
    all &= Resolve(handle_, "pcap_close", api.close);
    all &= Resolve(handle_, "pcap_setnonblock", api.setnonblock);
    all &= Resolve(handle_, "pcap_get_selectable_fd", api.get_selectable_fd);
    if (all) {
        api_ = api;
        loaded_ = true;
    }
    return loaded_;
}

bool PcapLibrary::Unload()
{
    // The table is emptied before dlclose, since its addresses may become invalid then. Copies
    // taken from Api() must not be used after this.
    loaded_ = false;
    api_ = PcapEntryPoints();
    if (!handle_)
        return true;
    const bool closed = dlclose(handle_) == 0;
    handle_ = nullptr;
    return closed;
}
