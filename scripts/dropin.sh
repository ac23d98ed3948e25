#!/usr/bin/env bash
# Builds the Windows release (the mingw-i686 preset's roompanels.dll, the DLL its tests run under
# Wine) and writes the drop-in folder for a game client:
#   build/dropin/roompanels/
#     roompanels.dll          stripped; exports CreateOldMjVARO only, imports system DLLs and msvcrt.dll
#     rank.ini  data/*.tga    the data files the DLL reads from the executable's directory
#     include/roompanels/     the public headers (with the generated version.h), for the host's build
#     host-guide.md markup.md how a host uses the component, and the markup of chat lines
#     examples/minimal_host.cpp  the whole host the guide points to (the call order; it loads the .so)
#   ./scripts/dropin.sh [FOLDER]   writes FOLDER instead (emptied first)
# Before writing it, checks the DLL's exports, version resource and imports (tests/dll/imports.allow).
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/dropin/roompanels}
build=build/mingw-i686

./scripts/install-deps.sh all
cmake --preset mingw-i686 >/dev/null
cmake --build --preset mingw-i686 --target roompanels
ctest --preset mingw-i686 -R '^(dll_imports_allowed|e2e_dll_exports_and_imports|e2e_dll_version_resource)$'
headers=$(i686-w64-mingw32-objdump -p "$build/roompanels.dll")
if ! grep -q 'symbols stripped' <<<"$headers"; then
    echo "dropin: $build/roompanels.dll is not stripped (the preset's Release build links it so)" >&2
    exit 1
fi

# The install rules name the files (the data files and headers); the folder takes them as they must
# sit beside the client's executable.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" >/dev/null
rm -rf "$out"
mkdir -p "$out/include"
cp "$stage/bin/roompanels.dll" "$out/"
cp -r "$stage/share/roompanels/." "$out/"
cp -r "$stage/include/roompanels" "$out/include/"
cp docs/markup.md "$out/"
# The guide sits beside the example's folder here, not one folder down as in the source tree.
sed 's|(\.\./examples/|(examples/|g' docs/host-guide.md >"$out/host-guide.md"
mkdir -p "$out/examples"
cp examples/minimal_host.cpp "$out/examples/"

echo "dropin: $out"
(cd "$out" && find . -type f | sort | sed 's|^\./|   |')
echo "   roompanels.dll: $(stat -c %s "$out/roompanels.dll") bytes"
