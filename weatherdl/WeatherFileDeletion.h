// Deleting downloaded weather data: the data file or database folder, its information file, and its entry
// in the list of downloaded files. The download manager guards these with its own state.
#pragma once

#include "weatherdl/WeatherFileInfo.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kResultAbort = int32_t(0x80004004u);
constexpr int32_t kResultInvalidArg = int32_t(0x80070057u);
constexpr int32_t kResultFail = int32_t(0x80004005u);

// Entry index of the list (newest first). loadedForecast is the forecast shown now, which newer chart kits
// refuse to delete; empty when none is loaded.
int32_t DeleteDownloadedWeatherFile(std::vector<WeatherFileInfo>& list, uint32_t index,
                                    const std::string& loadedForecast, std::string& lastError);
// Every entry sent more than maxAgeDays before now (days since 30 December 1899).
int32_t DeleteOldDownloadedWeatherFiles(std::vector<WeatherFileInfo>& list, double maxAgeDays, double now,
                                        const std::string& loadedForecast, int32_t& deletedCount,
                                        std::string& lastError);
// Removes a database folder with its files and empty subfolders; 0 when it is gone (or was never there).
int32_t DeleteDataFolder(const QString& folder);
