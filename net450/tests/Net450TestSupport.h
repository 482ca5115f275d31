// Building blocks of the network input tests: checksummed sentences and tag blocks, datagrams, and the
// UDP datagrams of classic pcap capture files, and frames to groups written into such files.
#pragma once

#include "net450/T450Receiver.h"

#include <QFile>
#include <QString>

#include <arpa/inet.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace net450test {

inline std::string Hex2(unsigned value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

inline unsigned Xor(const std::string& text)
{
    unsigned sum = 0;
    for (char c : text)
        sum ^= static_cast<unsigned char>(c);
    return sum;
}

// "$<body>*hh" (start character and checksum added).
inline std::string Nmea(const std::string& body, char start = '$')
{
    return start + body + "*" + Hex2(Xor(body));
}

// "\<params>*hh\".
inline std::string Tag(const std::string& params)
{
    return "\\" + params + "*" + Hex2(Xor(params)) + "\\";
}

// "UdPbC" NUL and the lines, each ended by CR LF.
inline std::string Datagram(std::initializer_list<std::string> lines)
{
    std::string d("UdPbC", 6);
    for (const std::string& l : lines)
        d += l + "\r\n";
    return d;
}

inline void Feed(T450Receiver& r, int port, std::string datagram, bool checksumBad = false, int dropped = 0)
{
    const int length = static_cast<int>(datagram.size());
    r.ProcessDatagram(port, datagram.data(), length, dropped, checksumBad);
}

// Everything waiting in a queue, read in 1023-byte portions as the sensor input does.
inline std::string Drain(T450Receiver& r, int queue)
{
    std::string all;
    char buffer[1023];
    for (;;) {
        int length = sizeof buffer;
        if (!r.ReadQueue(queue, buffer, length))
            return all;
        all.append(buffer, static_cast<std::size_t>(length));
    }
}

struct UdpDatagram {
    int dstPort = 0;
    std::string payload;
    bool checksumBad = false; // UDP checksum missing or not matching
};

inline std::uint32_t Read32(const unsigned char* p, bool swap)
{
    return swap ? (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3])
                : (std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]);
}

inline unsigned Be16(const unsigned char* p)
{
    return unsigned(p[0]) << 8 | p[1];
}

