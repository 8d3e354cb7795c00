#!/usr/bin/env python3
"""Writes the files of the scale rows into OUT, one ROW.csv each, and lists the rows.

usage: make_files.py OUT [ROW...]
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MILLION = 1_000_000
HEADER = ("catalogNumber,country,stateProvince,scientificName,scientificNameAuthorship,recordedBy,"
          "recordNumber,eventDate,locality,decimalLatitude,decimalLongitude,minimumElevationInMeters")
PLAIN = {"catalogNumber": "KVB0012345", "country": "Kestria", "stateProvince": "Lunmor",
         "scientificName": "Quercus rugosa", "scientificNameAuthorship": "Née", "recordedBy": "A. R. Vantel",
         "recordNumber": "117", "eventDate": "2001-06-05", "locality": "Marrow Ford",
         "decimalLatitude": "-21.1234567", "decimalLongitude": "-66.7654321", "minimumElevationInMeters": "2210"}


def record_of(values):
    """One record: the plain values with these changed or added."""
    values = dict(PLAIN, **values)
    return (",".join(values) + "\n" + ",".join(values.values()) + "\n").encode()


def one_record(field, value):
    return record_of({field: value})


# The six texts a label draws from free text fields, each one field's value.
SIX_TEXTS = ("scientificName", "scientificNameAuthorship", "locality", "habitat", "substrate", "occurrenceRemarks")


def six_texts(value):
    return record_of({field: value for field in SIX_TEXTS})


def repeat(unit, length):
    return (unit * (length // len(unit) + 1))[:length]


def columns_100k():
    names = [f"column{i}" for i in range(100_000 - 12)] + HEADER.split(",")
    values = [str(i % 10) for i in range(100_000 - 12)] + [PLAIN[k] for k in HEADER.split(",")]
    return (",".join(names) + "\n" + ",".join(values) + "\n").encode()


ROWS = {
    "records_100k": None,  # the import benchmark's generator
    "blank_10mb": lambda: repeat(b"        \t  \r\n", 10 * MILLION),
    "single_line_1mb": lambda: b'"' + repeat(b'Marrow ""Ford"", ', MILLION - 1),
    "columns_100k": columns_100k,
    "title_1m": lambda: one_record("country", repeat("Kestria Lunmor ", MILLION)),
    "name_1m": lambda: one_record("scientificName", repeat("Quercus rugosa ", MILLION)),
    "locality_1m": lambda: one_record("locality", repeat("trail to the upper pastures ", MILLION)),
    "coordinates_1m": lambda: one_record("decimalLatitude", repeat("a12345", MILLION)),
    "catalog_1m": lambda: one_record("catalogNumber", repeat("KVB0012345", MILLION)),
    # Characters narrower than a pixel: one letter and a million combining acute
    # accents, a million zero-width spaces, and a right-to-left word with no blank.
    "marks_1m": lambda: one_record("locality", "a" + "\u0301" * MILLION),
    "zero_width_1m": lambda: one_record("locality", "\u200b" * MILLION),
    "rtl_word_1m": lambda: one_record("locality", repeat("\u05d0\u05dc\u05d5\u05df", MILLION)),
    # Six text fields of a letter and 4,400 combining marks of two classes in turn
    # (dot below, acute), which canonical ordering sorts, beside six fields of words
    # of the same length.
    "mixed_marks_6x4401": lambda: six_texts("a" + "\u0323\u0301" * 2200),
    "words_6x4401": lambda: six_texts(repeat("trail to the upper pastures ", 4401)),
}


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    rows = sys.argv[2:] or list(ROWS)
    os.makedirs(out, exist_ok=True)
    for row in rows:
        path = os.path.join(out, row + ".csv")
        if ROWS[row] is None:
            subprocess.run([sys.executable, os.path.join(HERE, "..", "import", "generate.py"), "100000", path],
                           check=True)
        else:
            with open(path, "wb") as f:
                f.write(ROWS[row]())
        print(row)


if __name__ == "__main__":
    main()
