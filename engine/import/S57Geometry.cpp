// Feature geometry from the cell's primitives.
#include "engine/import/S57Geometry.h"

#include "engine/store/ObjectId.h"

#include <algorithm>

namespace ce {

namespace {

// Turns a feature's linkages into points, lines or faces by looking up the nodes and edges of its
// cell. Build picks the path from the feature's primitive code. Lines and areas both take their
// edges from MakeEdge, and areas then chain them end to end into rings and sort the rings into
// faces. Edge points stay in stored order throughout, with a reversed edge only flagged, so code
// that needs the walking order goes through Traversal. References that can't be resolved add to a
// counter the caller owns, and the rest of the geometry is still built.
constexpr std::int32_t kSoundingClass = 129;

class GeometryBuilder {
public:
    GeometryBuilder(const S57Primitives& p, const std::string& cell, std::int32_t& missing)
        : p_(p), cell_(cell), missing_(missing)
    {
    }

    // Codes other than 1, 2 and 3, such as the 255 S57Reader sets when a layer has no PRIM field,
    // give an empty geometry and leave the missing count alone.
    MetricsGeometry Build(const S57Feature& feature, const std::vector<S57Linkage>& links)
    {
        switch (feature.prim) {
        case 1:
            return Point(feature, links);
        case 2:
            return Line(links);
        case 3:
            return Area(feature, links);
        default:
            return {};
        }
    }

private:
    // A node without points counts as not found, so callers may take points.front() of whatever is
    // returned.
    const S57NodePrimitive* Node(std::uint16_t rcnm, std::uint32_t rcid) const
    {
        // Record names other than the connected node's are looked up among the isolated nodes; the
        // two maps are separate because the same record id can occur in both.
        const auto& map = rcnm == kS57ConnectedNode ? p_.connected : p_.isolated;
        auto it = map.find(rcid);
        if (it == map.end() && rcnm != kS57ConnectedNode && rcnm != kS57IsolatedNode)
            return nullptr;
        return it == map.end() || it->second.points.empty() ? nullptr : &it->second;
    }

    MetricsGeometry Point(const S57Feature& feature, const std::vector<S57Linkage>& links)
    {
        MetricsGeometry g;
        // The linkage is kept beside its node because the identifier is made from the linkage's
        // record name and id, which the node itself does not hold.
        std::vector<std::pair<const S57Linkage*, const S57NodePrimitive*>> nodes;
        for (const S57Linkage& l : links) {
            const S57NodePrimitive* n = Node(l.rcnm, l.rcid);
            if (n)
                nodes.push_back({&l, n});
            else
                ++missing_;
        }
        if (nodes.empty())
            return g;
        std::size_t total = 0;
        for (const auto& n : nodes)
            total += n.second->points.size();
        // A sounding becomes a point set even with a single depth, so its z is kept; another class
        // does so only when its nodes hold more than one point. Two nodes of 1 and 3 points give a
        // total of 4 and one set of 4 points.
        if (feature.objl == kSoundingClass || total > 1) {
            g.type = kGeoMetricsPoints3D;
            // The whole set takes the identifier and attributes of the first node found; later
            // nodes add only their points.
            g.pointSet.id = MakePrimitiveGuid(nodes.front().first->rcnm, nodes.front().first->rcid, cell_);
            g.pointSet.attributes = nodes.front().second->attributes;
            for (const auto& n : nodes)
                g.pointSet.points.insert(g.pointSet.points.end(), n.second->points.begin(),
                                         n.second->points.end());
            // PointRunBounds is given a run of plain positions, so the depths are dropped into a
            // temporary copy.
            std::vector<GeoPoint> flat;
            flat.reserve(g.pointSet.points.size());
            for (const auto& p : g.pointSet.points)
                flat.push_back({p.lon, p.lat});
            g.pointSet.bounds = PointRunBounds(flat.data(), flat.size());
            return g;
        }
        g.type = kGeoMetricsNode;
        g.node.id = MakePrimitiveGuid(nodes.front().first->rcnm, nodes.front().first->rcid, cell_);
        g.node.position = {nodes.front().second->points.front().lon,
                           nodes.front().second->points.front().lat};
        g.node.attributes = nodes.front().second->attributes;
        return g;
    }

