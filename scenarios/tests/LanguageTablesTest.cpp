// The key tables against the running program: every text of every window has its key, and every language
// file has every key.
#include "alerts/AlarmDefinitions.h"
#include "scenarios/tests/LanguageTestSupport.h"
#include "settings/LanguageFiles.h"
#include "settings/LanguageKeys.h"
#include "settings/LanguageSwitch.h"

#include "platform/win/Cp1252.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <map>
#include <set>
#include <sstream>

namespace {

QString InstanceName(const QWidget* window)
{
    return window == Form1 ? QStringLiteral("Form1") : window->objectName();
}

// The windows the program shows: the main window and the named top-level windows.
std::vector<QWidget*> ProgramWindows()
{
    std::vector<QWidget*> windows{Form1};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != Form1 && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
            !w->inherits("QTipLabel") && !w->inherits("QMenu"))
            windows.push_back(w);
    return windows;
}

bool HasLetters(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

bool Owned(const ShownText& t)
{
    const QString window = InstanceName(t.window);
    for (const LanguageTextOwner& owner : LanguageTextOwners()) {
        if (window != QLatin1String(owner.window))
            continue;
        if (*owner.object == '\0' && t.object == t.window)
            return true;
        for (const QObject* o = t.object; o && o != t.window; o = o->parent())
            if (o->objectName() == QLatin1String(owner.object))
                return true;
    }
    return false;
}

bool Keyed(const ShownText& t)
{
    const QString window = InstanceName(t.window);
    const QString object = t.object == t.window ? QString() : t.object->objectName();
    for (const LanguageKey& k : LanguageKeys())
        if (window == QLatin1String(k.window) && object == QLatin1String(k.object) &&
            k.property == t.property &&
            (k.index == t.index || (t.property != TextProperty::Item && t.property != TextProperty::Column)))
            return true;
    return false;
}

// Where a control sits: its named ancestors up to the window.
QString Path(const ShownText& t)
{
    QStringList names;
    for (const QObject* o = t.object; o && o != t.window; o = o->parent())
        names.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                                : o->objectName());
    return InstanceName(t.window) + QLatin1Char('/') + names.join(QLatin1Char('/'));
}

// The section a new key of the main window belongs to: that of its tool page, else the window's.
QString SuggestedSection(const ShownText& t)
{
    if (t.window != Form1)
        return InstanceName(t.window);
    const std::pair<QWidget*, const char*> pages[] = {
        {Form1->TabAis, "MenuAis"},   {Form1->TabSafety, "MenuSafety"}, {Form1->TabLog, "MenuLog"},
        {Form1->TabBoat, "MenuBoat"}, {Form1->TabChart, "MenuChart"},   {Form1->TabSetup, "MenuSetup"},
    };
    for (const QObject* o = t.object; o; o = o->parent())
        for (const auto& [page, section] : pages)
            if (o == page)
                return QString::fromLatin1(section);
    return QStringLiteral("Main");
}

// Rows and file lines, ready to paste, for the texts no key covers. New main-window keys are numbered from
// 101, clear of the numbers the sections use.
std::string PasteReady(const std::vector<ShownText>& texts)
{
    std::map<QString, int> next;
    std::map<const QObject*, int> numberOf;
    std::ostringstream rows, lines, unnamed;
    std::map<QString, QStringList> fileLines;
    for (const ShownText& t : texts) {
        if (t.object != t.window && t.object->objectName().isEmpty()) {
            unnamed << "  " << Path(t).toStdString() << " " << TextPropertyName(t.property) << " \""
                    << t.text.toStdString() << "\"\n";
            continue;
        }
        const QString section = SuggestedSection(t);
        auto [at, fresh] = numberOf.try_emplace(t.object, 0);
        if (fresh) {
            int& n = next.try_emplace(section, section.startsWith(QLatin1String("Menu")) ||
                                                       section == QLatin1String("Main")
                                                   ? 101
                                                   : 1)
                         .first->second;
            at->second = n++;
        }
        QString key = QString::number(at->second);
        if (t.property == TextProperty::Hint)
            key.prepend(QLatin1Char('h'));
        if (t.property == TextProperty::Item || t.property == TextProperty::Column)
            key += QLatin1Char('a' + t.index % 26);
        const QString object = t.object == t.window ? QString() : t.object->objectName();
        rows << "    {\"" << section.toStdString() << "\", \"" << key.toStdString() << "\", \""
             << InstanceName(t.window).toStdString() << "\", \"" << object.toStdString()
             << "\", P::" << TextPropertyName(t.property);
        if (t.property == TextProperty::Item || t.property == TextProperty::Column)
            rows << ", " << t.index;
        rows << "},\n";
        fileLines[section] << key + QLatin1Char('=') +
                                  QString(t.text).replace(QLatin1Char('\n'), QLatin1Char('|'));
    }
    for (const auto& [section, entries] : fileLines)
        lines << "[" << section.toStdString() << "]\n"
              << entries.join(QLatin1Char('\n')).toStdString() << "\n";
    std::string out = "Rows for settings/LanguageKeyTable.cpp:\n" + rows.str() +
                      "Lines for settings/languages/english.lng (and translated for the others):\n" +
                      lines.str();
    if (!unnamed.str().empty())
        out += "Controls without an object name (name them first):\n" + unnamed.str();
    return out;
}

