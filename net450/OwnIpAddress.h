// The station's own IP address text, found at start.
#pragma once

#include <string>
#include <vector>

// The station's own address text ("" until found); the FTP server listens on it.
extern std::string OwnIpText;

// The address taken from the host's list: the first that contains "172.31.3", else the last; `current`
// when the list is empty.
std::string ChooseOwnIp(const std::vector<std::string>& addresses, const std::string& current);

// Sets OwnIpText from the host's IPv4 addresses; leaves it as it was when there are none.
void FindOwnIpAddress();
