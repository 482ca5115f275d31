// The skin archive's reader and loaders, the window shape cut from an outline picture, and the archive the
// program ships.
#include "tools/SkinArchive.h"
#include "devtools/testsupport/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QByteArray Bmp(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

// Appends the low `bytes` bytes of the value, least significant first, whatever the machine's byte
// order. PutInt(out, 161075, 4), with 161075 = 0x27533, appends 33 75 02 00 in hex.
void PutInt(QByteArray& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

class SkinArchiveTest : public testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Returns void because ASSERT_TRUE leaves its function with a plain return. That ends only
    // this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void WriteRaw(const char* name, const QByteArray& bytes) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Returns the bytes as a string and the result through `code`, so a failed read can be
    // compared with an empty text.
    std::string Read(const QString& archive, const std::string& name, int* code) const
    {
        std::vector<char> data;
        *code = ReadSkinArchiveEntry(archive, name, &data);
        return std::string(data.begin(), data.end());
    }
    QTemporaryDir dir;
};

TEST_F(SkinArchiveTest, EntriesAreFoundByTheirExactNameFirstOneFirst)
{
    ASSERT_TRUE(
        WriteSkinArchive(Path("a.dat"), {{"one.bmp", "first"}, {"Two.bmp", "second"}, {"one.bmp", "again"}}));
    struct Case {
        const char* name;
        int code;
        const char* data;
    };
    const Case cases[] = {
        {"one.bmp", kSkinOk, "first"},                                    // the first of two equal names
        {"Two.bmp", kSkinOk, "second"},   {"two.bmp", kSkinNotFound, ""}, // case counts
        {"", kSkinNotFound, ""},                                          // no name
        {"three.bmp", kSkinNotFound, ""},
    };
    for (const Case& c : cases) {
        int code = -1;
        EXPECT_EQ(Read(Path("a.dat"), c.name, &code), c.data) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
    // The names are not stored as they are read.
    QFile f(Path("a.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("one.bmp"));
}

TEST_F(SkinArchiveTest, BrokenArchivesGiveTheirCodes)
{
    // This archive differs from empty.dat only in its magic number, 161076 against 161075, so the
    // different result codes come from that field.
    QByteArray wrongMagic;
    PutInt(wrongMagic, 161076, 4);
    PutInt(wrongMagic, 0, 4);
    ASSERT_NO_FATAL_FAILURE(WriteRaw("magic.dat", wrongMagic));
    QByteArray empty;
    PutInt(empty, 161075, 4);
    PutInt(empty, 0, 4);
    ASSERT_NO_FATAL_FAILURE(WriteRaw("empty.dat", empty));
    // Entry 1 says its name is longer than the file: the search ends there and entry 2 is not looked at.
    const std::string good = ScrambleSkinName("b.bmp");
    QByteArray cut;
    PutInt(cut, 161075, 4);
    PutInt(cut, 2, 4);
    // The offset table, 8 bytes per entry, follows the 8-byte header, so entry 1 starts at 8 + 2 *
    // 8 = 24. It consists of two 4-byte numbers, which puts entry 2 at 24 + 8 = 32.
    PutInt(cut, 24, 8);
    PutInt(cut, 32, 8);
    PutInt(cut, 1, 4);
    PutInt(cut, 100000, 4);
    // Entry 2 is well formed and bears the name searched for: data length 1, name length,
    // scrambled name, one data byte. A reader that stepped over the broken entry would return
    // kSkinOk instead of kSkinNotFound.
    PutInt(cut, 1, 4);
    PutInt(cut, good.size(), 4);
    cut.append(QByteArray::fromStdString(good));
    cut.append('x');
    ASSERT_NO_FATAL_FAILURE(WriteRaw("cut.dat", cut));

    struct Case {
        QString archive;
        int code;
    };
    const Case cases[] = {
        {Path("magic.dat"), kSkinBadMagic}, {Path("empty.dat"), kSkinNotFound},
        {Path("cut.dat"), kSkinNotFound},   {Path("missing.dat"), kSkinNoFile},
        {QString(), kSkinNoFile},
    };
    for (const Case& c : cases) {
        int code = -1;
        Read(c.archive, "b.bmp", &code);
        EXPECT_EQ(code, c.code) << c.archive.toStdString();
    }
}

TEST_F(SkinArchiveTest, LoadersCheckTheirArgumentsAndLeaveTheTargetOnFailure)
{
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    // junk.bmp is a proper entry whose data is no BMP, so it tests a failed decode; that gives
    // kSkinNotFound just as a missing name does.
    ASSERT_TRUE(WriteSkinArchive(Path("p.dat"), {{"red.bmp", Bmp(red)}, {"junk.bmp", "not a picture"}}));
    EXPECT_EQ(LoadSkinBitmap(nullptr, Path("p.dat"), "red.bmp"), kSkinNoTarget);
    EXPECT_EQ(LoadSkinPicture(nullptr, Path("p.dat"), "red.bmp"), kSkinNoTarget);
    QImage bitmap;
    EXPECT_EQ(LoadSkinBitmap(&bitmap, QString(), "red.bmp"), kSkinNoFile);
    EXPECT_EQ(LoadSkinBitmap(&bitmap, Path("p.dat"), ""), kSkinNotFound);
    EXPECT_EQ(LoadSkinBitmap(&bitmap, Path("p.dat"), "junk.bmp"), kSkinNotFound);
    // Three loads have failed by now, and a null image shows that none of them wrote to the
    // target.
    EXPECT_TRUE(bitmap.isNull());
    EXPECT_EQ(LoadSkinBitmap(&bitmap, Path("p.dat"), "red.bmp"), kSkinOk);
    EXPECT_EQ(bitmap.size(), QSize(4, 3));
    EXPECT_EQ(bitmap.pixel(1, 1), qRgb(255, 0, 0));

    QLabel face;
    EXPECT_EQ(LoadSkinPicture(&face, Path("p.dat"), "red.bmp"), kSkinOk);
    EXPECT_EQ(face.pixmap().size(), QSize(4, 3));
    EXPECT_EQ(LoadSkinPicture(&face, Path("p.dat"), "none.bmp"), kSkinNotFound);
    EXPECT_EQ(face.pixmap().size(), QSize(4, 3)); // as last loaded
}

TEST_F(SkinArchiveTest, TheShapeIsThePictureWithoutItsWhite)
{
    // Every channel here is 5 away from white and the pixel is transparent; below, red alone is 11
    // away and it is not. The summed distances are 15 and 11, so a limit on the sum could not
    // satisfy both.
    EXPECT_TRUE(SkinPixelTransparent(qRgb(250, 250, 250), qRgb(255, 255, 255)));
    EXPECT_FALSE(SkinPixelTransparent(qRgb(244, 255, 255), qRgb(255, 255, 255)));

    QImage white(20, 10, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_TRUE(SkinShapeRegion(white, qRgb(255, 255, 255)).isEmpty());
    EXPECT_EQ(SkinShapeRunCount(white, qRgb(255, 255, 255)), 0);

    QImage black(20, 10, QImage::Format_RGB32);
    black.fill(Qt::black);
    // The exclusive or of two regions is empty exactly when they cover the same points, so this
    // compares the shape with the full rectangle.
    EXPECT_TRUE((SkinShapeRegion(black, qRgb(255, 255, 255)) ^ QRegion(0, 0, 20, 10)).isEmpty());
    EXPECT_EQ(SkinShapeRunCount(black, qRgb(255, 255, 255)), 10); // one run per row

    // A white hole splits a row in two runs; near-white counts as white.
    QImage holed = black;
    holed.setPixel(5, 4, qRgb(250, 250, 250));
    const QRegion r = SkinShapeRegion(holed, qRgb(255, 255, 255));
    EXPECT_FALSE(r.contains(QPoint(5, 4)));
    EXPECT_TRUE(r.contains(QPoint(4, 4)));
    EXPECT_TRUE(r.contains(QPoint(6, 4)));
    // Row 4 gives the runs 0 to 4 and 6 to 19, the other nine rows one each: 9 + 2 = 11.
    EXPECT_EQ(SkinShapeRunCount(holed, qRgb(255, 255, 255)), 11);
}

TEST(ShippedSkinArchive, HoldsThePanelsPictures)
{
    const QString archive = QStringLiteral(CORVI_SKIN_DIR "/qiv2.dat");
    struct Entry {
        const char* name;
        QSize size;
        bool outline;
    };
    const Entry entries[] = {
        {"skin3BM.bmp", {280, 553}, true},  {"skin3B1.bmp", {280, 553}, false},
        {"skin3B3.bmp", {280, 553}, false}, {"skin3CM.bmp", {137, 370}, true},
        {"skin3C1.bmp", {137, 370}, false}, {"skin3C3.bmp", {137, 370}, false},
    };
    for (const Entry& e : entries) {
        QImage picture;
        ASSERT_EQ(LoadSkinBitmap(&picture, archive, e.name), kSkinOk) << e.name;
        EXPECT_EQ(picture.size(), e.size) << e.name;
        // The mask drops the alpha byte, leaving only the colour to compare. The middle comes from
        // integer halves, (140, 276) for 280 x 553.
        if (e.outline) {
            // White outside the instrument, opaque in its middle.
            EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << e.name;
            EXPECT_FALSE(SkinPixelTransparent(picture.pixel(e.size.width() / 2, e.size.height() / 2),
                                              qRgb(255, 255, 255)))
                << e.name;
        }
    }
    QImage plot;
    // Anchor.bmp is a loose file beside the archive, so QImage reads it directly.
    ASSERT_TRUE(plot.load(QStringLiteral(CORVI_SKIN_DIR "/Anchor.bmp"), "BMP"));
    EXPECT_EQ(plot.size(), QSize(231, 231));
}

} // namespace
