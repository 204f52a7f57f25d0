#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks Debian copyright files in the machine-readable format: the header names
the format and the work, every Files paragraph has its copyright and a licence,
every licence has its text, in the paragraph or in a License paragraph of its
own, and every Files pattern is a path in the source, not on the build machine. Debian's python3-debian reads the format; lintian does not look at it in a
binary package.

    scripts/check_copyright.py FILE...
"""
import re
import sys

from debian import copyright


def problems_of(path):
    with open(path, encoding="utf-8") as file:
        try:
            parsed = copyright.Copyright(file, strict=True)
        except (copyright.Error, ValueError) as error:
            return [str(error)]
    found = []
    if not parsed.header.upstream_name:
        found.append("the header names no Upstream-Name")
    texts = {paragraph.license.synopsis for paragraph in parsed.all_license_paragraphs()}
    files = list(parsed.all_files_paragraphs())
    if not files:
        found.append("there is no Files paragraph")
    for paragraph in files:
        where = "Files: " + " ".join(paragraph.files)
        # Patterns name files of the source tree, from its root.
        for pattern in paragraph.files:
            if pattern.startswith("/"):
                found.append(f"{where}: {pattern} is not a path in the source")
        if not paragraph.copyright:
            found.append(where + ": no Copyright")
        if paragraph.license is None:
            found.append(where + ": no License")
        elif not paragraph.license.text.strip():
            # "A or B", "A and B": each needs its text.
            for name in re.split(r",?\s+(?:or|and)\s+", paragraph.license.synopsis.strip()):
                if name not in texts:
                    found.append(f"{where}: the licence {name} has no text")
    return found


def main(paths):
    failed = False
    for path in paths:
        for problem in problems_of(path):
            print(f"{path}: {problem}", file=sys.stderr)
            failed = True
    return 1 if failed or not paths else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
