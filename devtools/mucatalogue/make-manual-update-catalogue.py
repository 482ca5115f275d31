#!/usr/bin/env python3
"""Writes chartlibrary/data/ManUpdate.htm, the manual-update object catalogue, from the S-57 object catalogue
tables (s57objectclasses.csv, s57attributes.csv, s57expectedinput.csv as GDAL installs them).

Every geo object class of the S-57 catalogue but the skin of the earth becomes an object type: its feature
attributes with the values the catalogue enumerates for them (a range min-max when they run without a gap,
else a list a,b,c) and its geometry letters (lines, then areas, then points: the last one is chosen at first).
The marks of the navigation aids, the dangers and a few areas are laid out by hand below: their group, the
name shown, the attributes shown first, the key attributes that tell variants of a class apart, defaults and
restricted values, and the parts a buoy may carry. The remaining classes go into the group of their kind
(buoys, lights) or under "Other objects".

usage: make-manual-update-catalogue.py [folder of the csv files] > chartlibrary/data/ManUpdate.htm
"""
import collections
import csv
import os
import sys

FOLDER = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/gdal"
OTHER_GROUP = "Other objects"

# Attribute marks: acronym -> (key mark, allowed values or None for the catalogue's own, default suffix).
KEY = ("+", None, "")
NOT_DEFINED = ("", None, "#0")


def only(values, default):
    return ("", values, "#" + default)


LIGHT = ("Light", "LIGHTS", "P", "OBJNAM COLOUR LITCHR SIGGRP SIGPER VALNMR HEIGHT SECTR1 SECTR2 CATLIT",
         {"CATLIT": NOT_DEFINED}, [])
TOPMARK = ("Topmark", "TOPMAR", "P", "TOPSHP COLOUR", {}, [])
PARTS = [LIGHT, TOPMARK]

# group -> [(name shown, class, geometry letters, attributes shown first, attribute marks, parts)]; the
# class's other attributes follow the ones named first.
LAYOUT = [
    ("Buoys", [
        ("Lateral buoy", "BOYLAT", "P", "OBJNAM CATLAM BOYSHP COLOUR COLPAT", {"CATLAM": KEY}, PARTS),
        ("Cardinal buoy", "BOYCAR", "P", "OBJNAM CATCAM BOYSHP COLOUR COLPAT", {"CATCAM": KEY}, PARTS),
        ("Isolated danger buoy", "BOYISD", "P", "OBJNAM BOYSHP COLOUR COLPAT",
         {"COLOUR": only("2,3", "3"), "COLPAT": only("1", "1")}, []),
        ("Safe water buoy", "BOYSAW", "P", "OBJNAM BOYSHP COLOUR COLPAT",
         {"BOYSHP": ("", None, "#3"), "COLOUR": only("1,3", "3"), "COLPAT": only("2", "2")}, []),
        ("Special purpose buoy", "BOYSPP", "P", "OBJNAM CATSPM BOYSHP COLOUR COLPAT",
         {"CATSPM": NOT_DEFINED, "COLOUR": only("6", "6")}, []),
    ]),
    ("Beacons", [
        ("Lateral beacon", "BCNLAT", "P", "OBJNAM CATLAM BCNSHP COLOUR COLPAT", {"CATLAM": KEY}, []),
        ("Cardinal beacon", "BCNCAR", "P", "OBJNAM CATCAM BCNSHP COLOUR COLPAT", {"CATCAM": KEY}, []),
        ("Isolated danger beacon", "BCNISD", "P", "OBJNAM BCNSHP COLOUR", {"COLOUR": only("2,3", "3")}, []),
        ("Safe water beacon", "BCNSAW", "P", "OBJNAM BCNSHP COLOUR", {"COLOUR": only("1,3", "3")}, []),
        ("Special purpose beacon", "BCNSPP", "P", "OBJNAM CATSPM BCNSHP COLOUR",
         {"CATSPM": NOT_DEFINED, "COLOUR": only("6", "6")}, []),
    ]),
    ("Lights", [LIGHT]),
    ("Dangers", [
        ("Wreck", "WRECKS", "AP", "OBJNAM CATWRK VALSOU WATLEV QUASOU", {"CATWRK": NOT_DEFINED}, []),
        ("Obstruction", "OBSTRN", "LAP", "OBJNAM CATOBS VALSOU WATLEV QUASOU", {"CATOBS": NOT_DEFINED}, []),
        ("Underwater rock", "UWTROC", "P", "OBJNAM VALSOU WATLEV QUASOU", {"WATLEV": ("", None, "#3")}, []),
    ]),
    ("Areas and lines", [
        ("Restricted area", "RESARE", "A", "OBJNAM CATREA RESTRN DATSTA DATEND PERSTA PEREND", {}, []),
        ("Caution area", "CTNARE", "AP", "OBJNAM INFORM", {}, []),
        ("Anchorage area", "ACHARE", "PA", "OBJNAM CATACH", {}, []),
        ("Submarine cable", "CBLSUB", "L", "OBJNAM CATCBL", {}, []),
        ("Submarine pipeline", "PIPSOL", "L", "OBJNAM CATPIP PRODCT", {}, []),
        ("New object", "NEWOBJ", "LAP", "OBJNAM INFORM", {}, []),
    ]),
]

