// Writes small S-57 cells for the tests with GDAL's S-57 writer: primitives first (nodes and edges
// with their record ids), then features that point at them.
#pragma once

#include <QString>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <string>
#include <utility>
#include <vector>

namespace cetest {

// Turns calls into records of a new S-57 dataset, each going to the GDAL layer of its name. Edges
// point at connected nodes by record id, and features point at primitives by record name and id
// together, so the caller picks ids and uses the same ones again in the references. Whether the
// records were written gathers in one flag that ok() reports. Check ok() after construction,
// before adding records, and again before Close(), since it is false once the dataset is closed.
struct PrimitiveRef {
    // 110 isolated node, 120 connected node, 130 edge: the same codes the writer's methods give
    // their primitives.
    int rcnm = 110;
    int rcid = 0;
    // 255 is S-57's null value and suits points. The edges of an area's outer boundary take ornt 1
    // (forward) and usag 1 (exterior).
    int ornt = 255;
    int usag = 255;
    int mask = 255;
};

struct TestFeature {
    const char* layer = "";
    int objl = 0;
    int fidn = 0;
    int prim = 1; // 1 point, 2 line, 3 area, 255 none
    std::vector<PrimitiveRef> refs;
    std::vector<std::pair<const char*, std::string>> attributes;
    std::vector<std::string> lnamRefs;
    std::vector<int> rind;
    int fids = 1;
    int agen = 550;
};

inline TestFeature MakeFeature(const char* layer, int objl, int fidn, int prim,
                               std::vector<PrimitiveRef> refs)
{
    TestFeature t;
    t.layer = layer;
    t.objl = objl;
    t.fidn = fidn;
    t.prim = prim;
    t.refs = std::move(refs);
    return t;
}

class TestCellWriter {
public:
    // options: S-57 creation options such as "S57_CSCL=12000".
    TestCellWriter(const QString& path, std::vector<std::string> options)
    {
        GDALAllRegister();
        std::vector<const char*> opts;
        for (const auto& o : options)
            opts.push_back(o.c_str());
        // GDAL reads the options up to a null pointer. The other pointers borrow from options,
        // which outlives the Create call.
        opts.push_back(nullptr);
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("S57");
        ds_ = driver ? driver->Create(path.toUtf8().constData(), 0, 0, 0, GDT_Unknown,
                                      const_cast<char**>(opts.data()))
                     : nullptr;
    }
    ~TestCellWriter() { Close(); }

    // True while the cell was created and every record written.
    bool ok() const { return ds_ != nullptr && written_; }

    void Close()
    {
        // Closing writes out what GDAL still holds, so close the cell before reading its file.
        if (ds_)
            GDALClose(GDALDataset::ToHandle(ds_));
        // Makes a second Close(), such as the destructor's, do nothing.
        ds_ = nullptr;
    }

    // wkt: POINT, or MULTIPOINT Z for soundings.
    void IsolatedNode(int rcid, const char* wkt) { Primitive("IsolatedNode", 110, rcid, wkt, {}); }
    void ConnectedNode(int rcid, double lon, double lat)
    {
        // Longitude comes first. std::to_string keeps six decimals, so 10.5, 54.245 becomes "POINT
        // (10.500000 54.245000)".
        const std::string wkt = "POINT (" + std::to_string(lon) + " " + std::to_string(lat) + ")";
        Primitive("ConnectedNode", 120, rcid, wkt.c_str(), {});
    }
    // The edge's own points between its nodes (may be empty).
    void Edge(int rcid, int startNode, int endNode, const std::vector<std::pair<double, double>>& inner)
    {
        std::string wkt = "LINESTRING (";
        for (std::size_t i = 0; i < inner.size(); ++i)
            wkt += (i ? "," : "") + std::to_string(inner[i].first) + " " + std::to_string(inner[i].second);
        wkt += ")";
        // With no inner points the loop leaves bare parentheses, so the empty geometry is spelled
        // out instead.
        if (inner.empty())
            wkt = "LINESTRING EMPTY";
        Primitive("Edge", 130, rcid, wkt.c_str(), {startNode, endNode});
    }

