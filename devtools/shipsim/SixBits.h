// Fields of a six-bit armoured payload (AIS, radar target data), most significant bit first.
#pragma once

#include <cstdint>
#include <string>

namespace shipsim {

class Bits {
public:
    void Add(std::uint64_t value, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            bits_.push_back(((value >> i) & 1u) != 0 ? '1' : '0');
    }
    void Signed(std::int64_t value, int width) { Add(static_cast<std::uint64_t>(value), width); }
    std::string Armoured() const
    {
        std::string out;
        for (std::size_t i = 0; i < bits_.size(); i += 6) {
            int v = 0;
            for (std::size_t k = 0; k < 6; ++k)
                v = v * 2 + (i + k < bits_.size() && bits_[i + k] == '1');
            out.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
        }
        return out;
    }

private:
    std::string bits_;
};

} // namespace shipsim
