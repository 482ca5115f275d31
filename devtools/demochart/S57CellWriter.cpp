// Encodes one generated cell as an S-57 base cell (.000) through GDAL's S-57 writer.
#include "devtools/demochart/S57CellWriter.h"

#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace demochart {

namespace {

// Turns a cell and its topology into an S-57 file by filling GDAL layers record by record.
// WriteS57Cell runs one Writer and converts its exceptions into a false return and a message. The
// Writer first numbers the features and counts the records, because the header options need the
// counts when the dataset is created. Nodes, edges and features follow, each pointing back by
// record id to the ones before it. Ids are the position in the topology vector plus one, so the
// vectors must keep their order throughout. Closing the dataset is the last step that can fail.
struct DatasetCloser {
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;
using FeaturePtr = std::unique_ptr<OGRFeature, decltype(&OGRFeature::DestroyFeature)>;

// GDAL keeps its last message until it is reset, so callers clear the error state before the call
// they want to report on. With no message pending the text is `what` alone, without a trailing
// colon.
std::string LastGdalError(const std::string& what)
{
    const char* msg = CPLGetLastErrorMsg();
    return what + (msg && *msg ? std::string(": ") + msg : std::string());
}

// The prefix has to stand at position 0: "M_COVR" counts as meta, a class with "M_" further along
// does not.
bool IsMeta(const std::string& objectClass)
{
    return objectClass.rfind("M_", 0) == 0;
}

// LNAM as the driver spells it: agency, feature id, subdivision in hexadecimal.
std::string Lnam(int agency, int fidn, int fids)
{
    // 4 + 8 + 4 hex digits and the terminating zero. The 0xffff masks keep agency and subdivision
    // at four digits, as a wider value would push the last digits out of the buffer. Agency 1,
    // feature 500003, subdivision 1 gives 00010007A1230001.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%04X%08X%04X", agency & 0xffff, static_cast<unsigned>(fidn),
                  fids & 0xffff);
    return buf;
}

// Holds references to the cell and the topology, so both must outlive it. The topology must have
// been built from this same cell, since its features name their objects by index into
// cell.objects.
class Writer {
public:
    Writer(const CellContent& cell, const Topology& topo) : cell_(cell), topo_(topo) {}

    void Write(const std::string& path)
    {
        // The flag is shared by all Writer instances, so the drivers are registered once per
        // process even when several cells are written or threads compete.
        static std::once_flag registered;
        std::call_once(registered, [] { GDALAllRegister(); });
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("S57");
        if (!driver)
            throw std::runtime_error("GDAL has no S57 driver");

        // Must come before any feature is written: a master may refer to a slave that is written
        // later, and needs its number already.
        AssignFeatureIds();
        // Meta and geo features are counted apart because the header has a separate count for
        // each. The same IsMeta test steers the two passes below, so counts and records agree.
        int meta = 0, geo = 0;
        for (const TopoFeature& f : topo_.features)
            (IsMeta(cell_.objects[f.object].objectClass) ? meta : geo)++;

        const CellSpec& s = cell_.header;
        CPLStringList options;
        options.SetNameValue("S57_EXPP", "1");
        options.SetNameValue("S57_INTU", std::to_string(s.intendedUsage).c_str());
        options.SetNameValue("S57_EDTN", s.edition.c_str());
        options.SetNameValue("S57_UPDN", "0");
        options.SetNameValue("S57_UADT", s.issueDate.c_str());
        options.SetNameValue("S57_ISDT", s.issueDate.c_str());
        options.SetNameValue("S57_STED", "03.1");
        options.SetNameValue("S57_AGEN", std::to_string(s.agency).c_str());
        options.SetNameValue("S57_COMT", s.comment.c_str());
        options.SetNameValue("S57_AALL", "0");
        options.SetNameValue("S57_NALL", "0");
        options.SetNameValue("S57_NOMR", std::to_string(meta).c_str());
        options.SetNameValue("S57_NOGR", std::to_string(geo).c_str());
        options.SetNameValue("S57_NOLR", "0");
        options.SetNameValue("S57_NOIN", std::to_string(topo_.isolated.size()).c_str());
        options.SetNameValue("S57_NOCN", std::to_string(topo_.connectedNodes.size()).c_str());
        options.SetNameValue("S57_NOED", std::to_string(topo_.edges.size()).c_str());
        options.SetNameValue("S57_HDAT", "2");  // WGS 84
        options.SetNameValue("S57_VDAT", "17"); // heights above mean high water springs
        options.SetNameValue("S57_SDAT", "23"); // soundings below lowest astronomical tide
        options.SetNameValue("S57_CSCL", std::to_string(s.compilationScale).c_str());
        // Factors by which real values become the integers stored in the file. A position of 1.5
        // degrees is stored as 15000000, and a depth of 7.4 m as 74, so depths keep one decimal.
        options.SetNameValue("S57_COMF", "10000000");
        options.SetNameValue("S57_SOMF", "10");

        CPLErrorReset();
        ds_.reset(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, options.List()));
        if (!ds_)
            throw std::runtime_error(LastGdalError("cannot create " + path));

