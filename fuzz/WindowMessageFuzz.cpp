// Fuzz target: the frames other programs send to a window's local socket, fed in arbitrary pieces. The
// decoder must end every stream in a message, a wait for more or a refusal, and every message it gives
// must be one a sender could have encoded.
#include "platform/win/WindowMessages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // Byte 0: the piece length (1..32); the rest: the stream.
    const std::size_t piece = data[0] % 32 + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    WindowMessageDecoder decoder;
    for (qsizetype at = 0; at < stream.size(); at += static_cast<qsizetype>(piece)) {
        decoder.Feed(stream.mid(at, static_cast<qsizetype>(piece)));
        WindowMessage message;
        for (;;) {
            const auto result = decoder.Next(message);
            if (result == WindowMessageDecoder::Result::Malformed)
                return 0;
            if (result == WindowMessageDecoder::Result::NeedMore)
                break;
            QByteArray again;
            if (!EncodeWindowMessage(message, again))
                std::abort();
        }
    }
    return 0;
}
