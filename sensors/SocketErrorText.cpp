// Socket error texts. Three texts end in a blank; that is how they are shown.
#include "sensors/SocketErrorText.h"

#include <iterator>

namespace {

// One row of the table: the Winsock error number and the text shown after it.
struct ErrorText {
    int error;
    const char* text;
};

// SocketErrorText searches this from the top, so the order of the rows does not matter to it, and
// of two rows with one number only the upper would be used. Each text is shown exactly as it
// stands here.
constexpr ErrorText kTexts[] = {
    {10004, "Interrupted function call."},
    {10013, "Permissin denied"},
    {10014, "Bad address."},
    {10022, "Invalid argument."},
    {10024, "Too many open files."},
    {10035, "Resource temporarily unavailable."},
    {10036, "Operation now in progress."},
    {10037, "Operation already in progress."},
    {10038, "Socket operation on non-socket."},
    {10039, "Destination address required."},
    {10040, "Message too long."},
    {10041, "Protocol wrong type for socket."},
    {10042, "Bad protocol option."},
    {10043, "Protocol not supported."},
    {10044, "Socket type not supported."},
    {10045, "Operation not supported."},
    {10046, "Protocol family not supported."},
    {10047, "Address family not supported by protocol family."},
    {10048, "Address already in use."},
    {10049, "Cannot assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable. "},
    {10052, "Network dropped connection on reset."},
    {10053, "Host software caused connection abort."},
    {10054, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10056, "Socket is already connected."},
    {10057, "Socket is not connected."},
    {10058, "Cannot send after socket shutdown."},
    {10060, "Connection timed out. "},
    {10061, "Connection refused."},
    {10064, "Host is down."},
    {10065, "No route to host."},
    {10067, "Too many processes."},
    {10091, "Network subsystem is unavailable."},
    {10092, "WINSOCK.DLL version out of range."},
    {10093, "Successful WSAStartup not yet performed."},
    {10094, "Graceful shutdown in progress. "},
    {11001, "Host not found."},
    {11002, "Non-authoritative host not found."},
    {11003, "This is a non-recoverable error."},
    {11004, "Valid name, no data record of requested type."},
};

} // namespace

// The number goes in front of the text, so 10061 gives "#10061 Connection refused.", while 10059,
// which has no row, gives "Error #: 10059".
std::string SocketErrorText(int error)
{
    for (const ErrorText& e : kTexts)
        if (e.error == error)
            return "#" + std::to_string(error) + " " + e.text;
    // Qt error values that SocketErrorNumber passes on unchanged also end here: the unknown socket
    // error, -1 in Qt, reads "Error #: -1".
    return "Error #: " + std::to_string(error);
}

// Qt reports its own small enum values, which have no rows in the table. Each case turns one into
// the Winsock number whose text fits, so SocketErrorText(SocketErrorNumber(e)) gives a readable
// text. A new case should return a number that has a row in kTexts.
int SocketErrorNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::DatagramTooLargeError:
        return 10040;
    case QAbstractSocket::NetworkError:
        return 10050;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 10045;
    case QAbstractSocket::OperationError:
        return 10037;
    // Qt's enum values are far below 10000, so a value passed on unchanged cannot be mistaken for
    // one of the table's numbers.
    default:
        return static_cast<int>(error);
    }
}