        WriteIsolatedNodes();
        WriteConnectedNodes();
        WriteEdges();
        // Meta features go out first, then the rest. WriteFeature gets the topology index, not the
        // output position, so ids don't depend on the pass: with a depth area at index 0 and an M_
        // object at index 1, record 2 is written before record 1.
        for (bool metaPass : {true, false})
            for (size_t i = 0; i < topo_.features.size(); ++i)
                if (IsMeta(cell_.objects[topo_.features[i].object].objectClass) == metaPass)
                    WriteFeature(i);

        // Ownership is taken from ds_ so that the dataset is closed here exactly once and a
        // failure while closing can still be reported. If an exception leaves earlier, ds_ closes
        // it in its destructor, where errors go unseen.
        GDALDataset* ds = ds_.release();
        CPLErrorReset();
        GDALClose(ds);
        // The error state is what tells whether closing worked. Warnings rank below CE_Failure and
        // let the cell pass.
        if (CPLGetLastErrorType() >= CE_Failure)
            throw std::runtime_error(LastGdalError("cannot finish " + path));
    }

private:
    OGRLayer* Layer(const char* name)
    {
        // The dataset owns the layer, so the pointer is valid only until the dataset is closed and
        // must not be freed.
        OGRLayer* layer = ds_->GetLayerByName(name);
        if (!layer)
            throw std::runtime_error(std::string("the S-57 writer has no layer ") + name);
        return layer;
    }

    FeaturePtr NewFeature(OGRLayer* layer)
    {
        return FeaturePtr(OGRFeature::CreateFeature(layer->GetLayerDefn()), &OGRFeature::DestroyFeature);
    }

    void Create(OGRLayer* layer, OGRFeature* f, const std::string& what)
    {
        // Both signs of failure are checked, the return code and the error state, since a driver
        // can raise an error and still return success. The reset keeps an older error from being
        // blamed on this record.
        CPLErrorReset();
        if (layer->CreateFeature(f) != OGRERR_NONE || CPLGetLastErrorType() >= CE_Failure)
            throw std::runtime_error(LastGdalError("cannot write " + what));
    }

    // RCNM and RCID together are the key by which edges and features refer to this record. RCID
    // starts at 1 in each record type, so isolated node 1 and edge 1 are different records.
    static void SetPrimitiveId(OGRFeature* f, int rcnm, int rcid)
    {
        f->SetField("RCNM", rcnm);
        f->SetField("RCID", rcid);
        f->SetField("RVER", 1);
        f->SetField("RUIN", 1);
    }

