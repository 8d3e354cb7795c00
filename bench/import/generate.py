#!/usr/bin/env python3
"""Writes a specimen CSV file of invented records for the import benchmark.

21 Darwin Core columns, about 250 bytes a record, RFC 4180 quoting: values with
commas are quoted, and some hold doubled quotes. Neighbouring records sometimes
share a catalogue number. The same arguments always give the same file.

With --wide, 44 columns of about 600 bytes a record: the 21 above, more Darwin
Core terms, a column whose name a configuration could alias and one that repeats
an earlier name, with accented names, places and remarks throughout.

usage: generate.py [--wide] RECORDS OUTPUT
"""
import csv
import random
import sys

COLUMNS = [
    "catalogNumber", "scientificName", "scientificNameAuthorship", "identificationQualifier",
    "identifiedBy", "dateIdentified", "typeStatus", "recordedBy", "recordNumber", "eventDate",
    "verbatimEventDate", "country", "stateProvince", "county", "municipality", "locality",
    "decimalLatitude", "decimalLongitude", "minimumElevationInMeters", "habitat", "occurrenceRemarks",
]
GENERA = ["Quercus", "Pinus", "Salvia", "Usnea", "Pectocarya", "Arbutus", "Lupinus", "Penstemon", "Abies", "Sedum"]
EPITHETS = ["rugosa", "hartwegii", "elegans", "florida", "recurvata", "xalapensis", "montanus", "religiosa"]
AUTHORS = ["Kunth", "Lindl.", "(L.) Weber ex F.H.Wigg.", "Benth.", "I.M.Johnst.", "Née"]
PEOPLE = ["A. R. Vantel", "M. Ostrowen", "L. Darquin", "T. Huvard", "E. Maelstrand", "J. Korrin"]
PLACES = ["Marrow Ford", "Quellen", "Hollin Bridge", "Tavisk", "Brenhold", "Dunmere"]
HABITATS = ["Oak-pine forest, north slope", "Open grassland", "Fir forest", "Rocky outcrop, dry scrub",
            "Stream bank under alders"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def record(rng, number):
    year, month, day = rng.randint(1950, 2024), rng.randint(1, 12), rng.randint(1, 28)
    place = rng.choice(PLACES)
    remarks = rng.choice(["", "", "Flowers lilac", 'Label reads "Vento Alto", in pencil',
                          'Det. slip: "cf." added later', "Sterile"])
    return [
        f"KVB{number:07d}",
        f"{rng.choice(GENERA)} {rng.choice(EPITHETS)}",
        rng.choice(AUTHORS),
        rng.choice(["", "", "", "cf.", "aff.", "s.l."]),
        rng.choice(PEOPLE),
        f"{year + 1}-{month:02d}-{day:02d}",
        rng.choice(["", "", "", "", "", "Isotype"]),
        rng.choice(PEOPLE),
        str(rng.randint(1, 9999)),
        f"{year}-{month:02d}-{day:02d}",
        f"{day} {MONTHS[month - 1]} {year}",
        "Kestria",
        rng.choice(["Alta Veyra", "Lunmor", "Osk Valley"]),
        rng.choice(["Brenhold", "Tavisk", "Dunmere"]),
        place,
        f"{rng.randint(1, 30)} km {rng.choice(['N', 'S', 'E', 'W'])} of {place}, trail to the upper pastures",
        f"{rng.uniform(-25, -18):.7f}",
        f"{rng.uniform(-72, -64):.7f}",
        str(rng.randint(200, 4200)),
        rng.choice(HABITATS),
        remarks,
    ]


WIDE_COLUMNS = COLUMNS + [
    "occid", "otherCatalogNumbers", "family", "taxonRank", "infraSpecificEpithet", "identificationRemarks",
    "associatedCollectors", "year", "month", "day", "substrate", "associatedTaxa", "reproductiveCondition",
    "lifeStage", "preparations", "geodeticDatum", "coordinateUncertaintyInMeters", "verbatimCoordinates",
    "maximumElevationInMeters", "verbatimElevation", "disposition", "Barcode", "habitat",
]
FAMILIES = ["Fagaceae", "Pinaceae", "Lamiaceae", "Parmeliaceae", "Ericaceae", "Fabaceae", "Crassulaceae"]
ACCENTED_PEOPLE = ["Á. Núñez Peña", "Ø. Brænde", "Z. Müller-Łęcka", "J. Sessé & Moçiño", "É. Gaïdo"]
ACCENTED_PLACES = ["Río Añil", "São Bento", "Gärdsjö", "Côte-Élise", "Peñón Blanco"]


def wide_record(rng, number, occid):
    base = record(rng, number)
    base[4] = rng.choice(PEOPLE + ACCENTED_PEOPLE)
    base[14] = rng.choice(PLACES + ACCENTED_PLACES)
    place = base[14]
    base[15] = f"{rng.randint(1, 30)} km {rng.choice(['N', 'S', 'E', 'W'])} of {place}, camino a la laguna"
    year, month, day = base[9].split("-")
    return base + [
        str(occid),
        rng.choice(["", "", f"MEX-{rng.randint(1000, 99999)}", f"ÖSTR {rng.randint(1, 999)}; dup. at K"]),
        rng.choice(FAMILIES),
        rng.choice(["species", "species", "variety", "subspecies"]),
        rng.choice(["", "", "", "glabrata", "mexicana"]),
        rng.choice(["", "", 'Det. "sensu lato", see notes', "Compared with the type at MEXU"]),
        rng.choice(["", f"{rng.choice(ACCENTED_PEOPLE)}, {rng.choice(PEOPLE)}"]),
        year, month, day,
        rng.choice(["", "volcanic soil", "on bark of Quercus", "limestone scree"]),
        rng.choice(["", "Quercus rugosa, Pinus hartwegii", "with Abies religiosa; Arbutus xalapensis"]),
        rng.choice(["", "flowering", "fruiting", "sterile"]),
        rng.choice(["", "adult", "juvenile"]),
        rng.choice(["sheet", "sheet, packet", "spirit"]),
        "WGS84",
        str(rng.choice([10, 50, 100, 500, 1000])),
        f"{rng.randint(18, 25)}°{rng.randint(0, 59)}′ S, {rng.randint(64, 72)}°{rng.randint(0, 59)}′ W",
        str(rng.randint(200, 4600)),
        f"ca. {rng.randint(200, 4600)} m",
        rng.choice(["in herbarium", "on loan", "missing"]),
        base[0],
        rng.choice(["Bosque de encino, ladera húmeda", "Páramo", "Matorral xerófilo, \"pedregal\""]),
    ]


def main():
    args = sys.argv[1:]
    wide = bool(args) and args[0] == "--wide"
    if wide:
        args = args[1:]
    if len(args) != 2:
        sys.exit(__doc__)
    count, output = int(args[0]), args[1]
    rng = random.Random(20241107)
    with open(output, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        writer.writerow(WIDE_COLUMNS if wide else COLUMNS)
        number = 0
        for occid in range(count):
            # About one record in twenty is a duplicate sheet of the one before.
            if number == 0 or rng.random() >= 0.05:
                number += 1
            writer.writerow(wide_record(rng, number, occid + 1) if wide else record(rng, number))


if __name__ == "__main__":
    main()