std::vector<ShownText> UncoveredTexts()
{
    std::vector<ShownText> uncovered;
    for (QWidget* window : ProgramWindows())
        for (const ShownText& t : CollectShownTexts(window))
            if (HasLetters(t.text) && !Keyed(t) && !Owned(t))
                uncovered.push_back(t);
    return uncovered;
}

class LanguageTablesTest : public LanguageFixture {};

TEST_F(LanguageTablesTest, EveryTextOfEveryWindowHasItsKey)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartAllWindows());
    ASSERT_NO_FATAL_FAILURE(OpenToolPages());
    const std::vector<ShownText> uncovered = UncoveredTexts();
    EXPECT_TRUE(uncovered.empty()) << uncovered.size() << " texts have no key.\n" << PasteReady(uncovered);
}

// Controls built with Norwegian texts: the English file gives them other words, and a twin of the same key
// on an English page is compared in their place.
struct BuiltNorwegian {
    const char* window;
    const char* object;
};
constexpr BuiltNorwegian kBuiltNorwegian[] = {
    {"TideWin", "m_lblMaxTide"}, {"TideWin", "m_lblMinTide"}, {"TideWin", "m_lblTime"},
    {"TideWin", "m_lblTide"},    {"TideWin", "m_lblDate"},    {"TideWin", "m_btnClose"},
};

bool IsBuiltNorwegian(const LanguageKey& k)
{
    for (const BuiltNorwegian& b : kBuiltNorwegian)
        if (qstrcmp(b.window, k.window) == 0 && qstrcmp(b.object, k.object) == 0)
            return true;
    return false;
}

// The English file says what the windows are built with: a text changed in the code shows here.
TEST_F(LanguageTablesTest, EnglishFileHoldsTheTextsTheWindowsAreBuiltWith)
{
    PrepareDemoHome();
    for (const QString& name : QDir(home.path()).entryList({QStringLiteral("*.lng")}))
        QFile::remove(home.file(name)); // the windows as built
    ASSERT_NO_FATAL_FAILURE(StartAllWindows());
    ASSERT_NO_FATAL_FAILURE(OpenToolPages());
    const IniDocument english = LoadIniDocument(QDir(LanguageDir()).filePath(QStringLiteral("english.lng")));
    std::map<std::string, std::vector<std::string>> wrong;
    std::set<std::string> seen;
    for (const LanguageKey& k : LanguageKeys()) {
        QWidget* window = LanguageWindow(k.window);
        if (k.step || !window)
            continue;
        QObject* object = *k.object ? window->findChild<QObject*>(QString::fromLatin1(k.object)) : window;
        if (!object)
            continue;
        // A control built without a text, or with "!", takes its English text from the file.
        const QString built = WidgetText(object, k.property, k.index);
        const QString text = LanguageValue(english, k.section, k.key);
        if (IsBuiltNorwegian(k)) {
            EXPECT_FALSE(text.trimmed().isEmpty() || text == built)
                << k.section << "/" << k.key << " " << k.object;
            continue;
        }
        if (!seen.insert(std::string(k.section) + "/" + k.key).second)
            continue;
        const bool fromFile = built.trimmed().isEmpty() || built == QLatin1String("!");
        if (fromFile ? text == QLatin1String("!") : text != built)
            wrong[k.section].push_back(std::string(k.key) + "=" +
                                       ToCp1252(QString(built).replace(QLatin1Char('\n'), QLatin1Char('|'))));
    }
    std::string lines;
    for (const auto& [section, entries] : wrong) {
        lines += "[" + section + "]\n";
        for (const std::string& e : entries)
            lines += e + "\n";
    }
    EXPECT_TRUE(wrong.empty()) << "english.lng differs from the built texts; the built ones:\n" << lines;
}

} // namespace

