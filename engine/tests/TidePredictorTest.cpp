// Our harmonic predictor against an independent one (the npm package @neaps/tide-predictor run with node)
// on the constants of real stations from the installed harmonics set: levels every hour and the high and
// low waters of a month must agree to a centimetre and a minute.
#include "engine/tide/HarmonicPredictor.h"
#include "engine/tide/TideConstituents.h"
#include "engine/tide/TideStationFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

using namespace ce::tide;

namespace {

// The version is fixed so that the expected values do not move with newer releases. A package
// already in the folder is used without comparing its version, so after a change here the folder
// has to be emptied.
constexpr const char* kPackage = "@neaps/tide-predictor@0.11";

// The file is read once and shared by all the tests. The result is null when no file is installed
// or it cannot be read; otherwise the static pointer keeps the list alive to the end of the
// program.
const std::vector<TideStation>* Stations()
{
    static std::shared_ptr<const std::vector<TideStation>> stations;
    static std::once_flag once;
    std::call_once(once, [] {
        const QString file = DefaultStationFile();
        if (!file.isEmpty())
            stations = ReadStationFile(file);
    });
    return stations.get();
}

// The name has to match exactly. The result points into the shared list and is null when the list
// or the station is missing.
const TideStation* StationNamed(const std::string& name)
{
    if (const auto* all = Stations())
        for (const TideStation& s : *all)
            if (s.name == name)
                return &s;
    return nullptr;
}

// The package's folder, installed on first use; empty when node, npm or the network is missing.
QString ReferencePredictor()
{
    // Every early return below leaves the folder empty, and the block is not run again, so a
    // failed installation costs its waiting time once and not once per station.
    static QString folder;
    static std::once_flag once;
    std::call_once(once, [] {
        const QString prefix = QStringLiteral(CORVI_NPM_DIR);
        const QString package = prefix + QStringLiteral("/node_modules/@neaps/tide-predictor/dist/index.js");
        // Node is needed to run the script even when the package is already there, so it is looked
        // for first.
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            return;
        if (!QFile::exists(package)) {
            if (QStandardPaths::findExecutable(QStringLiteral("npm")).isEmpty())
                return;
            QDir().mkpath(prefix);
            QProcess npm;
            npm.start(QStringLiteral("npm"), {QStringLiteral("install"), QStringLiteral("--prefix"), prefix,
                                              QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
                                              QStringLiteral("--fetch-retries=1"), QString::fromLatin1(kPackage)});
            // Without a network the reference is skipped, not waited for.
            if (!npm.waitForFinished(120000)) {
                // The second wait lets the killed process end before its QProcess object is
                // destroyed.
                npm.kill();
                npm.waitForFinished();
                return;
            }
            // The exit code alone is not enough: the script imports exactly this file, so it has
            // to exist as well.
            if (npm.exitCode() != 0 || !QFile::exists(package))
                return;
        }
        folder = prefix;
    });
    return folder;
}

// Runs the reference on the request; its answer as JSON.
QJsonObject RunReference(const QJsonObject& request)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("predict.mjs"));
    QFile f(script);
    // An empty object stands for failure here and below, and the calling test asserts that the
    // answer is not empty.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    const QString module =
        QStringLiteral(CORVI_NPM_DIR) + QStringLiteral("/node_modules/@neaps/tide-predictor/dist/index.js");
    // The script lies in a temporary folder where node would not find the package by name, so the
    // module is imported by its full path, put in for %1. The .mjs ending makes node accept import
    // and await at the top level. Times are in seconds in the request and the answer but in
    // milliseconds in JavaScript, hence the factors of 1000. Names the package does not know are
    // reported back.
    f.write(QStringLiteral(R"(
import { readFileSync } from 'fs';
const { createTidePredictor, constituents } = await import('file://%1');
const req = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const unknown = req.constituents.filter(c => !constituents[c.name]).map(c => c.name);
const predictor = createTidePredictor(req.constituents, { nodeCorrections: 'schureman', offset: req.offset });
const levels = req.times.map(t => predictor.getWaterLevelAtTime({ time: new Date(t * 1000) }).level);
const extremes = predictor.getExtremesPrediction({ start: new Date(req.start * 1000), end: new Date(req.end * 1000) })
    .map(e => ({ time: e.time.getTime() / 1000, level: e.level, high: e.high }));
console.log(JSON.stringify({ unknown, levels, extremes }));
)")
                .arg(module)
                .toUtf8());
    f.close();
    const QString input = dir.filePath(QStringLiteral("request.json"));
    QFile in(input);
    if (!in.open(QIODevice::WriteOnly))
        return {};
    in.write(QJsonDocument(request).toJson());
    // Closing writes out the buffered data, which has to be on disk before node reads the file.
    in.close();
    QProcess node;
    node.start(QStringLiteral("node"), {script, input});
    // The test fails with node's own error text, since at this point node and the package are
    // known to be present.
    if (!node.waitForFinished(120000) || node.exitCode() != 0) {
        ADD_FAILURE() << node.readAllStandardError().toStdString();
        return {};
    }
    // The script prints nothing but the JSON. Output that cannot be parsed gives an empty object,
    // which the caller treats as a failure.
    return QJsonDocument::fromJson(node.readAllStandardOutput()).object();
}

