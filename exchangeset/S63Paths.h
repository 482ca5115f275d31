// Paths of files named by exchange-set media, kept inside their folder.
#pragma once

#include <string>

namespace s63paths {
// `relative` ("\"- or "/"-separated, as a catalogue writes it) under `folder`, matched case-insensitively
// where the exact name is absent; empty when it would leave the folder.
std::string Under(const std::string& folder, const std::string& relative);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Folder with a trailing "/".
std::string WithSlash(const std::string& folder);
} // namespace s63paths