    void WriteIsolatedNodes()
    {
        OGRLayer* layer = Layer("IsolatedNode");
        for (size_t i = 0; i < topo_.isolated.size(); ++i) {
            const TopoIsolatedNode& n = topo_.isolated[i];
            FeaturePtr f = NewFeature(layer);
            SetPrimitiveId(f.get(), kRcnmIsolatedNode, static_cast<int>(i) + 1);
            // Without depths the node is a single point and only points[0] is used. With depths it
            // is a sounding cluster, where depths[k] belongs to points[k] and becomes its Z value,
            // so both vectors need the same length.
            if (n.depths.empty()) {
                // SetGeometry copies its argument, so the temporary point may die at the end of
                // the statement. The same holds for the local geometries passed to it below.
                f->SetGeometry(
                    std::make_unique<OGRPoint>(FromGrid(n.points[0].x), FromGrid(n.points[0].y)).get());
            } else {
                OGRMultiPoint mp;
                for (size_t k = 0; k < n.points.size(); ++k) {
                    OGRPoint p(FromGrid(n.points[k].x), FromGrid(n.points[k].y), n.depths[k]);
                    mp.addGeometry(&p);
                }
                f->SetGeometry(&mp);
            }
            Create(layer, f.get(), "isolated node");
        }
    }

    void WriteConnectedNodes()
    {
        OGRLayer* layer = Layer("ConnectedNode");
        for (size_t i = 0; i < topo_.connectedNodes.size(); ++i) {
            FeaturePtr f = NewFeature(layer);
            SetPrimitiveId(f.get(), kRcnmConnectedNode, static_cast<int>(i) + 1);
            OGRPoint p(FromGrid(topo_.connectedNodes[i].x), FromGrid(topo_.connectedNodes[i].y));
            f->SetGeometry(&p);
            Create(layer, f.get(), "connected node");
        }
    }

    void WriteEdges()
    {
        OGRLayer* layer = Layer("Edge");
        for (size_t i = 0; i < topo_.edges.size(); ++i) {
            const TopoEdge& e = topo_.edges[i];
            FeaturePtr f = NewFeature(layer);
            SetPrimitiveId(f.get(), kRcnmEdge, static_cast<int>(i) + 1);
            // The edge record holds only the vertices between its nodes.
            OGRLineString line;
            // A straight edge between two nodes has no interior vertices and leaves the line
            // empty; its shape then comes from the nodes alone.
            for (GridXY v : e.interior)
                line.addPoint(FromGrid(v.x), FromGrid(v.y));
            f->SetGeometry(&line);
            // These are already record ids counted from 1, as WriteConnectedNodes assigns them, so
            // they are written without an offset.
            const int nodes[2] = {e.startNode, e.endNode};
            for (int k = 0; k < 2; ++k) {
                const std::string sfx = "_" + std::to_string(k);
                f->SetField(("NAME_RCNM" + sfx).c_str(), kRcnmConnectedNode);
                f->SetField(("NAME_RCID" + sfx).c_str(), nodes[k]);
                // Orientation, usage and mask describe how a feature uses an edge. A reference
                // from an edge to its node has none of them and carries the null value.
                f->SetField(("ORNT" + sfx).c_str(), kNull);
                f->SetField(("USAG" + sfx).c_str(), kNull);
                f->SetField(("TOPI" + sfx).c_str(), k + 1); // beginning node, end node
                f->SetField(("MASK" + sfx).c_str(), kNull);
            }
            Create(layer, f.get(), "edge");
        }
    }

    void AssignFeatureIds()
    {
        fidn_.resize(topo_.features.size());
        // -1 marks an object that has no feature in the topology. For four objects and features
        // belonging to objects 0, 2, 2, 3 the result is 0, -1, 1, 3: the first feature of an
        // object stands for it in references.
        firstFeatureOf_.assign(cell_.objects.size(), -1);
        for (size_t i = 0; i < topo_.features.size(); ++i) {
            // Unique per agency across the demo cells: the band leads the number.
            fidn_[i] = cell_.header.intendedUsage * 100000 + static_cast<int>(i) + 1;
            if (firstFeatureOf_[topo_.features[i].object] < 0)
                firstFeatureOf_[topo_.features[i].object] = static_cast<int>(i);
        }
    }

