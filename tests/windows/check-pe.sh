#!/bin/sh
# Checks a Windows program or library as a user's machine will load it: it imports Windows system DLLs
# only (its C and C++ runtimes are linked in) and exports exactly the names given.
# Usage: check-pe.sh FILE [EXPORTED-NAME...]
set -u
file=$1
shift
system_dlls=" advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll d2d1.dll d3d11.dll dwmapi.dll
dwrite.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll opengl32.dll
setupapi.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winhttp.dll wininet.dll winmm.dll
ws2_32.dll wsock32.dll "
dump=$(x86_64-w64-mingw32-objdump -p "$file") || exit 1
status=0

imports=$(printf '%s\n' "$dump" | awk '/DLL Name:/ {print tolower($3)}' | sort -u)
for dll in $imports; do
    case $(echo "$system_dlls" | tr '\n' ' ') in
    *" $dll "*) ;;
    *) echo "imports $dll, which is not a Windows system DLL"; status=1 ;;
    esac
done

exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
expected=$(for name in "$@"; do echo "$name"; done | sort)
if [ "$exports" != "$expected" ]; then
    echo "exports [$(echo $exports)], expected [$(echo $expected)]"
    status=1
fi

echo "imports: $(echo $imports)"
echo "exports: $(echo $exports)"
exit $status
