// The process's one binding to the packet-capture library and the adapter look-ups made through it.
#pragma once

#include "platform/pcap/PcapLibrary.h"

#include <string>
#include <vector>

// Loads the library by its usual names; true when it and all its entry points are there. Any failure while
// loading gives false.
bool LoadWinPcap();
// The same from the given library names (a machine's own copy, or one lacking entry points).
bool LoadWinPcapFrom(const std::vector<std::string>& names);
bool WinPcapLoaded();
// Forgets the entry points and frees the library; false only when freeing fails.
bool UnloadWinPcap();
// The bound entry points; only meaningful while WinPcapLoaded().
const PcapEntryPoints& WinPcap();

// Dotted IPv4 address of the first adapter that carries one; "0.0.0.0" when none or when the list cannot
// be read.
std::string FirstAdapterAddress();
// The library's name of the adapter carrying `address` (compared as dotted text; a later adapter with the
// same address wins); empty when none, when the address is empty or when the list cannot be read.
std::string AdapterNameForAddress(const std::string& address);
// Empties `list` and fills it with every IPv4 address of every adapter, in the library's order.
void ListAdapterAddresses(std::vector<std::string>& list);