# The skin of the earth is never edited by hand (depth areas, dredged areas, docks, hulks, pontoons,
# unsurveyed areas): not offered for adding either.
NEVER_EDITED = {"DEPARE", "DRGARE", "FLODOC", "HULKES", "PONTON", "UNSARE"}

# Classes not laid out by hand join the group of their kind.
KIND_GROUPS = [("BOY", "Buoys"), ("BCN", "Beacons"), ("LIT", "Lights")]


def read_rows(name):
    with open(os.path.join(FOLDER, name), encoding="latin-1", newline="") as f:
        return list(csv.DictReader(f))


def geo_classes():
    # The S-57 object catalogue proper: geo classes below the meta codes; the inland and military
    # extensions GDAL adds (codes from 17000) have no place in a sea chart's manual updates.
    return {r["Acronym"]: r for r in read_rows("s57objectclasses.csv")
            if r["Class"] == "G" and int(r["Code"]) < 300 and r["Acronym"] not in NEVER_EDITED}


def geometry_letters(primitives):
    kinds = {p.strip() for p in primitives.split(";")}
    return "".join(letter for word, letter in (("Line", "L"), ("Area", "A"), ("Point", "P")) if word in kinds)


def allowed_values(ids):
    if not ids:
        return ""
    ids = sorted(ids)
    if ids == list(range(ids[0], ids[-1] + 1)) and len(ids) > 1:
        return "%d-%d" % (ids[0], ids[-1])
    return ",".join(str(i) for i in ids)


def clean(text):
    text = text.strip()
    if "<" in text or ">" in text:
        raise SystemExit("a name holds a tag character: " + text)
    return text


class Catalogue:
    def __init__(self):
        self.classes = geo_classes()
        self.attributes = {r["Acronym"]: r for r in read_rows("s57attributes.csv")}
        self.values = collections.defaultdict(list)
        for r in read_rows("s57expectedinput.csv"):
            self.values[r["Code"]].append(int(r["ID"]))

    def attribute_row(self, acronym, mark):
        attribute = self.attributes[acronym]
        key, allowed, default = mark
        if allowed is None:
            allowed = allowed_values(self.values.get(attribute["Code"], []))
        return "<tr><td>%s<td>%s<td>%s<td>%s</tr>" % (clean(attribute["Attribute"]), acronym, key, allowed + default)

    def type_lines(self, name, acronym, letters, first, marks, parts):
        cls = self.classes[acronym]
        feature = [a for a in cls["Attribute_A"].split(";") if a in self.attributes]
        order = first.split()
        order += [a for a in feature if a not in order]
        lines = ["<li>" + clean(name), "<table border=1>", "<tr><td>acronim<td>%s<td><td>%s</tr>" % (acronym, letters)]
        lines += [self.attribute_row(a, marks.get(a, ("", None, ""))) for a in order]
        lines.append("</table>")
        if parts:
            lines.append("<ul>")
            for part in parts:
                lines += self.type_lines(*part)
            lines.append("</ul>")
        return lines

    def groups(self):
        groups = collections.OrderedDict((group, list(types)) for group, types in LAYOUT)
        laid_out = {t[1] for types in groups.values() for t in types}
        groups[OTHER_GROUP] = []
        rest = sorted((c for a, c in self.classes.items() if a not in laid_out), key=lambda c: clean(c["ObjectClass"]))
        for cls in rest:
            group = next((g for prefix, g in KIND_GROUPS if cls["Acronym"].startswith(prefix)), OTHER_GROUP)
            groups[group].append((clean(cls["ObjectClass"]), cls["Acronym"], geometry_letters(cls["Primitives"]),
                                  "OBJNAM" if "OBJNAM" in cls["Attribute_A"].split(";") else "", {}, []))
        return groups

    def html(self):
        lines = [
            "<html>",
            "<head><title>Manual update object catalogue</title></head>",
            "<body>",
            "<!-- Written by devtools/mucatalogue/make-manual-update-catalogue.py; edit the script, not this file.",
            "     Object types of manual updates: groups, and under them the types with their class acronym, geometry",
            "     letters (P point, L line, A area; the last letter is the one chosen at first), and attributes: acronym,",
            "     '+' for a key attribute, allowed values (a range min-max or a list a,b,c) and '#' with the default",
            "     ('#0' also allows 'not defined'). An object type with a nested list is a complex object: the nested",
            "     types are the parts it may carry (a buoy's light and topmark). -->",
            "<ul>",
        ]
        for group, types in self.groups().items():
            lines += ["<li>" + group, "<ul>"]
            for t in types:
                lines += self.type_lines(*t)
            lines.append("</ul>")
        lines += ["</ul>", "</body>", "</html>"]
        return "\n".join(lines) + "\n"


if __name__ == "__main__":
    sys.stdout.write(Catalogue().html())
