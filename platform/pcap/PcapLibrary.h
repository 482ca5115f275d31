// Run-time binding to the packet-capture library: opened by name, every entry point looked up, so that a
// machine without it keeps running with capture switched off.
#pragma once

#include <pcap/pcap.h>

#include <string>
#include <vector>

// The entry points the capture side calls. The declarations come from the library's header; no symbol of
// the library is linked.
struct PcapEntryPoints {
    decltype(&::pcap_findalldevs) findalldevs = nullptr;
    decltype(&::pcap_freealldevs) freealldevs = nullptr;
    decltype(&::pcap_open_live) open_live = nullptr;
    decltype(&::pcap_open_offline) open_offline = nullptr;
    decltype(&::pcap_datalink) datalink = nullptr;
    decltype(&::pcap_compile) compile = nullptr;
    decltype(&::pcap_freecode) freecode = nullptr;
    decltype(&::pcap_setfilter) setfilter = nullptr;
    decltype(&::pcap_dump_open) dump_open = nullptr;
    decltype(&::pcap_next_ex) next_ex = nullptr;
    decltype(&::pcap_geterr) geterr = nullptr;
    decltype(&::pcap_dump) dump = nullptr;
    decltype(&::pcap_dump_close) dump_close = nullptr;
    decltype(&::pcap_close) close = nullptr;
    decltype(&::pcap_setnonblock) setnonblock = nullptr;
    decltype(&::pcap_get_selectable_fd) get_selectable_fd = nullptr;
};

class PcapLibrary {
public:
    PcapLibrary() = default;
    ~PcapLibrary();
    PcapLibrary(const PcapLibrary&) = delete;
    PcapLibrary& operator=(const PcapLibrary&) = delete;

    // Debian's names of the library, tried in order.
    static const std::vector<std::string>& DefaultNames();

    // Opens the first of `names` that the loader finds and looks up every entry point. True only when the
    // library and all its entry points are there; a library missing any one counts as absent.
    bool Load(const std::vector<std::string>& names = DefaultNames());
    // Forgets the entry points and closes the library; false only when closing fails.
    bool Unload();
    bool Loaded() const { return loaded_; }
    // The entry points; all null unless Loaded().
    const PcapEntryPoints& Api() const { return api_; }

private:
    void* handle_ = nullptr;
    bool loaded_ = false;
    PcapEntryPoints api_;
};
