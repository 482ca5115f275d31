// Chain-node topology for one cell: connected nodes, edges and isolated nodes shared by the chart objects.
#include "devtools/demochart/ChainNodeTopology.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace demochart {

namespace {

using Segment = std::pair<GridXY, GridXY>;

// Puts the smaller end first, so a segment has one key whichever way it is walked.
Segment Undirected(GridXY a, GridXY b)
{
    return a < b ? Segment{a, b} : Segment{b, a};
}

// Rounding to the grid can make neighbouring vertices coincide; such repeats are dropped so that
// no segment has zero length. A closed ring still ends with its first vertex.
std::vector<GridXY> ToGridPath(const std::vector<XY>& coords)
{
    std::vector<GridXY> out;
    out.reserve(coords.size());
    for (const XY& c : coords) {
        const GridXY g{ToGrid(c.x), ToGrid(c.y)};
        if (out.empty() || !(out.back() == g))
            out.push_back(g);
    }
    return out;
}

// Twice the signed area of a closed path (first vertex not repeated); positive when anticlockwise.
double SignedArea2(const std::vector<GridXY>& path)
{
    if (path.size() < 3)
        return 0;
    // Measured from the first vertex, in doubles: this keeps the products small and avoids integer
    // overflow. The clockwise square (0,0) (0,2) (2,2) (2,0) gives -8, twice its area of 4.
    const double x0 = path[0].x, y0 = path[0].y;
    double sum = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const GridXY a = path[i];
        const GridXY b = path[(i + 1) % path.size()];
        sum += (a.x - x0) * (b.y - y0) - (b.x - x0) * (a.y - y0);
    }
    return sum;
}

Geom PolygonOf(const std::vector<GridXY>& path)
{
    std::vector<XY> ring;
    ring.reserve(path.size() + 1);
    for (GridXY p : path)
        ring.push_back({FromGrid(p.x), FromGrid(p.y)});
    return MakePolygon(ring);
}

// A planar arrangement of all linework of the cell, cut at every crossing and shared vertex.
class Arrangement {
public:
    struct RawEdge {
        std::vector<GridXY> vertices; // node to node
    };

    // Turns the noded linework into a graph of grid vertices and cuts it into edges that run from
    // node to node. The neighbour sets merge segments that several lines share, so a border common
    // to two areas becomes one edge.
    Arrangement(const GEOSGeometry* noded, const std::set<GridXY>& protectedVertices)
    {
        for (const GEOSGeometry* part : Parts(noded)) {
            const std::vector<GridXY> path = ToGridPath(Coords(part));
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                adjacency_[path[i]].insert(path[i + 1]);
                adjacency_[path[i + 1]].insert(path[i]);
            }
        }
        // A vertex with two neighbours just continues a line. Ends, forks and crossings have
        // another count and become nodes, as do protected vertices, where a line object ends
        // without changing the count, for instance halfway along an area's border.
        for (const auto& [v, neighbours] : adjacency_)
            if (neighbours.size() != 2 || protectedVertices.count(v))
                nodes_.insert(v);

        for (const auto& [v, neighbours] : adjacency_) {
            if (!nodes_.count(v))
                continue;
            // Each edge can be reached from both of its ends; the used segments keep it from being
            // collected twice.
            for (GridXY w : neighbours)
                if (!used_.count(Undirected(v, w)))
                    edges_.push_back(Walk(v, w));
        }
        // Closed rings that touch nothing else: their smallest vertex becomes their node.
        for (const auto& [v, neighbours] : adjacency_) {
            for (GridXY w : neighbours) {
                if (!used_.count(Undirected(v, w))) {
                    // Must come before Walk, which stops at nodes and would otherwise go round the
                    // ring without end. The resulting edge starts and ends at the same vertex.
                    nodes_.insert(v);
                    edges_.push_back(Walk(v, w));
                }
            }
        }
    }

    const std::vector<RawEdge>& edges() const { return edges_; }