    void SetAttribute(OGRFeature* f, const ChartObject& o, const ChartAttribute& a)
    {
        const int idx = f->GetFieldIndex(a.acronym.c_str());
        // The layer of an object class has fields only for attributes defined for that class, so a
        // misplaced or misspelt acronym stops the cell here.
        if (idx < 0)
            throw std::runtime_error("attribute " + a.acronym + " is not defined for " + o.objectClass);
        const OGRFieldType type = f->GetFieldDefnRef(idx)->GetType();
        // Splits at commas and drops empty items. Only list fields use the pieces: "1,3" becomes
        // the integers 1 and 3, while a plain text field below gets the whole value with its
        // commas.
        const CPLStringList items(CSLTokenizeString2(a.value.c_str(), ",", 0));
        if (type == OFTStringList) {
            f->SetField(idx, items.List());
        } else if (type == OFTIntegerList) {
            std::vector<int> values;
            for (int k = 0; k < items.size(); ++k)
                values.push_back(std::atoi(items[k]));
            f->SetField(idx, static_cast<int>(values.size()), values.data());
        } else {
            f->SetField(idx, a.value.c_str());
        }
    }

    void WriteFeature(size_t index)
    {
        const TopoFeature& t = topo_.features[index];
        const ChartObject& o = cell_.objects[t.object];
        OGRLayer* layer = Layer(o.objectClass.c_str());
        FeaturePtr f = NewFeature(layer);
        f->SetField("RCID", static_cast<int>(index) + 1);
        f->SetField("PRIM", static_cast<int>(o.primitive));
        f->SetField("GRUP", o.group);
        f->SetField("RVER", 1);
        f->SetField("AGEN", cell_.header.agency);
        // Agency, FIDN and FIDS form the identity that Lnam spells out for references. The FIDS
        // value 1 must stay equal to the one passed to Lnam below, or masters would point at
        // features that don't exist.
        f->SetField("FIDN", fidn_[index]);
        f->SetField("FIDS", 1);

        // Five parallel lists: entry k of each describes the k-th spatial reference. They keep the
        // order of t.refs, because the edges of an area are listed in the order that walks its
        // rings.
        std::vector<int> rcnm, rcid, ornt, usag, mask;
        for (const SpatialRef& r : t.refs) {
            rcnm.push_back(r.rcnm);
            rcid.push_back(r.rcid);
            ornt.push_back(r.ornt);
            usag.push_back(r.usag);
            mask.push_back(r.mask);
        }
        const int n = static_cast<int>(t.refs.size());
        f->SetField("NAME_RCNM", n, rcnm.data());
        f->SetField("NAME_RCID", n, rcid.data());
        f->SetField("ORNT", n, ornt.data());
        f->SetField("USAG", n, usag.data());
        f->SetField("MASK", n, mask.data());

        if (!o.slaves.empty()) {
            CPLStringList refs;
            std::vector<int> rind;
            for (int slave : o.slaves) {
                // An index outside the object list throws and fails the cell. A slave that has no
                // feature is skipped, as there is no record to refer to, and when all are skipped
                // neither reference field is set.
                const int sf = firstFeatureOf_.at(slave);
                if (sf < 0)
                    continue;
                refs.AddString(Lnam(cell_.header.agency, fidn_[sf], 1).c_str());
                rind.push_back(2); // the referenced object is a slave of this one
            }
            if (!rind.empty()) {
                f->SetField("LNAM_REFS", refs.List());
                f->SetField("FFPT_RIND", static_cast<int>(rind.size()), rind.data());
            }
        }

        for (const ChartAttribute& a : o.attributes)
            SetAttribute(f.get(), o, a);
        Create(layer, f.get(), o.objectClass);
    }

    const CellContent& cell_;
    const Topology& topo_;
    DatasetPtr ds_;
    std::vector<int> fidn_;
    std::vector<int> firstFeatureOf_;
};

} // namespace

// `error` may be null, in which case the reason is dropped. On success it is left untouched.
bool WriteS57Cell(const std::string& path, const CellContent& cell, const Topology& topology,
                  std::string* error)
{
    try {
        Writer(cell, topology).Write(path);
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
}

} // namespace demochart