    // The edge with its end nodes; false when the edge is not in the cell.
    bool MakeEdge(const S57Linkage& l, MetricsEdge& e)
    {
        // Only edges can bound a line or an area; a linkage to anything else counts as missing.
        if (l.rcnm != kS57Edge) {
            ++missing_;
            return false;
        }
        auto it = p_.edges.find(l.rcid);
        if (it == p_.edges.end()) {
            ++missing_;
            return false;
        }
        const S57EdgePrimitive& prim = it->second;
        e.id = MakePrimitiveGuid(kS57Edge, l.rcid, cell_);
        // Room for the inner points and the two end nodes, which are added around them.
        e.points.reserve(prim.inner.size() + 2);
        if (const S57NodePrimitive* n = Node(kS57ConnectedNode, prim.start)) {
            e.points.push_back({n->points.front().lon, n->points.front().lat});
            e.startNodeId = MakePrimitiveGuid(kS57ConnectedNode, prim.start, cell_);
            e.startNodeAttributes = n->attributes;
        } else {
            // An absent end node is counted but the edge is kept, only shorter at that end and
            // without that node's identifier.
            ++missing_;
        }
        e.points.insert(e.points.end(), prim.inner.begin(), prim.inner.end());
        if (const S57NodePrimitive* n = Node(kS57ConnectedNode, prim.end)) {
            e.points.push_back({n->points.front().lon, n->points.front().lat});
            e.endNodeId = MakePrimitiveGuid(kS57ConnectedNode, prim.end, cell_);
            e.endNodeAttributes = n->attributes;
        } else {
            ++missing_;
        }
        // Reached with no points when both end nodes are missing and the edge has no inner ones;
        // the two nodes are already counted.
        if (e.points.empty())
            return false;
        e.bounds = PointRunBounds(e.points.data(), e.points.size());
        e.attributes = prim.attributes;
        // The points stay in start to end order; whoever walks the edge must heed this flag.
        if (l.ornt == 2)
            e.word |= kEdgeWordReversed;
        if (l.usag == 2)
            e.word |= kEdgeWordInnerRing;
        if (l.usag == 3)
            e.word |= kEdgeWordDataLimit;
        // Only an explicit 1 masks the edge, so 2 and the unset value 255 both leave it shown.
        if (l.mask != 1)
            e.word |= kEdgeWordShown;
        return true;
    }

    // Edges keep the order of the linkages and are not chained; if none resolves, the geometry
    // keeps its default type.
    MetricsGeometry Line(const std::vector<S57Linkage>& links)
    {
        MetricsGeometry g;
        for (const S57Linkage& l : links) {
            MetricsEdge e;
            if (MakeEdge(l, e))
                g.edges.push_back(std::move(e));
        }
        if (!g.edges.empty())
            g.type = kGeoMetricsLine;
        return g;
    }

    // An edge as the ring walk meets it: for a reversed edge `from` is the stored end node and
    // `to` the stored start node.
    struct Use {
        MetricsEdge edge;
        std::uint32_t from = 0; // node where the traversal enters the edge
        std::uint32_t to = 0;
        bool inner = false;
    };

    // Neighbouring edges share a node, so its position appears twice in a row; such zero-length
    // steps never count as a crossing in RingContains.
    static std::vector<GeoPoint> Traversal(const MetricsRing& ring)
    {
        std::vector<GeoPoint> out;
        for (const MetricsEdge& e : ring.edges) {
            if (e.word & kEdgeWordReversed)
                out.insert(out.end(), e.points.rbegin(), e.points.rend());
            else
                out.insert(out.end(), e.points.begin(), e.points.end());
        }
        return out;
    }

    // Even-odd test of a point against a ring, longitudes unwrapped around the ring's first point.
    static bool RingContains(const std::vector<GeoPoint>& ring, GeoPoint p)
    {
        if (ring.size() < 3)
            return false;
        const std::int64_t origin = ring.front().lon;
        auto unwrap = [origin](std::int32_t lon) {
            // The unsigned difference wraps at 32 bits, so a ring over the date line stays in one
            // piece: with origin 2147483600, the longitude -2147483600 differs by 96 and becomes
            // 2147483696.
            return origin + static_cast<std::int32_t>(static_cast<std::uint32_t>(lon) -
                                                      static_cast<std::uint32_t>(origin));
        };
        const double px = static_cast<double>(unwrap(p.lon));
        const double py = p.lat;
        bool inside = false;
        // j starts at the last point, so the closing segment is tested too.
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const double xi = static_cast<double>(unwrap(ring[i].lon)), yi = ring[i].lat;
            const double xj = static_cast<double>(unwrap(ring[j].lon)), yj = ring[j].lat;
            // The first condition is false when yi equals yj, which keeps the division from a zero
            // divisor. In a square from 0 to 10, the point 5,5 crosses only the side at x = 10:
            // one crossing, so inside.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside;
    }

