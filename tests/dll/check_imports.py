#!/usr/bin/env python3
"""Checks a DLL's import table against an allow-list of functions every Windows from XP SP3 on exports.

    check_imports.py OBJDUMP DLL ALLOW_LIST

OBJDUMP is MinGW-w64's objdump (i686-w64-mingw32-objdump); its `-p` output is read.
The allow-list holds one `dll function` pair per line ('#' starts a comment); DLL names compare
without regard to case, function names exactly. Any import outside the list, an import by ordinal
included, fails the check; so does an import table that cannot be read.
"""
import re
import subprocess
import sys


def read_allow_list(path):
    allowed = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 2:
                sys.exit(f"{path}:{number}: expected 'dll function', got '{line}'")
            allowed.add((fields[0].lower(), fields[1]))
    return allowed


def read_imports(objdump, dll):
    out = subprocess.run([objdump, "-p", dll], check=True, capture_output=True, text=True).stdout
    imports = []
    current = None
    for line in out.splitlines():
        named = re.match(r"^\s*DLL Name:\s*(\S+)\s*$", line)
        if named:
            current = named.group(1).lower()
            continue
        if current is None:
            continue
        if not line.strip():
            current = None
            continue
        # "<vma>  <hint>  <name>" for an import by name, "<vma>  <ordinal>" (or "<none>") by ordinal.
        entry = re.match(r"^\s*[0-9a-fA-F]+\s+(\S+)(?:\s+(\S+))?\s*$", line)
        if entry:
            name = entry.group(2) if entry.group(2) else f"<ordinal {entry.group(1)}>"
            imports.append((current, name))
    return imports


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    objdump, dll, allow_list = sys.argv[1:]
    allowed = read_allow_list(allow_list)
    imports = read_imports(objdump, dll)
    if not imports:
        sys.exit(f"no imports read from '{objdump} -p {dll}'")
    unexpected = sorted(set(imports) - allowed)
    for dll_name, name in unexpected:
        print(f"not in {allow_list}: {dll_name} {name}")
    print(f"{len(imports)} imports, {len(unexpected)} outside the allow-list")
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
