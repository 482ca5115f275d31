#!/usr/bin/env python3
"""Writes platform/geodesy/DatumTable.inc: the 131 datums of the datum lists and their shifts to WGS 84,
from PROJ's EPSG database (proj.db).

Code 1 is WGS 72 (its seven-parameter transformation), code 2 WGS 84. Codes 3 to 131: for every datum with
a three-parameter (geocentric translation) transformation to WGS 84 of the DMA/NIMA series, the one of
lowest EPSG code (the datum's widest one), then further regional ones by EPSG code until 131; all sorted
by the name shown.

usage: make-datum-table.py [proj.db] > platform/geodesy/DatumTable.inc
"""
import sqlite3
import sys

DB = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/proj/proj.db"
COUNT = 131

QUERY = """
select t.code, g.name, x.name, t.tx * tu.conv_factor, t.ty * tu.conv_factor, t.tz * tu.conv_factor,
       e.semi_major_axis * eu.conv_factor, e.inv_flattening, e.semi_minor_axis * eu.conv_factor, d.code
from helmert_transformation t
join geodetic_crs g on g.auth_name = t.source_crs_auth_name and g.code = t.source_crs_code
join geodetic_datum d on d.auth_name = g.datum_auth_name and d.code = g.datum_code
join ellipsoid e on e.auth_name = d.ellipsoid_auth_name and e.code = d.ellipsoid_code
join unit_of_measure eu on eu.auth_name = e.uom_auth_name and eu.code = e.uom_code
join unit_of_measure tu on tu.auth_name = t.translation_uom_auth_name and tu.code = t.translation_uom_code
join usage u on u.object_table_name = 'helmert_transformation' and u.object_auth_name = t.auth_name
            and u.object_code = t.code
join extent x on x.auth_name = u.extent_auth_name and x.code = u.extent_code
where t.auth_name = 'EPSG' and t.target_crs_auth_name = 'EPSG' and t.target_crs_code = '4326'
  and t.method_name like 'Geocentric translations%' and t.deprecated = 0 and g.type = 'geographic 2D'
  and (t.operation_version like 'DMA-%' or t.operation_version like 'NIMA-%')
order by cast(t.code as integer)
"""


def flattening(inv_f, a, b):
    if inv_f:
        return 1.0 / inv_f
    return (a - b) / a


def main():
    con = sqlite3.connect(DB)
    rows = con.execute(QUERY).fetchall()
    seen_datums = set()
    first, rest = [], []
    for code, crs, area, tx, ty, tz, a, inv_f, b, datum in rows:
        entry = (f"{crs} - {area}", int(code), a, flattening(inv_f, a, b), tx, ty, tz)
        if datum in seen_datums:
            rest.append(entry)
        else:
            seen_datums.add(datum)
            first.append(entry)
    chosen = (first + rest)[: COUNT - 2]
    chosen.sort(key=lambda e: e[0].lower())
    out = sys.stdout
    out.write("// Written by devtools/datumtable/make-datum-table.py from PROJ's EPSG database; do not edit.\n")
    out.write("// name, EPSG transformation code, ellipsoid a (m), flattening, shift to WGS 84 dx, dy, dz (m)\n")
    out.write('{"WGS 72", 1237, 6378135.0, 1.0 / 298.26, 0.0, 0.0, 0.0},\n')
    out.write('{"WGS 84", 0, 6378137.0, 1.0 / 298.257223563, 0.0, 0.0, 0.0},\n')
    for name, code, a, f, tx, ty, tz in chosen:
        name = name.replace("\\", "\\\\").replace('"', '\\"')
        out.write(f'{{"{name}", {code}, {a!r}, {f!r}, {tx!r}, {ty!r}, {tz!r}}},\n')


if __name__ == "__main__":
    main()