    MetricsGeometry Area(const S57Feature& feature, const std::vector<S57Linkage>& links)
    {
        MetricsGeometry g;
        std::vector<Use> uses;
        uses.reserve(links.size());
        for (const S57Linkage& l : links) {
            Use u;
            if (!MakeEdge(l, u.edge))
                continue;
            // MakeEdge has just found this id, so at() can't throw here.
            const S57EdgePrimitive& prim = p_.edges.at(l.rcid);
            const bool reversed = (u.edge.word & kEdgeWordReversed) != 0;
            u.from = reversed ? prim.end : prim.start;
            u.to = reversed ? prim.start : prim.end;
            u.inner = l.usag == 2;
            uses.push_back(std::move(u));
        }
        if (uses.empty())
            return g;
        // Chain the edges into closed rings: in the stored order where it continues, else by searching
        // for an unused edge that starts where the ring stands.
        std::vector<MetricsRing> rings;
        // Marks edges already placed in a ring; each edge is used once, so the outer loop ends.
        std::vector<bool> used(uses.size(), false);
        std::size_t nextInOrder = 0;
        while (true) {
            while (nextInOrder < uses.size() && used[nextInOrder])
                ++nextInOrder;
            if (nextInOrder == uses.size())
                break;
            MetricsRing ring;
            std::size_t i = nextInOrder;
            // The ring is closed when the walk returns to this node. Edges 1-2, 2-3 and 3-1 close
            // at the third, and an edge from 5 to 5 is a ring by itself.
            const std::uint32_t first = uses[i].from;
            const bool inner = uses[i].inner;
            while (true) {
                used[i] = true;
                const std::uint32_t at = uses[i].to;
                // Only the edge is moved out; `from` and `to` stay readable for the searches
                // below.
                ring.edges.push_back(std::move(uses[i].edge));
                if (at == first)
                    break;
                // uses.size() stands for no edge found.
                std::size_t next = uses.size();
                if (i + 1 < uses.size() && !used[i + 1] && uses[i + 1].from == at)
                    next = i + 1;
                for (std::size_t k = 0; next == uses.size() && k < uses.size(); ++k)
                    if (!used[k] && uses[k].from == at)
                        next = k;
                if (next == uses.size())
                    break; // the ring does not close: keep what there is
                i = next;
            }
            ring.word = inner ? kRingWordInner : 0;
            const std::vector<GeoPoint> path = Traversal(ring);
            ring.bounds = PointRunBounds(path.data(), path.size());
            rings.push_back(std::move(ring));
        }
        // One face per exterior ring; each interior ring joins the face whose exterior ring holds it.
        std::vector<std::size_t> exteriors;
        for (std::size_t r = 0; r < rings.size(); ++r)
            if (!(rings[r].word & kRingWordInner))
                exteriors.push_back(r);
        // With interior rings alone, the first ring serves as the exterior so that there is a face
        // to hold the others.
        if (exteriors.empty())
            exteriors.push_back(0);
        // Taken before the exterior rings are moved into their faces, since the moved rings have
        // no edges left to walk. A single exterior needs no test.
        std::vector<std::vector<GeoPoint>> paths;
        if (exteriors.size() > 1)
            for (std::size_t e : exteriors)
                paths.push_back(Traversal(rings[e]));
        g.type = kGeoMetricsArea;
        g.faces.resize(exteriors.size());
        for (std::size_t f = 0; f < exteriors.size(); ++f) {
            g.faces[f].id = feature.guid;
            g.faces[f].rings.push_back(std::move(rings[exteriors[f]]));
        }
        for (std::size_t r = 0; r < rings.size(); ++r) {
            if (std::find(exteriors.begin(), exteriors.end(), r) != exteriors.end())
                continue;
            // Face 0 takes the ring when there is one exterior or when no exterior holds the probe
            // point.
            std::size_t face = 0;
            if (exteriors.size() > 1 && !rings[r].edges.empty() && !rings[r].edges.front().points.empty()) {
                const GeoPoint probe = rings[r].edges.front().points.front();
                for (std::size_t f = 0; f < paths.size(); ++f)
                    if (RingContains(paths[f], probe)) {
                        face = f;
                        break;
                    }
            }
            g.faces[face].rings.push_back(std::move(rings[r]));
        }
        return g;
    }

    const S57Primitives& p_;
    const std::string& cell_;
    // The caller's counter, only ever raised here, so one counter can sum over all features of a
    // cell.
    std::int32_t& missing_;
};

} // namespace

MetricsGeometry BuildS57Geometry(const S57Primitives& primitives, const std::string& cell,
                                 const S57Feature& feature, const std::vector<S57Linkage>& links,
                                 std::int32_t& missing)
{
    return GeometryBuilder(primitives, cell, missing).Build(feature, links);
}

} // namespace ce
