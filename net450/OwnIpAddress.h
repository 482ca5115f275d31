// The station's own IP address text, found at start.
#pragma once

#include <string>
#include <vector>

// The address taken from the host's list: the first that contains "172.31.3", else the last; `current`
// when the list is empty.
std::string ChooseOwnIp(const std::vector<std::string>& addresses, const std::string& current);

// The address chosen from the host's IPv4 addresses; `current` when there are none.
std::string FindOwnIpAddress(const std::string& current);