private:
    // Follows the line from a node until the next one and marks each segment as used. Vertices
    // passed on the way are no nodes, so they have exactly two neighbours.
    RawEdge Walk(GridXY start, GridXY next)
    {
        RawEdge e;
        e.vertices = {start, next};
        used_.insert(Undirected(start, next));
        GridXY prev = start, cur = next;
        while (!nodes_.count(cur)) {
            const std::set<GridXY>& nb = adjacency_.at(cur);
            // Of the two neighbours, takes the one it did not come from.
            const GridXY following = (*nb.begin() == prev) ? *std::next(nb.begin()) : *nb.begin();
            used_.insert(Undirected(cur, following));
            e.vertices.push_back(following);
            prev = cur;
            cur = following;
        }
        return e;
    }

    std::map<GridXY, std::set<GridXY>> adjacency_;
    std::set<GridXY> nodes_;
    std::set<Segment> used_;
    std::vector<RawEdge> edges_;
};

// An edge and the way it is travelled; the index refers to the arrangement's edges.
struct DirectedEdge {
    int edge = 0;
    bool forward = true;
};

// Builds the topology of one cell in a single run. The linework is cut into edges and faces, each
// area is described by the faces it contains, and the features then refer to edges by their index
// in the arrangement until Renumber gives them their final ids. The cell is held by reference and
// must outlive the builder.
class Builder {
public:
    explicit Builder(const CellContent& cell) : cell_(cell)
    {
        west_ = ToGrid(cell.header.west);
        east_ = ToGrid(cell.header.east);
        south_ = ToGrid(cell.header.south);
        north_ = ToGrid(cell.header.north);
    }

    // The order matters: faces come from the noded linework, membership from the faces, areas from
    // membership, and renumbering needs the references of all features. The result is moved out,
    // so a builder serves for one call.
    Topology Run()
    {
        NodeLinework();
        BuildFaces();
        ClassifyFaces();
        for (size_t i = 0; i < cell_.objects.size(); ++i) {
            const ChartObject& o = cell_.objects[i];
            switch (o.primitive) {
            case Primitive::Area:
                AddArea(static_cast<int>(i));
                break;
            case Primitive::Line:
                AddLine(static_cast<int>(i));
                break;
            case Primitive::Point:
                AddPoint(static_cast<int>(i));
                break;
            }
        }
        Renumber();
        return std::move(topo_);
    }

private:
    // Merges the borders of all areas, all line objects and the cell's rectangle into one noded
    // geometry. Points take no part and do not cut edges.
    void NodeLinework()
    {
        std::vector<Geom> linework;
        std::set<GridXY> protectedVertices;
        for (const ChartObject& o : cell_.objects) {
            if (o.primitive == Primitive::Area) {
                linework.push_back(Boundary(o.geometry.get()));
            } else if (o.primitive == Primitive::Line) {
                linework.push_back(Clone(o.geometry.get()));
                for (const GEOSGeometry* part : Parts(o.geometry.get())) {
                    const std::vector<XY> c = Coords(part);
                    if (!c.empty()) {
                        protectedVertices.insert({ToGrid(c.front().x), ToGrid(c.front().y)});
                        protectedVertices.insert({ToGrid(c.back().x), ToGrid(c.back().y)});
                    }
                }
            }
        }
        // The rectangle closes the faces along the cell border, and makes parts that no area
        // covers into faces too, so that a gap in the skin of the earth can be found.
        Geom rect = MakeRectangle(cell_.header.west, cell_.header.south, cell_.header.east, cell_.header.north);
        linework.push_back(Boundary(rect.get()));
        Geom all = MakeCollection(GEOS_GEOMETRYCOLLECTION, std::move(linework));
        // Snap-rounded union: every crossing becomes a vertex and every vertex lies on the cell's grid.
        noded_ = Own(GEOSUnaryUnionPrec_r(GeosHandle(), all.get(), kGridSize));
        arrangement_ = std::make_unique<Arrangement>(noded_.get(), protectedVertices);
    }

