// The zones of confidence of bathymetric data as the S-57 CATZOC table defines them.
#include "overlays/ZocTable.h"

namespace {

// Row 0 holds the column headings and rows 1 to 6 the categories A1, A2, B, C, D and U. ZocNote
// and ZocDepthAccuracyNote test these row and column numbers directly, so moving a row or column
// here means changing them too.
const char* const kCells[kZocRows][kZocColumns] = {
    {"ZOC", "Pos. Accuracy", "Dpt. Accuracy", "Seafloor Coverage", "Typical Survey Characteristics"},
    {"A1", "±5m + 5% depth", "= 0.50 + 1%d",
     "Full area search undertaken. Significant seafloor features detected and depths measured.\n",
     "Controlled, systematic survey high position and depth accuracy achieved using DGPS or a minimum three "
     "high quality lines of position (LOP) and a multibeam, channel or mechanical sweep system.\n"},
    {"A2", "± 20 m", "= 1.00 + 2%d",
     "Full area search undertaken. Significant seafloor features detected and depths measured.\n",
     "Controlled, systematic survey achieving position and depth accuracy less than ZOC A1 and using a "
     "modern "
     "survey echosounder and a sonar or mechanical sweep system.\n"},
    {"B", "± 50 m", "= 1.00 + 2%d",
     "Full seafloor coverage not achieved; uncharted features, hazardous to surface navigation are not "
     "expected but may exist.\n",
     "Controlled, systematic survey achieving similar depth. But lesser position accuracies than ZOC A2, "
     "using "
     "a modern survey echosounder, but no sonar or mechanical sweep system.\n"},
    {"C", "± 500 m", "= 2.00 + 5%d",
     "Full seafloor coverage not achieved, depth anomalies may be expected.\n",
     "Low accuracy survey or data collected on an opportunity basis such as soundings on passage.\n"},
    {"D", "worse than ZOC C\n", "worse than ZOC C\n",
     "Full seafloor coverage not achieved, large depth anomalies may be expected.\n",
     "Poor quality data or data that cannot be quality assessed due to lack of information.\n"},
    {"U", "Unassessed", "Unassessed", "Unassessed",
     "The quality of the bathymetric data has yet to be assessed.\n"},
};

// The note for the heading in column 0.
constexpr const char* kGeneralNote =
    "ZOC:\nThe allocation of a ZOC indicates that particular data meets minimum criteria for position and "
    "depth accuracy and seafloor coverage defined in this Table. ZOC categories reflect a charting standard "
    "and "
    "not just a hydrographic survey standard. Depth and position accuracies specified for each ZOC category "
    "refer to the errors of the final depicted soundings and include not only survey errors but also other "
    "errors introduced in the chart production process. Data may be further qualified by Object Class "
    "\"Quality of Data\" (M_QUAL) sub-attributes as follows:\n"
    "a) Positional Accuracy (POSACC) and Sounding Accuracy (SOUACC) may be used to indicate that a higher "
    "position or depth accuracy has been achieved than defined in this Table (e.g. a survey where full "
    "seafloor "
    "coverage was not achieved could not be classified higher than ZOC B; however, if the position accuracy "
    "was, for instance, ± 15 metres, the sub-attribute POSACC could be used to indicate this).\n"
    "b) Swept areas where the clearance depth is accurately known but the actual seabed depth is not "
    "accurately known may be accorded a 'higher' ZOC (i.e. A1 or A2) providing positional and depth "
    "accuracies of the swept depth meets the criteria in this Table. In this instance, Depth Range Value 1 "
    "(DRVAL1) may be used to specify the swept depth. The position accuracy criteria apply to the boundaries "
    "of swept areas.\n"
    "c) SURSTA, SUREND and TECSOU may be used to indicate the start and end dates of the survey and the "
    "technique of sounding measurement.\n";

// The note for the heading in column 1.
constexpr const char* kPositionNote =
    "Position Accuracy:\nPosition Accuracy of depicted soundings at 95% CI (2.45 sigma) with respect to the "
    "given datum. It is the cumulative error and includes survey, transformation and digitizing errors etc. "
    "Position accuracy need not be rigorously computed for ZOCs B, C and D but may be estimated based on "
    "type "
    "of equipment, calibration regime, historical accuracy etc.\n";

constexpr const char* kDepthNote =
    "Depth Accuracy:\nDepth accuracy of depicted soundings = a + (b*d)/100 at 95% CI (2.00 sigma), where d = "
    "depth in metres at the critical depth. Depth accuracy need not be rigorously computed for ZOCs B, C and "
    "D "
    "but may be estimated based on type of equipment, calibration regime, historical accuracy etc.\n";

// The note for the heading in column 4.
constexpr const char* kSurveyNote =
    "Typical Survey Characteristics:\nTypical Survey Characteristics - These descriptions should be seen as "
    "indicative examples only. 19 S-57 Supplement No. 2 June 2009\n";

// One text for each of the rows 1 to 4, in table order and without the heading, so row r is found
// at index r - 1. The figures follow from the row's formula: ZOC C at 1000 m gives 2.00 + 50 = 52
// m. A changed formula in kCells needs new figures here.
const char* const kDepthExamples[] = {
    "ZOC A1:\nDepth\t(Accuracy)\n10 m\t(± 0.6 m)\n30 m\t(± 0.8 m)\n100 m\t(± 1.5 m)\n1000 m\t(± 10.5 m)\n",
    "ZOC A2:\nDepth\t(Accuracy)\n10 m\t(± 1.2 m)\n30 m\t(± 1.6 m)\n100 m\t(± 3.0 m)\n1000 m\t(± 21.0 m)\n",
    "ZOC B:\nDepth\t(Accuracy)\n10 m\t(± 1.2 m)\n30 m\t(± 1.6 m)\n100 m\t(± 3.0 m)\n1000 m\t(± 21.0 m)\n",
    "ZOC C:\nDepth\t(Accuracy)\n10 m\t(± 2.5 m)\n30 m\t(± 3.5 m)\n100 m\t(± 7.0 m)\n1000 m\t(± 52.0 m)\n",
};

// Goes with the coverage cells of A1 and A2, the two rows whose text speaks of significant
// seafloor features.
constexpr const char* kSeafloorNote =
    "Significant seafloor features:\nSignificant seafloor features are defined as those rising above "
    "depicted "
    "depths by more than:\n"
    "\tDepth\tFeature\n"
    "a.\t<40 m\t2 m\n"
    "b.\t>40 m\t10% depth\n"
    "A full seafloor search indicates that a systematic method of exploring the seafloor has been undertaken "
    "using equipment such as side scan sonar, multibeam echosounders or mechanical sweep systems to detect "
    "significant seafloor features.\n";

// Stands alone for A1 and comes first in the joined note for A2 and B.
constexpr const char* kSystematicNote = "Controlled, systematic surveys:\nSurveys comprising planned survey "
                                        "lines, on a geodetic datum that can be "
                                        "transformed to WGS 84.\n";

// The leading line break leaves an empty line after the systematic-survey note, to which this text
// is appended.
constexpr const char* kEchosounderNote = "\nModern survey echosounder:\nA high precision single beam depth "
                                         "measuring equipment, generally including "
                                         "all survey echosounders designed post 1970. (See also 1.Cl.42)\n";

} // namespace

