// S-57 cells through GDAL's S-57 driver, geometry from the cell's primitives.
#include "engine/import/S57Reader.h"

#include "engine/import/S57Dictionary.h"
#include "engine/import/S57DirectReader.h"
#include "engine/import/S57Geometry.h"
#include "engine/import/S57Values.h"
#include "engine/store/ObjectId.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace ce {

namespace {

// Reads an S-57 cell into an S57Cell, by the direct reader first and through GDAL when that is not
// chosen or does not succeed. On the GDAL path, Read opens the dataset, takes the dataset
// identification, loads all nodes and edges into maps, then walks the feature layers, converting
// attributes and relations and building geometry from the maps. GDAL's messages are captured
// during all of this, and Read checks after each stage whether one of them was a failure.
// PrepareGdal must run before the first open, which Read sees to itself.
constexpr std::int32_t kPosAccS57Reader = 401;
constexpr std::int32_t kQuaPosS57Reader = 402;

// ---- GDAL set-up ----

bool WriteFileAside(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the earlier table in place; commit also reports errors of the write before it.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    return f.commit();
}

// An unreadable file and an empty one both give an empty array; the caller decides which tables it
// can't do without.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a catalogue folder of the GDAL tables plus the dictionary's own classes and attributes,
// and points the driver at it. Any early return leaves the driver's setting as it was.
void PointDriverAtExtendedCatalogue()
{
    if (CPLGetConfigOption("S57_CSV", nullptr))
        return; // the user chose a catalogue
    const QString gdal = S57Dictionary::GdalCatalogueFolder();
    if (gdal.isEmpty())
        return;
    // The driver reads these tables for every cell: they live where no other user can change them.
    const QString runtime = UserRuntimeFolder();
    const QString folder = runtime.isEmpty() ? QString() : runtime + QStringLiteral("/s57-catalogue");
    if (folder.isEmpty() || !EnsurePrivateFolder(folder))
        return;
    const QDir in(gdal), out(folder);
    QByteArray classes = ReadAll(in.filePath("s57objectclasses.csv"));
    QByteArray attributes = ReadAll(in.filePath("s57attributes.csv"));
    const QByteArray values = ReadAll(in.filePath("s57expectedinput.csv"));
    const QByteArray agencies = ReadAll(in.filePath("s57agencies.csv"));
    // The class and attribute tables are required; the other two are copied even when empty.
    if (classes.isEmpty() || attributes.isEmpty())
        return;
    // Without a final line break the first added row would run into the last existing one.
    if (!classes.endsWith('\n'))
        classes += '\n';
    if (!attributes.endsWith('\n'))
        attributes += '\n';
    classes += QByteArray::fromStdString(S57Dictionary::ExtraClassLines());
    attributes += QByteArray::fromStdString(S57Dictionary::ExtraAttributeLines());
    // The option is set only once all four files are written, so the driver is not sent to a
    // half-filled folder.
    if (WriteFileAside(out.filePath("s57objectclasses.csv"), classes) &&
        WriteFileAside(out.filePath("s57attributes.csv"), attributes) &&
        WriteFileAside(out.filePath("s57expectedinput.csv"), values) &&
        WriteFileAside(out.filePath("s57agencies.csv"), agencies))
        CPLSetConfigOption("S57_CSV", QFile::encodeName(folder).constData());
}

// Collects GDAL's messages of the current thread while it lives.
class MessageCapture {
public:
    // The driver's texts name the file it reads by its whole path, here a staging folder of no meaning to
    // the operator: `folder` is left out of them, so they name the cell file alone.
    MessageCapture(std::vector<S57Message>& sink, std::string folder) : sink_(sink), folder_(std::move(folder))
    {
        // GDAL keeps a stack of handlers for each thread, so only messages raised on this thread
        // arrive here. The handler is given this object's address, which must therefore stay put.
        CPLPushErrorHandlerEx(&Handler, this);
    }
    // Pops the top of the thread's stack, so captures must end on the thread that made them and in
    // reverse order.
    ~MessageCapture() { CPLPopErrorHandler(); }
    // A copy would pop a handler it never pushed.
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // Stays true once a failure has come in; later successes don't clear it.
    bool Failed() const { return failed_; }

private:
    // GDAL calls this as a plain C function, so the object comes back through the handler's user
    // data.
    static void CPL_STDCALL Handler(CPLErr level, CPLErrorNum code, const char* text)
    {
        auto* self = static_cast<MessageCapture*>(CPLGetErrorHandlerUserData());
        if (!self || level == CE_Debug)
            return;
        std::string t = text ? text : "";
        while (!t.empty() && (t.back() == '\n' || t.back() == ' ' || t.back() == '.'))
            t.pop_back();
        for (char& c : t)
            if (c == '\n' || c == '\r')
                c = ' ';
        // An empty folder must be kept out of this loop: find would keep returning the same
        // position and erase nothing, without end. After an erase the search goes on from the same
        // place, where the following text has moved up.
        if (!self->folder_.empty())
            for (std::size_t at = t.find(self->folder_); at != std::string::npos; at = t.find(self->folder_, at))
                t.erase(at, self->folder_.size());
        self->sink_.push_back({static_cast<int>(level), static_cast<int>(code), t});
        // Warnings are collected too, but only failures and worse mark the read as failed.
        if (level >= CE_Failure)
            self->failed_ = true;
    }