    // Numbers the faces of the noded linework and records for every directed segment which face
    // lies on its right. Neighbouring faces pass their common segment in opposite directions, so
    // each claims its own key. The id is also the index into facePoints_.
    void BuildFaces()
    {
        const GEOSGeometry* input[] = {noded_.get()};
        Geom faces = Own(GEOSPolygonize_r(GeosHandle(), input, 1));
        for (const GEOSGeometry* face : Parts(faces.get())) {
            const int id = static_cast<int>(facePoints_.size());
            const std::vector<const GEOSGeometry*> rings = Rings(face);
            for (size_t r = 0; r < rings.size(); ++r) {
                std::vector<GridXY> path = ToGridPath(Coords(rings[r]));
                // The closing vertex goes because the area and the segment loop below wrap round
                // by themselves.
                if (path.size() > 1 && path.front() == path.back())
                    path.pop_back();
                const double area = SignedArea2(path);
                // The face lies on the right: outer rings clockwise, holes anticlockwise.
                if ((r == 0 && area > 0) || (r > 0 && area < 0))
                    std::reverse(path.begin(), path.end());
                for (size_t k = 0; k < path.size(); ++k)
                    rightFace_[{path[k], path[(k + 1) % path.size()]}] = id;
            }
            // One inner point can speak for the whole face: every area border is part of the
            // linework, so none runs through a face.
            const std::vector<XY> inside = Coords(PointOnSurface(face).get());
            if (inside.empty())
                throw std::runtime_error("empty face in cell " + cell_.header.name);
            facePoints_.push_back(inside.front());
        }
    }

    // Fills members_ with a flag per area object and face. If the cell has any group 1 area, it
    // also demands that these cover every face exactly once.
    void ClassifyFaces()
    {
        members_.assign(cell_.objects.size(), {});
        std::vector<int> skinCount(facePoints_.size(), 0);
        bool anySkin = false;
        for (size_t i = 0; i < cell_.objects.size(); ++i) {
            const ChartObject& o = cell_.objects[i];
            if (o.primitive != Primitive::Area)
                continue;
            // Preparing the geometry once pays off, as it is tested against every face.
            Prepared prepared = Prepare(o.geometry.get());
            members_[i].resize(facePoints_.size());
            for (size_t f = 0; f < facePoints_.size(); ++f) {
                members_[i][f] = PreparedContains(prepared, facePoints_[f].x, facePoints_[f].y);
                if (o.group == 1 && members_[i][f])
                    ++skinCount[f];
            }
            anySkin = anySkin || o.group == 1;
        }
        // A cell without a skin of the earth is accepted as it is.
        if (!anySkin)
            return;
        for (size_t f = 0; f < facePoints_.size(); ++f) {
            // A count of 0 is a gap and 2 or more an overlap; either stops the build.
            if (skinCount[f] != 1)
                throw std::runtime_error("cell " + cell_.header.name + ": skin of the earth covers the point " +
                                         std::to_string(facePoints_[f].x) + " " +
                                         std::to_string(facePoints_[f].y) + " " +
                                         std::to_string(skinCount[f]) + " times");
        }
    }

    // Gives -1 where no face lies on that side, such as outside the cell border.
    int FaceRightOf(GridXY a, GridXY b) const
    {
        auto it = rightFace_.find({a, b});
        return it == rightFace_.end() ? -1 : it->second;
    }

    const std::vector<GridXY>& Vertices(int edge) const { return arrangement_->edges()[edge].vertices; }
    GridXY Start(const DirectedEdge& d) const
    {
        return d.forward ? Vertices(d.edge).front() : Vertices(d.edge).back();
    }
    GridXY End(const DirectedEdge& d) const
    {
        return d.forward ? Vertices(d.edge).back() : Vertices(d.edge).front();
    }

