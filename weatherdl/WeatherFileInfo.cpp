/*
 * Reads and writes the information record of one downloaded data set as XML. Loading parses the
 * text, requires a coverage element and copies the fields, cutting both dates to whole seconds;
 * saving builds the same kind of element from the fields and writes it out. The text methods turn
 * exceptions into a false result. Loaded is set last, so a load that breaks off halfway may leave
 * some fields filled but Loaded false. Call Clear before loading again, since an invalid date
 * leaves the old value in place.
 */
#include "weatherdl/WeatherFileInfo.h"

#include "platform/win/ProgramFolder.h"
#include "weather/WeatherXmlParse.h"
#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/WeatherDataFileName.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr const char* kInfoProlog = "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>";
constexpr double kSecondsPerDay = 86400.0;
// The automation-date range: 1 January 100 to 31 December 9999.
constexpr double kFirstDate = -657434.0, kLastDate = 2958466.0;

// The date-time cut to whole seconds, as the automation-date conversion does; false when it is no date.
bool WholeSeconds(double value, double& out)
{
    // kLastDate is the day after 31 December 9999 and so excluded. The lower bound lies one day
    // below kFirstDate because -657434.75 is still 18:00 on the first day. When the result is
    // false, out is untouched.
    if (!std::isfinite(value) || value <= kFirstDate - 1 || value >= kLastDate)
        return false;
    // The 1e-3 added to the seconds lifts a computed 43199.9999 over 43200 before the cut, so that
    // noon does not become 11:59:59.
    const double day = std::trunc(value);
    // Negative automation dates count the time of day forwards from the (negative) day.
    const double seconds = std::floor(std::fabs(value - day) * kSecondsPerDay + 1e-3);
    const double time = seconds / kSecondsPerDay;
    // For -1.25 the day is -1 and the time 0.25, so subtracting gives -1.25 again, 06:00 on that
    // day; adding would give -0.75.
    out = value < 0 ? day - time : day + time;
    return true;
}

} // namespace

void WeatherFileInfo::Clear()
{
    FileName.clear();
    SendTime = -1.0;
    StartDate = -1.0;
    Name.clear();
    Description.clear();
    Period = -1;
    TimeStep = -1;
    North = South = West = East = 0.0;
    Loaded = false;
    Objects.clear();
}

bool WeatherFileInfo::LoadFromXml(const std::string& text)
{
    Loaded = false;
    if (text.empty())
        return false;
    try {
        const std::unique_ptr<Weather_File_Info> root =
            ParseWeatherXml(text, &WeatherxmlAcceptor_::parseWeather_File_Info);
        if (!root || !root->getCoverage())
            return false;
        FileName = root->FileName.value_or(std::string());
        Name = root->Name.value_or(std::string());
        Description = root->Description.value_or(std::string());
        Period = root->Period;
        TimeStep = root->TimeStep;
        WholeSeconds(root->SendTime, SendTime);
        WholeSeconds(root->StartDate, StartDate);
        const Weather_Req_Coverage& c = *root->getCoverage();
        North = c.North;
        South = c.South;
        West = c.West;
        East = c.East;
        for (int i = 0; i < root->getObjectCount(); ++i) {
            Objects.push_back(SubObjectOf(*root->getObjectAt(i)));
        }
        Loaded = true;
        return true;
    } catch (...) {
        return false;
    }
}

bool WeatherFileInfo::SaveToXml(std::string& text) const
{
    try {
        const WeatherxmlFactory& factory = weatherFactory();
        std::unique_ptr<Weather_File_Info> root(factory.createWeather_File_Info());
        if (!root)
            return false;
        root->setXmlHeader(std::string(kInfoProlog));
        root->setFileName(FileName);
        root->setName(Name);
        root->setDescription(Description);
        root->Period = Period;
        root->TimeStep = TimeStep;
        // The unset value -1.0 lies within the date range and passes through unchanged; a date
        // outside the range is written as 0.0.
        if (!WholeSeconds(StartDate, root->StartDate))
            root->StartDate = 0.0;
        if (!WholeSeconds(SendTime, root->SendTime))
            root->SendTime = 0.0;
        auto* coverage = factory.createWeather_Req_Coverage();
        if (!coverage)
            return false;
        root->setCoverage(coverage);
        coverage->North = North;
        coverage->South = South;
        coverage->West = West;
        coverage->East = East;
        for (const WeatherSub_Object& o : Objects) {
            auto* object = factory.createWeather_Sub_Object();
            if (!object)
                continue;
            root->addObject(object);
            object->setName(o.Name);
            object->setDescription(o.Description);
            object->HeaderWeight = o.HeaderWeight;
            object->Weight = o.Weight;
            object->id = o.id;
        }
        xmlBStringBuffer buffer;
        root->write(buffer, nullptr, nullptr, 0);
        // The caller's string is assigned last, so a failed save leaves it as it was.
        text = xmlBreakLinesAfterTags(buffer.data());
        return true;
    } catch (...) {
        return false;
    }
}

bool WeatherFileInfo::LoadFromFile(const QString& path)
{
    return LoadRecordFile(path, Loaded, [this](const std::string& text) { return LoadFromXml(text); });
}

bool WeatherFileInfo::SaveToFile(const QString& path) const
{
    try {
        std::string text;
        return SaveToXml(text) && SaveTextFileUtf16(path, text);
    } catch (...) {
        return false;
    }
}

WeatherSub_Object SubObjectOf(const Weather_Sub_Object& o)
{
    // The values go in by position, in the field order of WeatherSub_Object. Swapping the two
    // weights, here or there, would still compile.
    return {o.Name.value_or(std::string()), o.Description.value_or(std::string()), o.Weight, o.HeaderWeight, o.id};
}

QString WeatherInfoFileFor(const QString& dataPath)
{
    QString path = dataPath;
    while (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    QString name =
        path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
    name = WeatherDataBaseName(name);
    // DeleteInfo takes the empty path as a failure and removes nothing.
    if (name.isEmpty())
        return {};
    return PathUnder(WeatherInfoFolder(), name + QStringLiteral(".winfo"));
}