    void Feature(const TestFeature& t)
    {
        OGRLayer* layer = ds_->GetLayerByName(t.layer);
        if (!layer) {
            // A layer name the dataset lacks fails the cell for good: later records may succeed,
            // but the flag stays false.
            written_ = false;
            return;
        }
        OGRFeature f(layer->GetLayerDefn());
        // Counts up before use, so the first feature is record 1, whatever ids the primitives
        // have.
        f.SetField("RCID", ++featureRecord_);
        f.SetField("PRIM", t.prim);
        f.SetField("GRUP", 2);
        f.SetField("OBJL", t.objl);
        f.SetField("RVER", 1);
        f.SetField("AGEN", t.agen);
        f.SetField("FIDN", t.fidn);
        f.SetField("FIDS", t.fids);
        if (!t.refs.empty()) {
            // Parallel lists: entry i of all five describes reference i.
            std::vector<int> rcnm, rcid, ornt, usag, mask;
            for (const auto& r : t.refs) {
                rcnm.push_back(r.rcnm);
                rcid.push_back(r.rcid);
                ornt.push_back(r.ornt);
                usag.push_back(r.usag);
                mask.push_back(r.mask);
            }
            f.SetField("NAME_RCNM", static_cast<int>(rcnm.size()), rcnm.data());
            f.SetField("NAME_RCID", static_cast<int>(rcid.size()), rcid.data());
            f.SetField("ORNT", static_cast<int>(ornt.size()), ornt.data());
            f.SetField("USAG", static_cast<int>(usag.size()), usag.data());
            f.SetField("MASK", static_cast<int>(mask.size()), mask.data());
        }
        if (!t.lnamRefs.empty()) {
            std::vector<const char*> names;
            for (const auto& n : t.lnamRefs)
                names.push_back(n.c_str());
            names.push_back(nullptr);
            f.SetField("LNAM_REFS", const_cast<char**>(names.data()));
            f.SetField("FFPT_RIND", static_cast<int>(t.rind.size()), t.rind.data());
        }
        for (const auto& [name, value] : t.attributes)
            f.SetField(name, value.c_str());
        // CreateFeature stands left of && so that the record is still written after an earlier
        // failure, while that failure is kept.
        written_ = layer->CreateFeature(&f) == OGRERR_NONE && written_;
    }

private:
    void Primitive(const char* layerName, int rcnm, int rcid, const char* wkt, std::vector<int> nodes)
    {
        OGRLayer* layer = ds_->GetLayerByName(layerName);
        OGRFeature f(layer->GetLayerDefn());
        f.SetField("RCNM", rcnm);
        f.SetField("RCID", rcid);
        f.SetField("RVER", 1);
        f.SetField("RUIN", 1);
        // Only Edge passes nodes, the start node first; TOPI 1 marks the beginning node and 2 the
        // end node.
        if (nodes.size() == 2) {
            f.SetField("NAME_RCNM_0", 120);
            f.SetField("NAME_RCID_0", nodes[0]);
            f.SetField("ORNT_0", 255);
            f.SetField("USAG_0", 255);
            f.SetField("TOPI_0", 1);
            f.SetField("MASK_0", 255);
            f.SetField("NAME_RCNM_1", 120);
            f.SetField("NAME_RCID_1", nodes[1]);
            f.SetField("ORNT_1", 255);
            f.SetField("USAG_1", 255);
            f.SetField("TOPI_1", 2);
            f.SetField("MASK_1", 255);
        }
        OGRGeometry* g = nullptr;
        OGRGeometryFactory::createFromWkt(wkt, nullptr, &g);
        if (g)
            f.SetGeometryDirectly(g);
        written_ = layer->CreateFeature(&f) == OGRERR_NONE && written_;
    }

    GDALDataset* ds_ = nullptr;
    int featureRecord_ = 0;
    bool written_ = true;
};

} // namespace cetest