    std::vector<S57Message>& sink_;
    std::string folder_;
    bool failed_ = false;
};

// Lets unique_ptr close the dataset through GDALClose on every way out of Read.
struct DatasetCloser {
    void operator()(GDALDataset* ds) const { GDALClose(GDALDataset::ToHandle(ds)); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;
using FeaturePtr = std::unique_ptr<OGRFeature, void (*)(OGRFeature*)>;

// Gives null at the end of the layer, which ends the callers' loops, but also after a read error;
// only MessageCapture tells the two apart. The deleter hands the feature back to GDAL.
FeaturePtr Next(OGRLayer* layer)
{
    return FeaturePtr(layer->GetNextFeature(), [](OGRFeature* f) { OGRFeature::DestroyFeature(f); });
}

// Degrees to the integer units of GeoPoint.
GeoPoint ToUnits(double lon, double lat)
{
    return {deg2nrm(lon), deg2nrm(lat)};
}

// ---- primitives ----

void CollectPoints(const OGRGeometry* g, std::vector<GeoPoint3D>& out)
{
    if (!g)
        return;
    // wkbFlatten removes the Z marking from the type, so points with and without depth take the
    // same case.
    switch (wkbFlatten(g->getGeometryType())) {
    case wkbPoint: {
        const auto* p = g->toPoint();
        // An empty point has no position to convert.
        if (!p->IsEmpty()) {
            const GeoPoint u = ToUnits(p->getX(), p->getY());
            out.push_back({u.lon, u.lat, p->getZ()});
        }
        break;
    }
    case wkbMultiPoint:
        for (const OGRPoint* p : *g->toMultiPoint()) {
            const GeoPoint u = ToUnits(p->getX(), p->getY());
            out.push_back({u.lon, u.lat, p->getZ()});
        }
        break;
    case wkbLineString: {
        const auto* l = g->toLineString();
        for (int i = 0; i < l->getNumPoints(); ++i) {
            const GeoPoint u = ToUnits(l->getX(i), l->getY(i));
            out.push_back({u.lon, u.lat, l->getZ(i)});
        }
        break;
    }
    // Other geometry types add no points.
    default:
        break;
    }
}

// The two indexes may be -1 when the layer has no such field; that attribute is then left out.
BlobAttributes SpatialAttributesS57Reader(const OGRFeature* f, int posacc, int quapos)
{
    BlobAttributes out;
    if (posacc >= 0 && f->IsFieldSetAndNotNull(posacc)) {
        const double v = f->GetFieldAsDouble(posacc);
        // The number the driver gives for a value present but empty, under PRESERVE_EMPTY_NUMBERS.
        // Here it drops the attribute, whereas FieldValue keeps a feature's attribute with an
        // empty value.
        if (v != kS57EmptyNumber)
            out.push_back({kPosAccS57Reader, Variant::R8(v)});
    }
    if (quapos >= 0 && f->IsFieldSetAndNotNull(quapos)) {
        const int v = f->GetFieldAsInteger(quapos);
        if (v != kS57EmptyNumber)
            out.push_back({kQuaPosS57Reader, Variant::I2(static_cast<std::int16_t>(v))});
    }
    return out;
}

// Every record of a primitive layer into `out` by its record id, with its positional accuracy and quality
// of position; `fill` reads the rest of a record.
template <class Primitive, class Fill>
void ReadPrimitives(OGRLayer* layer, std::unordered_map<std::uint32_t, Primitive>& out, Fill fill)
{
    const OGRFeatureDefn* defn = layer->GetLayerDefn();
    const int rcid = defn->GetFieldIndex("RCID");
    const int posacc = defn->GetFieldIndex("POSACC");
    const int quapos = defn->GetFieldIndex("QUAPOS");
    layer->ResetReading();
    // GetFeatureCount may give -1 when the count is not known without a full scan, so it is held
    // at 0 before the cast. The number only sizes the map.
    out.reserve(static_cast<std::size_t>(std::max<GIntBig>(0, layer->GetFeatureCount(FALSE))));
    for (auto f = Next(layer); f; f = Next(layer)) {
        Primitive primitive;
        fill(*f, primitive);
        primitive.attributes = SpatialAttributesS57Reader(f.get(), posacc, quapos);
        // If a record id comes twice, the later record replaces the earlier.
        out[static_cast<std::uint32_t>(f->GetFieldAsInteger(rcid))] = std::move(primitive);
    }
}

// The layer is null when the dataset has none of that name; the map then stays empty and linkages
// to it count as missing.
void ReadNodes(OGRLayer* layer, std::unordered_map<std::uint32_t, S57NodePrimitive>& out)
{
    if (!layer)
        return;
    ReadPrimitives(layer, out,
                   [](OGRFeature& f, S57NodePrimitive& n) { CollectPoints(f.GetGeometryRef(), n.points); });
}

// The end nodes are stored as record ids only; S57Geometry looks them up among the connected nodes
// and adds their positions around the inner points.
void ReadEdges(OGRLayer* layer, std::unordered_map<std::uint32_t, S57EdgePrimitive>& out)
{
    if (!layer)
        return;
    const OGRFeatureDefn* defn = layer->GetLayerDefn();
    const int start = defn->GetFieldIndex("NAME_RCID_0");
    const int end = defn->GetFieldIndex("NAME_RCID_1");
    // Shared by all edges to reuse its memory, so it must be cleared before each one.
    std::vector<GeoPoint3D> points;
    ReadPrimitives(layer, out, [&](OGRFeature& f, S57EdgePrimitive& e) {
        e.start = start >= 0 ? static_cast<std::uint32_t>(f.GetFieldAsInteger(start)) : 0;
        e.end = end >= 0 ? static_cast<std::uint32_t>(f.GetFieldAsInteger(end)) : 0;
        points.clear();
        CollectPoints(f.GetGeometryRef(), points);
        e.inner.reserve(points.size());
        for (const auto& p : points)
            e.inner.push_back({p.lon, p.lat});
    });
}

// ---- features ----

struct AttributeField {
    int index = -1;
    std::int32_t code = 0;
    // The type the dictionary wants, which chooses the conversion in FieldValue.
    VARTYPE vt = VT_BSTR;
    bool periodic = false;
    // The type the driver stores the field in. It can differ from the wanted one, so both are
    // kept.
    OGRFieldType fieldType = OFTString;
};

// Field positions within one layer, with -1 for a field the layer lacks. Layers differ in their
// fields, so a map holds only for the layer it was made from.
struct FieldMap {
    int rcid = -1, prim = -1, grup = -1, objl = -1, rver = -1, agen = -1, fidn = -1, fids = -1;
    int lnamRefs = -1, ffptRind = -1, nameRcnm = -1, nameRcid = -1, ornt = -1, usag = -1, mask = -1;
    std::vector<AttributeField> attributes;
};

// Sorts each field of the layer into a fixed slot or, if the dictionary knows its acronym, into
// the attribute list; what is neither is left out.
FieldMap MapFields(const OGRFeatureDefn* defn, const S57Dictionary& dictionary)
{
    FieldMap m;
    struct Fixed {
        const char* name;
        int FieldMap::*slot;
    };
    // Pairs each field name with the member that takes its index, so a new fixed field needs a
    // member in FieldMap and a row here.
    static const Fixed kFixed[] = {
        {"RCID", &FieldMap::rcid},          {"PRIM", &FieldMap::prim},
        {"GRUP", &FieldMap::grup},          {"OBJL", &FieldMap::objl},
        {"RVER", &FieldMap::rver},          {"AGEN", &FieldMap::agen},
        {"FIDN", &FieldMap::fidn},          {"FIDS", &FieldMap::fids},
        {"LNAM_REFS", &FieldMap::lnamRefs}, {"FFPT_RIND", &FieldMap::ffptRind},
        {"NAME_RCNM", &FieldMap::nameRcnm}, {"NAME_RCID", &FieldMap::nameRcid},
        {"ORNT", &FieldMap::ornt},          {"USAG", &FieldMap::usag},
        {"MASK", &FieldMap::mask},
    };
    for (int i = 0; i < defn->GetFieldCount(); ++i) {
        const OGRFieldDefn* fd = defn->GetFieldDefn(i);
        const char* name = fd->GetNameRef();
        bool fixed = false;
        for (const Fixed& f : kFixed)
            if (std::strcmp(name, f.name) == 0) {
                m.*(f.slot) = i;
                fixed = true;
                break;
            }
        // LNAM only joins the agency, feature number and subdivision, which are read from their
        // own fields.
        if (fixed || std::strcmp(name, "LNAM") == 0)
            continue;
        const S57AttributeInfo* a = dictionary.AttributeByAcronym(name);
        if (!a)
            continue; // driver fields that are not attributes (DEPTH and the like)
        m.attributes.push_back({i, a->code, a->vt, IsS57PeriodicDateAttribute(a->acronym), fd->GetType()});
    }
    return m;
}

// Reads a list from whichever form the driver stored it in: integers, strings or one
// comma-separated text. One item that is not an integer turns the whole value into text, so
// nothing of it is lost.
Variant ListValue(const OGRFeature* f, const AttributeField& a)
{
    std::vector<std::int16_t> values;
    if (a.fieldType == OFTIntegerList) {
        int n = 0;
        const int* v = f->GetFieldAsIntegerList(a.index, &n);
        for (int i = 0; i < n; ++i)
            values.push_back(static_cast<std::int16_t>(v[i]));
    } else if (a.fieldType == OFTStringList) {
        for (char** s = f->GetFieldAsStringList(a.index); s && *s; ++s) {
            std::int64_t v;
            if (!ParseS57Integer(*s, v))
                return TextValue(f->GetFieldAsString(a.index));
            values.push_back(static_cast<std::int16_t>(v));
        }
    } else {
        const char* text = f->GetFieldAsString(a.index);
        std::string item;
        // The loop has no condition because the terminator must still be handled as the end of the
        // last item; the break below ends it.
        for (const char* p = text;; ++p) {
            if (*p == ',' || *p == '\0') {
                std::int64_t v;
                // Empty items are passed over: "1,,4" gives 1 and 4.
                if (!item.empty()) {
                    if (!ParseS57Integer(item.c_str(), v))
                        return TextValue(text);
                    values.push_back(static_cast<std::int16_t>(v));
                }
                item.clear();
                if (*p == '\0')
                    break;
            } else {
                item.push_back(*p);
            }
        }
    }
    return S57ListValue(values);
}

// The attribute's value; false when the field is not set (the attribute is absent).
bool FieldValue(const OGRFeature* f, const AttributeField& a, Variant& out)
{
    // Absent and empty are different things: an unset field returns false and gives no attribute,
    // while an empty number returns true with an empty Variant.
    if (!f->IsFieldSetAndNotNull(a.index))
        return false;
    switch (a.vt) {
    case VT_I2:
    case VT_I4: {
        if (a.fieldType == OFTInteger || a.fieldType == OFTInteger64) {
            out = S57IntegerValue(f->GetFieldAsInteger64(a.index), a.vt);
        } else if (a.fieldType == OFTReal) {
            const double d = f->GetFieldAsDouble(a.index);
            out = d == kS57EmptyNumber ? Variant() : S57IntegerValue(static_cast<std::int64_t>(d), a.vt);
        } else {
            std::int64_t v;
            const char* text = f->GetFieldAsString(a.index);
            // Text that is no integer is kept as text rather than dropped.
            out = ParseS57Integer(text, v) ? S57IntegerValue(v, a.vt) : TextValue(text);
        }
        return true;
    }
    case VT_R8: {
        if (a.fieldType == OFTString) {
            const char* text = f->GetFieldAsString(a.index);
            char* end = nullptr;
            const double d = std::strtod(text, &end);
            // The whole text must be used up by the number: "12.5" gives 12.5, while "12m" and an
            // empty text stay text.
            out = *text && *end == '\0' ? Variant::R8(d) : TextValue(text);
        } else {
            const double d = f->GetFieldAsDouble(a.index);
            out = d == kS57EmptyNumber ? Variant() : Variant::R8(d);
        }
        return true;
    }
    // An array of 16-bit integers, the form of list attributes.
    case VT_ARRAY | VT_I2:
        out = ListValue(f, a);
        return true;
    case VT_DATE:
        out = S57DateValue(f->GetFieldAsString(a.index), a.periodic);
        return true;
    default:
        // Some drivers' lists belong to attributes wanted as one text; the items are joined by
        // commas, so "a" and "b" become "a,b".
        if (a.fieldType == OFTStringList) {
            std::string joined;
            for (char** s = f->GetFieldAsStringList(a.index); s && *s; ++s) {
                if (!joined.empty())
                    joined += ',';
                joined += *s;
            }
            out = TextValue(joined);
        } else {
            out = TextValue(f->GetFieldAsString(a.index));
        }
        return true;
    }
}

// Builds one linkage for each spatial reference from five parallel lists, where the same position
// in each list describes the same reference.
std::vector<S57Linkage> S57Linkages(const OGRFeature* f, const FieldMap& m)
{
    std::vector<S57Linkage> out;
    if (m.nameRcnm < 0 || m.nameRcid < 0 || !f->IsFieldSetAndNotNull(m.nameRcid))
        return out;
    int nRcnm = 0, nRcid = 0, nOrnt = 0, nUsag = 0, nMask = 0;
    const int* rcnm = f->GetFieldAsIntegerList(m.nameRcnm, &nRcnm);
    const int* rcid = f->GetFieldAsIntegerList(m.nameRcid, &nRcid);
    const int* ornt = m.ornt >= 0 ? f->GetFieldAsIntegerList(m.ornt, &nOrnt) : nullptr;
    const int* usag = m.usag >= 0 ? f->GetFieldAsIntegerList(m.usag, &nUsag) : nullptr;
    const int* mask = m.mask >= 0 ? f->GetFieldAsIntegerList(m.mask, &nMask) : nullptr;
    // A reference needs both record name and id, so the shorter of the two lists sets the count.
    out.resize(static_cast<std::size_t>(std::min(nRcnm, nRcid)));
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        S57Linkage& l = out[static_cast<std::size_t>(i)];
        l.rcnm = static_cast<std::uint16_t>(rcnm[i]);
        l.rcid = static_cast<std::uint32_t>(rcid[i]);
        // 255 is the S-57 code for no value. With 4 references and 3 orientations, the fourth gets
        // 255 and is not taken as reversed.
        l.ornt = i < nOrnt ? ornt[i] : 255;
        l.usag = i < nUsag ? usag[i] : 255;
        l.mask = i < nMask ? mask[i] : 255;
    }
    return out;
}

// Without a DSID layer or record the defaults of S57DatasetInfo are returned and it is no error
// here.
S57DatasetInfo ReadDatasetInfo(GDALDataset* ds)
{
    S57DatasetInfo info;
    OGRLayer* layer = ds->GetLayerByName("DSID");
    if (!layer)
        return info;
    layer->ResetReading();
    auto f = Next(layer);
    if (!f)
        return info;
    // A field that is absent or unset gives an empty text; the lambda after it gives 0 in the same
    // cases.
    auto text = [&](const char* name) {
        const int i = f->GetFieldIndex(name);
        return i >= 0 && f->IsFieldSetAndNotNull(i) ? std::string(f->GetFieldAsString(i)) : std::string();
    };
    auto integer = [&](const char* name) {
        const int i = f->GetFieldIndex(name);
        return i >= 0 && f->IsFieldSetAndNotNull(i) ? f->GetFieldAsInteger(i) : 0;
    };
    info.datasetName = text("DSID_DSNM");
    info.edition = text("DSID_EDTN");
    info.update = text("DSID_UPDN");
    info.applicationDate = text("DSID_UADT");
    info.issueDate = text("DSID_ISDT");
    {
        const int i = f->GetFieldIndex("DSID_STED");
        info.s57Edition = i >= 0 ? f->GetFieldAsDouble(i) : 0.0;
    }
    info.comment = text("DSID_COMT");
    // The tables pair a subfield name with the member it fills; the prefix makes the driver's
    // field name, first for DSID, then for DSPM.
    for (const S57InfoNumber& n : kS57DsidNumbers)
        info.*n.member = integer(("DSID_" + std::string(n.subfield)).c_str());
    for (const S57InfoNumber& n : kS57DspmNumbers)
        info.*n.member = integer(("DSPM_" + std::string(n.subfield)).c_str());
    return info;
}

// Names the layers the feature loop must skip. Faces and the dataset record are among them
// although they are not read into the primitive maps.
bool IsPrimitiveLayer(const char* name)
{
    return std::strcmp(name, "IsolatedNode") == 0 || std::strcmp(name, "ConnectedNode") == 0 ||
           std::strcmp(name, "Edge") == 0 || std::strcmp(name, "Face") == 0 || std::strcmp(name, "DSID") == 0;
}

} // namespace

void S57Reader::PrepareGdal()
{
    // Threads that come in at the same time wait until the first has finished the set-up.
    static std::once_flag once;
    std::call_once(once, [] {
        // The catalogue option is set before the drivers are registered, so it is in force before
        // any cell is opened.
        PointDriverAtExtendedCatalogue();
        GDALAllRegister();
    });
}

namespace {
// Shared by the whole process, and atomic because it may be set while another thread reads. Read
// looks at it once per call, so a change counts from the next cell.
std::atomic<S57ReadPath> g_readPath{S57ReadPath::Direct};
} // namespace

void S57Reader::SetReadPath(S57ReadPath path)
{
    g_readPath = path;
}

S57ReadPath S57Reader::ReadPath()
{
    return g_readPath;
}

bool S57Reader::Read(const QString& path, S57Cell* out, std::string* error)
{
    PrepareGdal();
    // The direct reader's error text is not asked for: on failure the GDAL path reads the file
    // again and gives the message.
    if (g_readPath == S57ReadPath::Direct && S57DirectReader::Read(path, out, nullptr))
        return true;
    S57Cell cell;
    // Everything up to the last dot: "ABC.000" gives "ABC". The name goes into every identifier
    // made below, so the same file under another name gives other identifiers.
    cell.name = QFileInfo(path).completeBaseName().toStdString();
    const S57Dictionary& dictionary = S57Dictionary::Instance();
    // Adds the first failure among the captured messages to the text and hands all messages to the
    // caller, even though the rest of the cell is withheld.
    auto fail = [&](std::string text) {
        for (const S57Message& m : cell.messages)
            if (m.level >= CE_Failure) {
                text += ": " + m.text;
                break;
            }
        if (error)
            *error = text;
        if (out)
            out->messages = cell.messages;
        return false;
    };

    // Must come after `cell`, whose message list it writes to, and before the open, so that
    // messages from opening are captured.
    MessageCapture capture(cell.messages,
                           QFile::encodeName(QFileInfo(path).path() + QLatin1Char('/')).toStdString());
    // Soundings stay one point set per feature with their depths as z; the driver refuses
    // ADD_SOUNDG_DEPTH unless the soundings are split, so it is left off.
    static const char* const kOptions[] = {
        "RETURN_PRIMITIVES=ON", "RETURN_LINKAGES=ON",        "LNAM_REFS=ON",      "SPLIT_MULTIPOINT=OFF",
        "UPDATES=APPLY",        "PRESERVE_EMPTY_NUMBERS=ON", "RECODE_BY_DSSI=ON", nullptr};
    // Only the S-57 driver may try the file; otherwise another format's driver could open it.
    static const char* const kDrivers[] = {"S57", nullptr};
    const QByteArray file = QFile::encodeName(path);
    DatasetPtr ds(
        GDALDataset::Open(file.constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, kDrivers, kOptions, nullptr));
    if (!ds)
        return fail("not readable as an S-57 cell");

    cell.info = ReadDatasetInfo(ds.get());
    // The end of a layer and a read error look alike to the loops, so each stage is followed by
    // this check.
    if (capture.Failed())
        return fail("the cell could not be read");

    // All primitives must be in the maps before the first feature, since each feature's geometry
    // is looked up there.
    S57Primitives prims;
    ReadNodes(ds->GetLayerByName("IsolatedNode"), prims.isolated);
    ReadNodes(ds->GetLayerByName("ConnectedNode"), prims.connected);
    ReadEdges(ds->GetLayerByName("Edge"), prims.edges);
    if (capture.Failed())
        return fail("the cell's geometry could not be read");

    for (int li = 0; li < ds->GetLayerCount(); ++li) {
        OGRLayer* layer = ds->GetLayer(li);
        if (!layer || IsPrimitiveLayer(layer->GetName()))
            continue;
        const FieldMap m = MapFields(layer->GetLayerDefn(), dictionary);
        // A layer without an object class field can't hold S-57 features.
        if (m.objl < 0)
            continue;
        // The geometry comes from the primitives instead, so the driver is told to leave out its
        // own.
        const char* ignored[] = {"OGR_GEOMETRY", nullptr};
        layer->SetIgnoredFields(ignored);
        layer->ResetReading();
        for (auto f = Next(layer); f; f = Next(layer)) {
            S57Feature feature;
            feature.objl = f->GetFieldAsInteger(m.objl);
            feature.prim = m.prim >= 0 ? f->GetFieldAsInteger(m.prim) : 255;
            feature.grup = m.grup >= 0 ? f->GetFieldAsInteger(m.grup) : 0;
            feature.recordVersion = m.rver >= 0 ? f->GetFieldAsInteger(m.rver) : 0;
            feature.recordId = m.rcid >= 0 ? static_cast<std::uint32_t>(f->GetFieldAsInteger(m.rcid)) : 0;
            feature.agency = m.agen >= 0 ? static_cast<std::uint16_t>(f->GetFieldAsInteger(m.agen)) : 0;
            // Feature numbers are unsigned 32-bit. GDAL's 32-bit getter would hold 3000000000 at
            // 2147483647, so the 64-bit one is used and the result narrowed.
            feature.featureNumber =
                m.fidn >= 0 ? static_cast<std::uint32_t>(f->GetFieldAsInteger64(m.fidn)) : 0;
            feature.subdivision = m.fids >= 0 ? static_cast<std::uint16_t>(f->GetFieldAsInteger(m.fids)) : 0;
            // Must be set before the geometry is built, because the faces of an area take this
            // identifier.
            feature.guid =
                MakeObjectGuid(feature.agency, feature.featureNumber, feature.subdivision, cell.name);
            feature.attributes.reserve(m.attributes.size());
            for (const AttributeField& a : m.attributes) {
                Variant v;
                if (FieldValue(f.get(), a, v))
                    feature.attributes.push_back({a.code, std::move(v)});
            }
            if (m.lnamRefs >= 0 && f->IsFieldSetAndNotNull(m.lnamRefs)) {
                int nRind = 0;
                const int* rind = m.ffptRind >= 0 ? f->GetFieldAsIntegerList(m.ffptRind, &nRind) : nullptr;
                int k = 0;
                // k moves on with every name, also one skipped as unreadable, so that rind[k]
                // stays with its own reference: if the second of three names fails, the third
                // still takes rind[2].
                for (char** s = f->GetFieldAsStringList(m.lnamRefs); s && *s; ++s, ++k) {
                    const auto id = ParseLongName(*s);
                    if (!id)
                        continue;
                    // The target is named by the same rule as a feature's own guid, so a relation
                    // matches its feature whichever of the two is read first. A missing relation
                    // code gives 0.
                    feature.relations.push_back(
                        {MakeObjectGuid(id->agency, id->featureNumber, id->subdivision, cell.name),
                         k < nRind ? rind[k] : 0});
                }
            }
            // missingPrimitives is passed for every feature and so adds up over the cell.
            feature.geometry =
                BuildS57Geometry(prims, cell.name, feature, S57Linkages(f.get(), m), cell.missingPrimitives);
            // Features without geometry stay in the cell; hasBounds tells whether the bounds may
            // be used.
            feature.hasBounds = GeometryBounds(feature.geometry, &feature.bounds);
            cell.features.push_back(std::move(feature));
        }
        if (capture.Failed())
            return fail("the cell's features could not be read");
    }
    // The result is handed over only after every layer has been read, and `out` may be null when
    // the caller only wants to know whether the cell reads.
    if (out)
        *out = std::move(cell);
    return true;
}

} // namespace ce
