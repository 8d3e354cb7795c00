#!/usr/bin/env python3
"""Writes a seed corpus for each fuzz target into OUT/<target>/, from the files of
examples/ and, when the folder exists, small slices of the real exports in REAL
(the build's ZL_REAL_DATA_DIR). Nothing is copied whole but the examples; every
seed stays under its target's input size limit.

usage: make_seeds.py OUT REAL
"""
import csv
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
LIMIT = {"extract_field": 4096, "import": 16384, "config": 8192, "code128": 1024, "label": 8192}
# The fields a label draws, as the label target reads them.
LABEL_FIELDS = [
    "catalogNumber", "country", "stateProvince", "county", "municipality", "locality",
    "scientificName", "identificationQualifier", "scientificNameAuthorship", "identifiedBy",
    "dateIdentified", "decimalLatitude", "decimalLongitude", "minimumElevationInMeters",
    "habitat", "substrate", "occurrenceRemarks", "recordedBy", "recordNumber", "eventDate",
    "verbatimEventDate", "typeStatus",
]
# Records taken from each file, evenly spread over it.
SAMPLES = 12


def write(out, target, name, data):
    if len(data) > LIMIT[target]:
        data = data[: LIMIT[target]]
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def spread(items, count):
    if len(items) <= count:
        return list(range(len(items)))
    return [i * len(items) // count for i in range(count)]


def seeds_of_specimen_file(out, path):
    base = os.path.basename(path)
    raw = open(path, "rb").read()
    lines = raw.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    if not lines:
        return
    header, rows = lines[0], lines[1:]
    tabs = b"\t" in header and b"," not in header
    # Field splitting: a line with the separator's mode byte (trimming on), and a
    # few lines split as lines.
    mode = bytes([1 | 8]) if tabs else bytes([0 | 8])
    write(out, "extract_field", base + ".header", mode + header)
    for i in spread(rows, SAMPLES):
        write(out, "extract_field", f"{base}.{i}", mode + rows[i])
    write(out, "extract_field", base + ".lines", bytes([3]) + b"\n".join(lines[:4]))
    # Whole files of a header and a few records.
    for i in spread(rows, SAMPLES // 3):
        write(out, "import", f"{base}.{i}", b"\n".join([header] + rows[i : i + 3]) + b"\n")

    encoding = "latin-1" if "latin1" in base else "utf-8"
    text = raw.decode(encoding, errors="replace")
    reader = csv.DictReader(io.StringIO(text), delimiter="\t" if tabs else ",")
    records = list(reader)
    for i in spread(records, SAMPLES):
        record = records[i]
        number = record.get("catalogNumber") or ""
        if number:
            write(out, "code128", f"{base}.{i}", number.encode("utf-8"))
        fields = [f"{k}\t{(record.get(k) or '')}" for k in LABEL_FIELDS if record.get(k)]
        group = [fields]
        for j in range(i + 1, min(i + 4, len(records))):
            group.append([f"{k}\t{records[j].get(k) or ''}" for k in LABEL_FIELDS if records[j].get(k)])
        body = "\n\n".join("\n".join(r) for r in group)
        write(out, "label", f"{base}.{i}", bytes([i % 6]) + body.encode("utf-8"))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out, real = sys.argv[1], sys.argv[2]
    examples = os.path.join(TOP, "examples")
    config = open(os.path.join(examples, "ZorvaneLabelConfig.txt"), "rb").read()
    write(out, "config", "examples", config)
    write(out, "config", "examples.crlf", config.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))
    specimens = os.path.join(examples, "specimens.csv")
    write(out, "import", "examples", open(specimens, "rb").read())
    seeds_of_specimen_file(out, specimens)
    if os.path.isdir(real):
        for name in sorted(os.listdir(real)):
            if name.endswith((".csv", ".tsv", ".txt")):
                seeds_of_specimen_file(out, os.path.join(real, name))


if __name__ == "__main__":
    main()
