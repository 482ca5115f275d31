// The skin archive: one file of named pictures behind the skinned panels' faces and outlines, and the
// window shape cut from an outline picture.
#pragma once

#include <QImage>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QLabel;

// The archive's file name, in the program folder.
inline constexpr const char* kSkinArchiveName = "qiv2.dat";
inline constexpr std::int32_t kSkinArchiveMagic = 161075;

// Result codes of the reader and the loaders.
enum SkinResult : int {
    kSkinOk = 0,
    kSkinNoFile = 2,      // no archive name, or the file cannot be opened
    kSkinNoTarget = 6,    // no picture or bitmap to load into
    kSkinBadMagic = 13,   // the file does not start with the magic
    kSkinNotFound = 1814, // no entry name, no such entry, or no memory for its data
};

// The stored form of an entry name and back: each byte is turned by a step that depends on its place.
std::string ScrambleSkinName(const std::string& name);
std::string UnscrambleSkinName(const std::string& stored);

// The data of entry `name` (matched exactly, case counts; the first of equal names) into `data`.
int ReadSkinArchiveEntry(const QString& archive, const std::string& name, std::vector<char>* data);
// The entry as a BMP picture into the image label or the bitmap; either left unchanged on failure.
int LoadSkinPicture(QLabel* image, const QString& archive, const std::string& name);
int LoadSkinBitmap(QImage* bitmap, const QString& archive, const std::string& name);

// Writes an archive of the entries (name, data) aside and renames it into place; false on failure.
bool WriteSkinArchive(const QString& path, const std::vector<std::pair<std::string, QByteArray>>& entries);

// The program's skin archive, with its full path.
QString SkinArchivePath();

// Whether a pixel counts as the transparent colour: each channel within 10 of the colour's.
bool SkinPixelTransparent(QRgb pixel, QRgb transparent);
// The opaque part of an outline picture as one rectangle per run of opaque pixels in each row. An empty
// picture gives an empty region.
QRegion SkinShapeRegion(const QImage& shape, QRgb transparent);
// The count of rectangles SkinShapeRegion collects (runs of opaque pixels).
int SkinShapeRunCount(const QImage& shape, QRgb transparent);