// The UDP checksum over the pseudo header and the datagram (its checksum field taken as 0).
inline unsigned UdpChecksum(const unsigned char* ip, const unsigned char* udp, unsigned udpLength)
{
    std::uint32_t sum = 0;
    for (int i = 12; i < 20; i += 2)
        sum += Be16(ip + i);
    sum += 17 + udpLength;
    for (unsigned i = 0; i + 1 < udpLength; i += 2)
        sum += i == 6 ? 0 : Be16(udp + i);
    if (udpLength % 2 != 0)
        sum += unsigned(udp[udpLength - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    const unsigned r = ~sum & 0xFFFF;
    return r == 0 ? 0xFFFF : r;
}

// The IPv4 UDP datagrams of an Ethernet pcap file (classic format, either byte order); empty when the
// file cannot be read.
inline std::vector<UdpDatagram> ReadPcapUdp(const std::string& path)
{
    std::vector<UdpDatagram> out;
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* b = reinterpret_cast<const unsigned char*>(file.data());
    if (file.size() < 24)
        return out;
    const std::uint32_t magic = Read32(b, false);
    const bool swap = magic == 0xD4C3B2A1u || magic == 0x4D3CB2A1u;
    if (!swap && magic != 0xA1B2C3D4u && magic != 0xA1B23C4Du)
        return out;
    if (Read32(b + 20, swap) != 1) // Ethernet only
        return out;
    std::size_t at = 24;
    while (at + 16 <= file.size()) {
        const std::uint32_t captured = Read32(b + at + 8, swap);
        const unsigned char* frame = b + at + 16;
        at += 16 + captured;
        if (at > file.size() || captured < 14)
            break;
        std::size_t l2 = 14;
        unsigned type = Be16(frame + 12);
        if (type == 0x8100 && captured >= 18) {
            type = Be16(frame + 16);
            l2 = 18;
        }
        if (type != 0x0800 || captured < l2 + 20)
            continue;
        const unsigned char* ip = frame + l2;
        const unsigned ihl = (ip[0] & 0x0F) * 4u;
        if (ip[9] != 17 || captured < l2 + ihl + 8)
            continue;
        const unsigned char* udp = ip + ihl;
        const unsigned udpLength = Be16(udp + 4);
        if (udpLength < 8 || l2 + ihl + udpLength > captured)
            continue;
        UdpDatagram d;
        d.dstPort = static_cast<int>(Be16(udp + 2));
        d.payload.assign(reinterpret_cast<const char*>(udp + 8), udpLength - 8);
        const unsigned stored = Be16(udp + 6);
        d.checksumBad = stored == 0 || stored != UdpChecksum(ip, udp, udpLength);
        out.push_back(std::move(d));
    }
    return out;
}

inline void Put16(std::vector<std::uint8_t>& f, std::size_t at, unsigned value)
{
    f[at] = static_cast<std::uint8_t>(value >> 8);
    f[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// An Ethernet frame carrying the payload from 127.0.0.1 to the group address and port, with sound IPv4 and
// UDP checksums, as a station on the ship's network sends it.
inline std::vector<std::uint8_t> GroupFrame(const std::string& payload, const char* group, int port)
{
    const std::size_t udpLength = 8 + payload.size();
    std::vector<std::uint8_t> f(14 + 20 + udpLength, 0);
    in_addr to{};
    inet_pton(AF_INET, group, &to);
    const auto* g = reinterpret_cast<const std::uint8_t*>(&to.s_addr);
    const std::uint8_t mac[6] = {0x01, 0x00, 0x5E, static_cast<std::uint8_t>(g[1] & 0x7F), g[2], g[3]};
    std::copy_n(mac, 6, f.begin());
    f[6] = 0x02;
    f[11] = 0x01;
    Put16(f, 12, 0x0800);
    std::uint8_t* ip = f.data() + 14;
    ip[0] = 0x45;
    Put16(f, 16, static_cast<unsigned>(20 + udpLength));
    Put16(f, 20, 0x4000);
    ip[8] = 1;
    ip[9] = 17;
    const std::uint8_t from[4] = {127, 0, 0, 1};
    std::copy_n(from, 4, ip + 12);
    std::copy_n(g, 4, ip + 16);
    std::uint32_t sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum += Be16(ip + i);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    Put16(f, 24, ~sum & 0xFFFF);
    std::uint8_t* udp = ip + 20;
    Put16(f, 34, 43339);
    Put16(f, 36, static_cast<unsigned>(port));
    Put16(f, 38, static_cast<unsigned>(udpLength));
    std::copy(payload.begin(), payload.end(), udp + 8);
    Put16(f, 40, UdpChecksum(ip, udp, static_cast<unsigned>(udpLength)));
    return f;
}

// The frame with its UDP checksum spoilt, as a sender leaves it that hands the sum to its network card.
inline std::vector<std::uint8_t> WithWrongChecksum(std::vector<std::uint8_t> frame)
{
    frame[40] ^= 0x5A;
    return frame;
}

// A classic Ethernet capture file of the frames.
inline bool WritePcap(const QString& path, const std::vector<std::vector<std::uint8_t>>& frames)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::uint32_t header[6] = {0xA1B2C3D4u, 0x00040002u, 0, 0, 65535, 1};
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    std::uint32_t second = 1700000000;
    for (const auto& frame : frames) {
        const auto length = static_cast<std::uint32_t>(frame.size());
        const std::uint32_t record[4] = {second++, 0, length, length};
        file.write(reinterpret_cast<const char*>(record), sizeof record);
        file.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    }
    return file.error() == QFile::NoError;
}

} // namespace net450test
