#!/usr/bin/env python3
"""Reads the VERSIONINFO resource of a PE file (the .rsrc section) and checks it against a version.

usage: check_version_resource.py FILE.dll VERSION FILENAME

The fixed part (file and product version as four 16-bit numbers) must be VERSION.0, the strings
FileVersion and ProductVersion must be VERSION, OriginalFilename FILENAME, FileDescription not empty.
"""
import struct
import sys


def rsrc_section(data):
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("not a PE file")
    sections, = struct.unpack_from("<H", data, pe + 6)
    optional_size, = struct.unpack_from("<H", data, pe + 20)
    table = pe + 24 + optional_size
    for i in range(sections):
        name, _vsize, _vaddr, raw_size, raw_ptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            return data[raw_ptr:raw_ptr + raw_size]
    raise SystemExit("no .rsrc section: the DLL carries no resources")


def fixed_versions(rsrc):
    at = rsrc.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        raise SystemExit("no VS_FIXEDFILEINFO in .rsrc: no version resource")
    _sig, _struct, file_ms, file_ls, prod_ms, prod_ls = struct.unpack_from("<6I", rsrc, at)
    split = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    return split(file_ms, file_ls), split(prod_ms, prod_ls)


def string_value(rsrc, key):
    """The value of a String structure: wLength, wValueLength, wType, szKey, padding, Value."""
    encoded = (key + "\0").encode("utf-16-le")
    at = rsrc.find(encoded)
    while at >= 0 and at % 2:
        at = rsrc.find(encoded, at + 1)
    if at < 0:
        return None
    start = at - 6
    _length, value_words, _type = struct.unpack_from("<3H", rsrc, start)
    value = at + len(encoded)
    value += (4 - (value - start) % 4) % 4
    text = rsrc[value:value + 2 * value_words].decode("utf-16-le")
    return text.split("\0", 1)[0]


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    path, version, filename = sys.argv[1:]
    with open(path, "rb") as f:
        rsrc = rsrc_section(f.read())
    want = tuple(int(p) for p in version.split(".")) + (0,)
    file_version, product_version = fixed_versions(rsrc)
    problems = []
    if file_version != want:
        problems.append(f"fixed file version {file_version}, expected {want}")
    if product_version != want:
        problems.append(f"fixed product version {product_version}, expected {want}")
    strings = {k: string_value(rsrc, k) for k in
               ("FileVersion", "ProductVersion", "OriginalFilename", "FileDescription", "ProductName")}
    for key, expected in (("FileVersion", version), ("ProductVersion", version), ("OriginalFilename", filename)):
        if strings[key] != expected:
            problems.append(f"{key} is {strings[key]!r}, expected {expected!r}")
    if not strings["FileDescription"]:
        problems.append("FileDescription is missing or empty")
    if problems:
        raise SystemExit("\n".join(problems))
    print(f"{path}: " + ", ".join(f"{k} {v!r}" for k, v in strings.items()))


if __name__ == "__main__":
    main()
