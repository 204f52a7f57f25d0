#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs ROOT/FOLDER into the zip OUT so that the same files give the same bytes on
any machine, in any folder, at any time and under any umask: the entries in sorted
order, each stamped with the time of the last entry of CHANGELOG (or with
SOURCE_DATE_EPOCH when it is set), with fixed permissions and no extra fields.

    zip_folder.py ROOT FOLDER OUT CHANGELOG
"""
import email.utils
import os
import sys
import time
import zipfile


def stamp_of(changelog):
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    with open(changelog, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith(" -- "):
                return int(email.utils.parsedate_to_datetime(line.split(">  ", 1)[1].strip()).timestamp())
    raise SystemExit(f"zip_folder: {changelog} has no entry with a date")


def main(root, folder, out, changelog):
    date_time = time.gmtime(stamp_of(changelog))[:6]
    entries = []
    for directory, folders, files in os.walk(os.path.join(root, folder)):
        relative = os.path.relpath(directory, root)
        entries.append(relative + "/")
        entries.extend(os.path.join(relative, name) for name in files)
    with zipfile.ZipFile(out + ".part", "w") as packed:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3  # Unix, whose permissions the attributes hold
            if name.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
                packed.writestr(info, b"")
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(os.path.join(root, name), "rb") as file:
                    packed.writestr(info, file.read(), compresslevel=9)
    os.replace(out + ".part", out)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
