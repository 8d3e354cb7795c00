#!/usr/bin/env python3
"""Writes a specimen CSV file of invented records for the import benchmark.

21 Darwin Core columns, about 250 bytes a record, RFC 4180 quoting: values with
commas are quoted, and some hold doubled quotes. Neighbouring records sometimes
share a catalogue number. The same arguments always give the same file.

usage: generate.py RECORDS OUTPUT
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


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    count, output = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(20241107)
    with open(output, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        writer.writerow(COLUMNS)
        number = 0
        for _ in range(count):
            # About one record in twenty is a duplicate sheet of the one before.
            if number == 0 or rng.random() >= 0.05:
                number += 1
            writer.writerow(record(rng, number))


if __name__ == "__main__":
    main()