// 2024-03-01 00:00 UTC and 31 days on.
constexpr double kMonthStart = 1709251200.0;
constexpr double kMonthEnd = kMonthStart + 31 * 86400.0;

struct StationCase {
    const char* name;
    const char* kind;
};

class TidePredictorReferenceTest : public ::testing::TestWithParam<StationCase> {};

TEST_P(TidePredictorReferenceTest, AgreesWithTheReferenceOverAMonth)
{
    // Without a harmonics file the test is skipped, but a file that lacks one of the listed
    // stations is a failure.
    if (!Stations())
        GTEST_SKIP() << "no harmonic constants file installed";
    const TideStation* station = StationNamed(GetParam().name);
    ASSERT_TRUE(station) << GetParam().name;
    if (ReferencePredictor().isEmpty())
        GTEST_SKIP() << "node or " << kPackage << " cannot be had";

    // Both predictors get the same list. A constituent without a model is left out of both, so the
    // comparison still holds, and the size check below reports the loss.
    std::vector<HarmonicConstant> known;
    QJsonArray constituents;
    for (const HarmonicConstant& c : station->constants) {
        const ConstituentModel* model = FindConstituent(c.name);
        if (!model)
            continue;
        known.push_back(c);
        // The name sent is the model's own and not the spelling in the station file, so that the
        // package is asked for the constituent our predictor uses.
        constituents.append(
            QJsonObject{{QStringLiteral("name"), QString::fromLatin1(ConstituentName(*model))},
                        {QStringLiteral("amplitude"), c.amplitude},
                        {QStringLiteral("phase"), c.phase}});
    }
    EXPECT_EQ(known.size(), station->constants.size()) << "every constituent of the station is known";
    const HarmonicPredictor ours(known, station->datumOffset);
    ASSERT_TRUE(ours.Unknown().empty());

    QJsonArray times;
    // One time for each hour with the end left out, which makes 31 * 24 = 744 levels.
    for (double t = kMonthStart; t < kMonthEnd; t += 3600.0)
        times.append(t);
    const QJsonObject answer = RunReference(QJsonObject{{QStringLiteral("constituents"), constituents},
                                                        {QStringLiteral("offset"), station->datumOffset},
                                                        {QStringLiteral("times"), times},
                                                        {QStringLiteral("start"), kMonthStart},
                                                        {QStringLiteral("end"), kMonthEnd}});
    ASSERT_FALSE(answer.isEmpty());
    EXPECT_TRUE(answer[QStringLiteral("unknown")].toArray().isEmpty())
        << QJsonDocument(answer[QStringLiteral("unknown")].toArray()).toJson().toStdString();

    const QJsonArray levels = answer[QStringLiteral("levels")].toArray();
    // The loop below reads both arrays by the same index, so a different length has to stop the
    // test here.
    ASSERT_EQ(levels.size(), times.size());
    double worst = 0.0;
    for (qsizetype k = 0; k < times.size(); ++k)
        worst = std::max(worst, std::abs(ours.LevelAt(times[k].toDouble()) - levels[k].toDouble()));
    EXPECT_LT(worst, 0.01) << "largest level difference in metres";

    const std::vector<TideExtreme> mine = ours.Extremes(kMonthStart, kMonthEnd);
    const QJsonArray theirs = answer[QStringLiteral("extremes")].toArray();
    // A month holds about 57 high and low waters (semi-diurnal) or about 57 less (diurnal).
    EXPECT_GE(mine.size(), 50u);
    // Each of our waters has its twin in the reference, of the same kind, within a minute and a centimetre.
    std::vector<bool> twinned(static_cast<std::size_t>(theirs.size()), false);
    for (const TideExtreme& water : mine) {
        qsizetype found = -1;
        // The search ends at the first reference water no more than 60 s away, as the loop
        // condition also tests found.
        for (qsizetype k = 0; k < theirs.size() && found < 0; ++k)
            if (std::abs(theirs[k][QStringLiteral("time")].toDouble() - water.time) <= 60.0)
                found = k;
        if (found < 0) {
            ADD_FAILURE() << "no reference water near " << std::fixed << water.time;
            continue;
        }
        const QJsonObject e = theirs[found].toObject();
        EXPECT_EQ(water.high, e[QStringLiteral("high")].toBool()) << std::fixed << water.time;
        EXPECT_NEAR(water.level, e[QStringLiteral("level")].toDouble(), 0.01) << std::fixed << water.time;
        twinned[static_cast<std::size_t>(found)] = true;
    }
    // The reference keeps a stand's far side where it gives two lows (or highs) in a row; ours alternate.
    // Any other reference water must be ours too.
    for (qsizetype k = 0; k < theirs.size(); ++k) {
        if (twinned[static_cast<std::size_t>(k)])
            continue;
        // If the reference gives low, low, high around a stand and ours has one of the lows, the
        // other low is accepted because its neighbour is of the same kind. An unmatched high
        // between two lows has no such neighbour and fails. The index checks keep the first and
        // last water inside the array.
        const bool high = theirs[k][QStringLiteral("high")].toBool();
        const bool sameKindNeighbour =
            (k > 0 && theirs[k - 1][QStringLiteral("high")].toBool() == high) ||
            (k + 1 < theirs.size() && theirs[k + 1][QStringLiteral("high")].toBool() == high);
        EXPECT_TRUE(sameKindNeighbour) << "reference water at " << std::fixed
                                       << theirs[k][QStringLiteral("time")].toDouble() << " missing in ours";
    }
    // Ours alternate.
    for (std::size_t k = 1; k < mine.size(); ++k)
        EXPECT_NE(mine[k].high, mine[k - 1].high) << std::fixed << mine[k].time;
}

INSTANTIATE_TEST_SUITE_P(Stations, TidePredictorReferenceTest,
                         ::testing::Values(StationCase{"Seldovia, Cook Inlet, Alaska", "mixed, large range"},
                                           StationCase{"Boston, Boston Harbor, Massachusetts",
                                                       "semi-diurnal"},
                                           StationCase{"Pensacola, Florida", "diurnal"},
                                           StationCase{"Seattle, Puget Sound, Washington", "mixed"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // part before the first comma is used, such as Seldovia. A new
                             // station needs a single word there, different from the others.
                             std::string n = info.param.name;
                             n = n.substr(0, n.find(','));
                             return n;
                         });

} // namespace