// The bounds are checked before the table is read, so any row or column outside it gives an empty
// string. The texts are decoded as UTF-8 because of the ± signs.
QString ZocCellText(int row, int col)
{
    if (row < 0 || row >= kZocRows || col < 0 || col >= kZocColumns)
        return {};
    return QString::fromUtf8(kCells[row][col]);
}

// True for the depth cells of A1, A2, B and C, which hold a formula. D and U have only words
// there, and the heading has a note of its own. ZocNote relies on this range to index
// kDepthExamples, so the two must change together.
bool ZocDepthAccuracyNote(int row, int col)
{
    return col == 2 && row >= 1 && row <= 4;
}

QString ZocNote(int row, int col)
{
    // The heading row is settled completely here, so the tests below see other rows only.
    if (row == 0) {
        switch (col) {
        case 0:
            return QString::fromUtf8(kGeneralNote);
        case 1:
            return QString::fromUtf8(kPositionNote);
        case 2:
            return QString::fromUtf8(kDepthNote);
        case 4:
            return QString::fromUtf8(kSurveyNote);
        // The seafloor coverage heading, column 3, has no note and ends here, as does a column
        // outside the table.
        default:
            return {};
        }
    }
    // Rows 1 to 4 become indexes 0 to 3, which are exactly the entries of the examples.
    if (ZocDepthAccuracyNote(row, col))
        return QString::fromUtf8(kDepthExamples[row - 1]);
    if (col == 3 && (row == 1 || row == 2))
        return QString::fromUtf8(kSeafloorNote);
    if (col == 4 && row == 1)
        return QString::fromUtf8(kSystematicNote);
    // The survey texts of A2 and B name both a systematic survey and a modern survey echosounder,
    // so they get both explanations.
    if (col == 4 && (row == 2 || row == 3))
        return QString::fromUtf8(kSystematicNote) + QString::fromUtf8(kEchosounderNote);
    // The remaining cells have no note, among them the category names, the position accuracies and
    // the whole of rows D and U.
    return {};
}

// The first three columns have fixed widths. Of the last two, one gets a width chosen by the
// window's size and the other takes what is left of the grid.
std::array<int, kZocColumns> ZocColumnWidths(int windowWidth, int gridWidth, int scrollBarWidth)
{
    std::array<int, kZocColumns> w{40, 100, 100, 0, 0};
    // These starting values hold for windows up to 575 wide.
    int fixedCol = 3;
    int fixedWidth = 115;
    // The limits are tested from the widest down, and the first that fits decides both the fixed
    // column and its width. A window of 1090 fixes column 3 at 400, one of 1000 fixes column 4 at
    // 420, and one of 876 falls to the next step and fixes column 3 at 185.
    if (windowWidth >= 1090) {
        fixedWidth = 400;
    } else if (windowWidth > 876) {
        fixedCol = 4;
        fixedWidth = 420;
    } else if (windowWidth > 650) {
        fixedWidth = 185;
    } else if (windowWidth > 575) {
        fixedCol = 4;
        fixedWidth = 192;
    }
    w[fixedCol] = fixedWidth;
    // The five columns, the scroll bar and 6 pixels add up to the grid's width. For a window of
    // 1000, a grid of 980 and a scroll bar of 17, column 3 gets 980 - 420 - 240 - 6 - 17 = 297.
    w[fixedCol == 3 ? 4 : 3] = gridWidth - fixedWidth - w[2] - w[1] - w[0] - 6 - scrollBarWidth;
    return w;
}
