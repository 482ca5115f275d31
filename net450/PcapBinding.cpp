// The process's one binding to the packet-capture library and the adapter look-ups made through it.
#include "net450/PcapBinding.h"

#include <atomic>
#include <cstdio>
#include <functional>

#include <netinet/in.h>
#include <sys/socket.h>

namespace {

PcapLibrary& Library()
{
    static PcapLibrary library;
    return library;
}

// Read by the capture thread while the window thread owns loading and unloading.
std::atomic<bool> loaded{false};

std::string DottedAddress(const sockaddr* address)
{
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    const auto* b = reinterpret_cast<const unsigned char*>(&in->sin_addr.s_addr);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return text;
}

// Calls `visit` (adapter name, dotted address) for every IPv4 address of every adapter, in the library's
// order, until it returns false. False when the list cannot be read.
bool ForEachAdapterAddress(const std::function<bool(const char*, const std::string&)>& visit)
{
    if (!WinPcapLoaded())
        return false;
    const PcapEntryPoints& api = WinPcap();
    pcap_if_t* devices = nullptr;
    char error[PCAP_ERRBUF_SIZE] = {};
    if (api.findalldevs(&devices, error) != 0)
        return false;
    bool going = true;
    for (pcap_if_t* d = devices; d && going; d = d->next)
        for (pcap_addr_t* a = d->addresses; a && going; a = a->next)
            if (a->addr && a->addr->sa_family == AF_INET)
                going = visit(d->name, DottedAddress(a->addr));
    api.freealldevs(devices);
    return true;
}

} // namespace

bool LoadWinPcap()
{
    return LoadWinPcapFrom(PcapLibrary::DefaultNames());
}

bool LoadWinPcapFrom(const std::vector<std::string>& names)
{
    try {
        loaded = false;
        loaded = Library().Load(names);
    } catch (...) {
        loaded = false;
    }
    return loaded;
}

bool WinPcapLoaded()
{
    return loaded;
}

bool UnloadWinPcap()
{
    loaded = false;
    try {
        return Library().Unload();
    } catch (...) {
        return false;
    }
}

const PcapEntryPoints& WinPcap()
{
    return Library().Api();
}

std::string FirstAdapterAddress()
{
    std::string first = "0.0.0.0";
    ForEachAdapterAddress([&](const char*, const std::string& address) {
        first = address;
        return false;
    });
    return first;
}

std::string AdapterNameForAddress(const std::string& address)
{
    std::string name;
    if (address.empty())
        return name;
    ForEachAdapterAddress([&](const char* adapter, const std::string& dotted) {
        if (dotted == address)
            name = adapter ? adapter : "";
        return true;
    });
    return name;
}

void ListAdapterAddresses(std::vector<std::string>& list)
{
    list.clear();
    ForEachAdapterAddress([&](const char*, const std::string& address) {
        list.push_back(address);
        return true;
    });
}