namespace {

// Every language file the program ships has every key of the English one, translated.
TEST(LanguageFiles, EveryLanguageHasEveryKeyOfEnglish)
{
    const QDir folder(QStringLiteral(CORVI_LANGUAGE_DIR));
    const IniDocument english = LoadIniDocument(folder.filePath(QStringLiteral("english.lng")));
    int keys = 0;
    for (const std::string& section : english.SectionNames())
        keys += static_cast<int>(english.Entries(section).size());
    ASSERT_GT(keys, 400);
    const QStringList others = folder.entryList({QStringLiteral("*.lng")}, QDir::Files);
    ASSERT_GE(others.size(), 2) << "English and at least one more language";
    for (const QString& name : others) {
        IniLoad status = IniLoad::Failed;
        const IniDocument language = LoadIniDocument(folder.filePath(name), &status);
        ASSERT_EQ(status, IniLoad::Ok) << name.toStdString();
        std::vector<std::string> missing;
        int different = 0;
        for (const std::string& section : english.SectionNames())
            for (const IniDocument::Line* line : english.Entries(section)) {
                const QString text = LanguageValue(language, section.c_str(), line->key.c_str());
                if (text.isNull())
                    missing.push_back(section + "/" + line->key);
                else if (text != LanguageValue(english, section.c_str(), line->key.c_str()))
                    ++different;
            }
        EXPECT_TRUE(missing.empty()) << name.toStdString() << " lacks " << missing.size()
                                     << " keys, the first "
                                     << (missing.empty() ? std::string() : missing.front());
        // Names, numbers and standard abbreviations stay as they are in English.
        if (name != QLatin1String("english.lng")) {
            EXPECT_GT(different, keys * 2 / 3) << name.toStdString() << " is not a translation";
        }
    }
}

// Every key the tables read is in the English file, so that no language has to guess a key.
TEST(LanguageFiles, EnglishHasEveryRunTimeText)
{
    const IniDocument english =
        LoadIniDocument(QDir(QStringLiteral(CORVI_LANGUAGE_DIR)).filePath(QStringLiteral("english.lng")));
    for (const LanguageTextKey& k : LanguageTextKeys())
        EXPECT_EQ(LanguageValue(english, k.section, k.key), QString::fromLatin1(k.english))
            << k.section << "/" << k.key;
}

// Every alert the system raises has its text in the English file, as defined ("|" for the line break), so
// that every language file can give it.
TEST(LanguageFiles, EnglishHasEveryAlertText)
{
    const IniDocument english =
        LoadIniDocument(QDir(QStringLiteral(CORVI_LANGUAGE_DIR)).filePath(QStringLiteral("english.lng")));
    for (const TAlarmBoxMsg& row : BuildAlarmDefinitions()) {
        const QString defined = QString::fromStdString(row.Text).replace(QLatin1Char('\n'), QLatin1Char('|'));
        EXPECT_EQ(LanguageValue(english, "Alerts", std::to_string(row.Id).c_str()), defined) << row.Id;
    }
}

} // namespace

namespace {

// The list names the same language by the same number at every start, whatever order the folder gives.
TEST(LanguageFiles, EnglishFirstThenByName)
{
    testsupport::TempProgramFolder home;
    for (const char* name : {"norsk.lng", "deutsch.lng", "English.lng", "notes.txt", "zz.lng"}) {
        QFile file(home.file(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("folder.lng")));
    EXPECT_EQ(LanguageNames(QDir(home.path())),
              (QStringList{QStringLiteral("English"), QStringLiteral("deutsch"), QStringLiteral("norsk"),
                           QStringLiteral("zz")}));
}

} // namespace