    // Compares segment by segment, so an edge that turns a corner of the cell still counts, while
    // one that cuts across between two sides does not.
    bool OnCellBorder(int edge) const
    {
        const std::vector<GridXY>& v = Vertices(edge);
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            const GridXY a = v[i], b = v[i + 1];
            const bool onSide = (a.x == west_ && b.x == west_) || (a.x == east_ && b.x == east_) ||
                                (a.y == south_ && b.y == south_) || (a.y == north_ && b.y == north_);
            if (!onSide)
                return false;
        }
        return true;
    }

    // Rebuilds an area from faces instead of its own coordinates, so that neighbours share the
    // very same edges. It collects the edges between inside and outside, chains them into rings,
    // gives each hole to its outer ring and emits one feature per outer ring. An area of two
    // separate parts thus yields two features with the same object index.
    void AddArea(int object)
    {
        const ChartObject& o = cell_.objects[object];
        const std::vector<char>& inside = members_[object];
        std::vector<DirectedEdge> directed;
        const int edgeCount = static_cast<int>(arrangement_->edges().size());
        for (int e = 0; e < edgeCount; ++e) {
            const std::vector<GridXY>& v = Vertices(e);
            // The first segment is enough: forks are nodes, so the faces on both sides stay the
            // same along an edge.
            const int right = FaceRightOf(v[0], v[1]);
            const int left = FaceRightOf(v[1], v[0]);
            const bool inRight = right >= 0 && inside[right];
            const bool inLeft = left >= 0 && inside[left];
            // With the area on both sides the edge is internal, with it on neither it is foreign.
            // Otherwise the edge runs forward if the area is already on its right, and backward if
            // not.
            if (inRight != inLeft)
                directed.push_back({e, inRight});
        }

        // Chain the boundary edges into closed rings, keeping the area on the right.
        std::map<GridXY, std::vector<int>> outgoing;
        for (size_t d = 0; d < directed.size(); ++d)
            outgoing[Start(directed[d])].push_back(static_cast<int>(d));
        std::vector<char> used(directed.size(), 0);
        // One closed boundary: indices into directed, the open vertex path, and twice the signed
        // area, whose sign tells outer rings from holes.
        struct Ring {
            std::vector<int> dirs;
            std::vector<GridXY> path;
            double area2 = 0;
        };
        std::vector<Ring> rings;
        for (size_t d0 = 0; d0 < directed.size(); ++d0) {
            if (used[d0])
                continue;
            Ring ring;
            ring.dirs.push_back(static_cast<int>(d0));
            used[d0] = 1;
            const GridXY first = Start(directed[d0]);
            GridXY cur = End(directed[d0]);
            // Goes on until it is back at the starting node. A ring made of one closed edge starts
            // and ends there, so the loop does not run.
            while (!(cur == first)) {
                int next = -1;
                // Where rings touch at a node, the first unused edge in index order is taken.
                for (int cand : outgoing[cur])
                    if (!used[cand]) {
                        next = cand;
                        break;
                    }
                if (next < 0)
                    throw std::runtime_error("cell " + cell_.header.name + ": open boundary of " +
                                             o.objectClass);
                used[next] = 1;
                ring.dirs.push_back(next);
                cur = End(directed[next]);
            }
            for (int d : ring.dirs) {
                std::vector<GridXY> v = Vertices(directed[d].edge);
                if (!directed[d].forward)
                    std::reverse(v.begin(), v.end());
                // The last vertex is left out because the next edge begins with it; the finished
                // path therefore does not repeat its first vertex, as SignedArea2 expects.
                ring.path.insert(ring.path.end(), v.begin(), v.end() - 1);
            }
            ring.area2 = SignedArea2(ring.path);
            rings.push_back(std::move(ring));
        }

        std::vector<int> outer;
        // With the area kept on the right, outer rings run clockwise and have a negative area,
        // holes a positive one.
        for (size_t r = 0; r < rings.size(); ++r)
            if (rings[r].area2 < 0)
                outer.push_back(static_cast<int>(r));
        std::vector<std::vector<int>> holesOf(outer.size());
        std::vector<Geom> outerPolygons;
        for (int r : outer)
            outerPolygons.push_back(PolygonOf(rings[r].path));
        for (size_t r = 0; r < rings.size(); ++r) {
            if (rings[r].area2 < 0)
                continue;
            Geom hole = PolygonOf(rings[r].path);
            int best = -1;
            for (size_t k = 0; k < outer.size(); ++k) {
                // GEOS returns 1 for true, 0 for false and 2 for an error, so an error counts as
                // not contained.
                if (GEOSContains_r(GeosHandle(), outerPolygons[k].get(), hole.get()) != 1)
                    continue;
                // Outer rings can nest, as with an island in a lake, so the smallest one around
                // the hole wins. Between areas of -200 and -50 it is the one with -50; the minus
                // signs compare sizes.
                if (best < 0 || -rings[outer[k]].area2 < -rings[outer[best]].area2)
                    best = static_cast<int>(k);
            }
            if (best < 0)
                throw std::runtime_error("cell " + cell_.header.name + ": hole outside its area in " +
                                         o.objectClass);
            holesOf[best].push_back(static_cast<int>(r));
        }

        auto refOf = [&](const DirectedEdge& d, int usag) {
            return SpatialRef{kRcnmEdge, d.edge, d.forward ? kOrntForward : kOrntReverse, usag, kNull};
        };
        for (size_t k = 0; k < outer.size(); ++k) {
            TopoFeature f;
            f.object = object;
            for (int d : rings[outer[k]].dirs) {
                // Decided edge by edge, so one ring can mix truncated and ordinary exterior edges.
                // Holes are marked interior even on the cell border.
                const bool truncated = o.truncatedAtLimit && OnCellBorder(directed[d].edge);
                f.refs.push_back(refOf(directed[d], truncated ? kUsagTruncated : kUsagExterior));
            }
            for (int h : holesOf[k])
                for (int d : rings[h].dirs)
                    f.refs.push_back(refOf(directed[d], kUsagInterior));
            topo_.features.push_back(std::move(f));
        }
    }

    // Finds the edges that lie on the line, then puts them in travelling order. No record says
    // which edge came from which object, so the match is made by distance.
    void AddLine(int object)
    {
        const ChartObject& o = cell_.objects[object];
        const GEOSGeometry* line = o.geometry.get();
        // Snap rounding can shift vertices off the original line; two grid steps allow for that.
        const double tolerance = 2 * kGridSize;
        auto near = [&](GridXY p) {
            Geom pt = MakePoint(FromGrid(p.x), FromGrid(p.y));
            return Distance(line, pt.get()) <= tolerance;
        };

        std::set<int> remaining;
        const int edgeCount = static_cast<int>(arrangement_->edges().size());
        for (int e = 0; e < edgeCount; ++e) {
            const std::vector<GridXY>& v = Vertices(e);
            if (!near(v.front()) || !near(v.back()))
                continue;
            // Both ends on the line are not proof enough, since another edge may leave the line
            // and come back. The middle of the longest segment is where such a detour shows most
            // clearly.
            size_t longest = 0;
            double best = -1;
            for (size_t i = 0; i + 1 < v.size(); ++i) {
                const double dx = double(v[i + 1].x) - v[i].x, dy = double(v[i + 1].y) - v[i].y;
                if (dx * dx + dy * dy > best) {
                    best = dx * dx + dy * dy;
                    longest = i;
                }
            }
            Geom mid = MakePoint((FromGrid(v[longest].x) + FromGrid(v[longest + 1].x)) / 2,
                                 (FromGrid(v[longest].y) + FromGrid(v[longest + 1].y)) / 2);
            if (Distance(line, mid.get()) <= tolerance)
                remaining.insert(e);
        }
        // A line without matching edges gets no feature.
        if (remaining.empty())
            return;

        const bool simpleLine = GEOSGeomTypeId_r(GeosHandle(), line) == GEOS_LINESTRING;
        // Distance along the line, used to choose at forks. A multi-part line yields 0 throughout,
        // so there the lowest edge index wins.
        auto along = [&](GridXY p) {
            if (!simpleLine)
                return 0.0;
            Geom pt = MakePoint(FromGrid(p.x), FromGrid(p.y));
            return GEOSProject_r(GeosHandle(), line, pt.get());
        };

        // Walk the edges from the node nearest to where the line starts.
        const std::vector<XY> lineCoords = Coords(Parts(line).front());
        const GridXY lineStart{ToGrid(lineCoords.front().x), ToGrid(lineCoords.front().y)};
        auto dist2 = [](GridXY a, GridXY b) {
            const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
            return dx * dx + dy * dy;
        };
        GridXY cur = Vertices(*remaining.begin()).front();
        for (int e : remaining)
            for (GridXY n : {Vertices(e).front(), Vertices(e).back()})
                if (dist2(n, lineStart) < dist2(cur, lineStart))
                    cur = n;

        TopoFeature f;
        f.object = object;
        // From the current node, takes the edge whose next vertex comes earliest along the line.
        // If a line crosses itself and the candidates lie at 3 and 9, it goes on at 3 and comes
        // back for the other later.
        while (!remaining.empty()) {
            DirectedEdge pick{-1, true};
            double pickScore = std::numeric_limits<double>::max();
            for (int e : remaining) {
                const std::vector<GridXY>& v = Vertices(e);
                if (v.front() == cur && along(v[1]) < pickScore) {
                    pick = {e, true};
                    pickScore = along(v[1]);
                }
                if (v.back() == cur && along(v[v.size() - 2]) < pickScore) {
                    pick = {e, false};
                    pickScore = along(v[v.size() - 2]);
                }
            }
            // cur then jumps to the end of that piece, which is taken in its stored direction.
            if (pick.edge < 0) // a gap: go on with the next piece
                pick = {*remaining.begin(), true};
            remaining.erase(pick.edge);
            f.refs.push_back(
                {kRcnmEdge, pick.edge, pick.forward ? kOrntForward : kOrntReverse, kNull, kNull});
            cur = End(pick);
        }
        topo_.features.push_back(std::move(f));
    }

    // Places a point object on an isolated node. A sounding multipoint gets a node of its own
    // holding all its positions and depths, while single points at the same grid position share
    // one, such as a buoy and its light.
    void AddPoint(int object)
    {
        const ChartObject& o = cell_.objects[object];
        const GEOSGeometry* g = o.geometry.get();
        int node = -1;
        if (GEOSGeomTypeId_r(GeosHandle(), g) == GEOS_MULTIPOINT) {
            TopoIsolatedNode n;
            for (const GEOSGeometry* p : Parts(g)) {
                double x = 0, y = 0, z = 0;
                GEOSGeomGetX_r(GeosHandle(), p, &x);
                GEOSGeomGetY_r(GeosHandle(), p, &y);
                GEOSGeomGetZ_r(GeosHandle(), p, &z);
                n.points.push_back({ToGrid(x), ToGrid(y)});
                n.depths.push_back(z);
            }
            node = static_cast<int>(topo_.isolated.size());
            topo_.isolated.push_back(std::move(n));
        } else {
            double x = 0, y = 0;
            GEOSGeomGetX_r(GeosHandle(), g, &x);
            GEOSGeomGetY_r(GeosHandle(), g, &y);
            const GridXY p{ToGrid(x), ToGrid(y)};
            auto it = pointNodes_.find(p);
            if (it == pointNodes_.end()) {
                node = static_cast<int>(topo_.isolated.size());
                topo_.isolated.push_back({{p}, {}});
                pointNodes_[p] = node;
            } else {
                node = it->second;
            }
        }
        // Isolated nodes are all kept, so their number is final here: the index plus 1.
        topo_.features.push_back({object, {{kRcnmIsolatedNode, node + 1, kNull, kNull, kNull}}});
    }

    // Keeps the edges the features use, numbers them and their nodes from 1.
    void Renumber()
    {
        // The ordered set makes the new ids follow the arrangement's order. If edges 4 and 9 are
        // in use, they become 1 and 2.
        std::set<int> usedEdges;
        for (const TopoFeature& f : topo_.features)
            for (const SpatialRef& r : f.refs)
                if (r.rcnm == kRcnmEdge)
                    usedEdges.insert(r.rcid);
        std::map<int, int> edgeId;
        std::map<GridXY, int> nodeId;
        auto nodeOf = [&](GridXY p) {
            // The offered number takes effect only for a new position; a known one returns the id
            // it already has.
            auto [it, added] = nodeId.emplace(p, static_cast<int>(topo_.connectedNodes.size()) + 1);
            if (added)
                topo_.connectedNodes.push_back(p);
            return it->second;
        };
        for (int e : usedEdges) {
            const std::vector<GridXY>& v = Vertices(e);
            TopoEdge out;
            out.startNode = nodeOf(v.front());
            out.endNode = nodeOf(v.back());
            // The end vertices are stored as nodes, so an edge of two vertices has an empty
            // interior.
            out.interior.assign(v.begin() + 1, v.end() - 1);
            topo_.edges.push_back(std::move(out));
            // Taken after the push, so the first edge gets 1.
            edgeId[e] = static_cast<int>(topo_.edges.size());
        }
        // Rewrites edge references alone, as those to isolated nodes already hold their final
        // number.
        for (TopoFeature& f : topo_.features)
            for (SpatialRef& r : f.refs)
                if (r.rcnm == kRcnmEdge)
                    r.rcid = edgeId.at(r.rcid);
    }

    const CellContent& cell_;
    int32_t west_ = 0, east_ = 0, south_ = 0, north_ = 0;
    Geom noded_;
    std::unique_ptr<Arrangement> arrangement_;
    // Keyed by directed segment, so its keys must not go through Undirected.
    std::map<Segment, int> rightFace_;
    std::vector<XY> facePoints_;
    // First index the object, second the face; the row stays empty for lines and points.
    std::vector<std::vector<char>> members_;
    std::map<GridXY, int> pointNodes_;
    Topology topo_;
};

} // namespace

// Throws std::runtime_error when the skin of the earth has gaps or overlaps, or when an area's
// rings cannot be closed or nested.
Topology BuildTopology(const CellContent& cell)
{
    return Builder(cell).Run();
}

} // namespace demochart
