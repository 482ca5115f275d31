// Translated message boxes: text by number from the language file, and what a warning does.
#include "windows/settings/tests/TranslatedMessageFixture.h"

#include <QDir>

namespace {

TEST_F(TranslatedMessageTest, TextComesFromTheLanguageFileOrNamesTheNumber)
{
    EXPECT_EQ(TranslatedMessageText("C-Map", 104), "Chart engine failed to start.");
    // Section and number must both match: C-Map has no 113 and the file has no Server section, so
    // either way the bare number is given.
    EXPECT_EQ(TranslatedMessageText("C-Map", 113), "Error:113");
    EXPECT_EQ(TranslatedMessageText("Server", 106), "Error:106");
    CurrentLanguageName = "norsk"; // no such file: the English text
    EXPECT_EQ(TranslatedMessageText("C-Map", 104), "Chart engine failed to start.");
    EXPECT_EQ(TranslatedMessageText("C-Map", 113), "Error:113");
}

// The fallback works text by text, not file by file: deutsch.lng is there but holds only 104, so
// 102 comes from english.lng, and 113, which neither file has, ends as the bare number.
TEST_F(TranslatedMessageTest, TextTheChosenLanguageLacksIsGivenInEnglish)
{
    QFile lng(home.file(QStringLiteral("deutsch.lng")));
    ASSERT_TRUE(lng.open(QIODevice::WriteOnly));
    lng.write("[C-Map]\r\n104=Die Kartenmaschine startet nicht.\r\n");
    lng.close();
    CurrentLanguageName = "deutsch";
    EXPECT_EQ(TranslatedMessageText("C-Map", 104), "Die Kartenmaschine startet nicht.");
    EXPECT_EQ(TranslatedMessageText("C-Map", 102), "No chart database installed.");
    EXPECT_EQ(TranslatedMessageText("C-Map", 113), "Error:113");
}

TEST_F(TranslatedMessageTest, BareNumberSaysWhatIsMissingAndWhere)
{
    const std::string language =
        QDir::toNativeSeparators(home.file(QStringLiteral("norsk.lng"))).toStdString();
    // The parts come in a fixed order: the text or bare number, the detail, the path of the absent
    // language file. The path needs both conditions: norsk 104 found its English text and shows
    // none, and english 113 shows none because its file exists.
    const struct {
        const char* languageName;
        int number;
        const char* detail;
        std::string text;
    } cases[] = {
        {"english", 104, "no such thing in /x", "Chart engine failed to start.\nno such thing in /x"},
        {"english", 113, "", "Error:113"},
        {"english", 113, "No chart in /x.", "Error:113\nNo chart in /x."},
        {"norsk", 104, "", "Chart engine failed to start."},
        {"norsk", 113, "", "Error:113\nLanguage file not found: " + language},
        {"norsk", 115, "No chart in /x.", "Error:115\nNo chart in /x.\nLanguage file not found: " + language},
    };
    for (const auto& c : cases) {
        CurrentLanguageName = c.languageName;
        EXPECT_EQ(TranslatedMessageBoxText("C-Map", c.number, c.detail), c.text)
            << c.languageName << c.number;
    }
}

TEST_F(TranslatedMessageTest, BoxMayHaveACaptionOfItsOwn)
{
    QFile lng(home.file(QStringLiteral("english.lng")));
    // Append keeps the C-Map section that SetUp wrote, as the second box looks there.
    ASSERT_TRUE(lng.open(QIODevice::Append));
    lng.write("[AuxText]\r\n22=Recent tracks are kept.\r\n");
    lng.close();
    // The last argument replaces the caption; the second call leaves it out and gets its section
    // name, C-Map.
    ShowTranslatedMessage("AuxText", 22, kMessageWarning, {}, "Info !");
    ShowTranslatedMessage("C-Map", 113, kMessageWarning, "No chart in /x.");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Recent tracks are kept."));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Info !"));
    EXPECT_EQ(shown[1].text, QStringLiteral("Error:113\nNo chart in /x."));
    EXPECT_EQ(shown[1].caption, QStringLiteral("C-Map"));
}

TEST_F(TranslatedMessageTest, WarningLeavesTheStartUpRunning)
{
    // A splash is put up first, so that the null check below shows the warning itself took it
    // down.
    frmSplash = new TfrmSplash(nullptr);
    ShowTranslatedMessage("C-Map", 102, kMessageWarning);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("No chart database installed."));
    EXPECT_EQ(shown[0].caption, QStringLiteral("C-Map"));
    EXPECT_EQ(shown[0].flags, unsigned(MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL));
    EXPECT_EQ(frmSplash, nullptr) << "the box never hides behind the splash";
    EXPECT_FALSE(startupState.FatalStop);
}

} // namespace
