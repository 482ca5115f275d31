// The weather download's folders under the weather folder and the text-file functions every document
// of it goes through: UTF-16 with a byte order mark on disk, Windows-1252 text in memory.
#pragma once

#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <string>

// The weather folder's subfolders; none of them is created here.
QString WeatherDCAMFolder();         // working folder of the data-centre control
QString WeatherSubscriptionFolder(); // Subscription.xml and the control's product lists
QString WeatherInfoFolder();         // winfo: one information file per downloaded data set
QString WeatherGeoDBsFolder();       // WeatherGeoDBs: one folder per data request of newer chart kits
QString WeatherSendFolder();
QString WeatherReceivedFolder();
// The installation's weather folder tree (Weather with DCAM, Subscription, winfo, WeatherGeoDBs, Send,
// Received); false when a folder cannot be made. The download itself never makes a folder.
bool MakeWeatherFolders();
// DCAM/configuration.xml, the transport configuration.
QString WeatherConfigurationFile();

// The whole file as 8-bit text: UTF-16 (either byte order, by its mark) is converted, anything else is
// taken byte for byte. False for a missing, empty or unreadable file; text is then unchanged.
bool LoadTextFile(const QString& path, std::string& text);
// Replaces the file by the text as UTF-16 little-endian with the mark FF FE. Written aside and renamed,
// so a failed write leaves the old file in place; a read-only file is not replaced.
// `ownerOnly`: the file holds secrets and is made readable by its owner alone before it takes its name.
bool SaveTextFileUtf16(const QString& path, const std::string& text, bool ownerOnly = false);
// A record's file read the way every record reads it: a missing file changes nothing; otherwise the
// record's loaded flag is cleared and the text goes to load. Never throws.
template <typename Load> bool LoadRecordFile(const QString& path, bool& loadedFlag, Load&& load)
{
    try {
        if (!QFileInfo::exists(path))
            return false;
        loadedFlag = false;
        std::string text;
        return LoadTextFile(path, text) && load(text);
    } catch (...) {
        return false;
    }
}
// A subscription delivered at `came` takes the place of the saved one at `saved` (written aside, then renamed,
// so a failed save keeps the old one), and `came` goes once it is saved. False when it could not be saved.
bool TakeDeliveredSubscription(const QString& came, const QString& saved);
// Deletes the control's "*.products.xml" and "*.subscription.xml" leftovers from a folder.
void PurgeProductFiles(const QString& folder);
// "text (HR=0x...)" for a failing result; description is the failing component's own text, if any.
std::string& FormatHResultText(int32_t code, std::string& text, const std::string& description = {});
