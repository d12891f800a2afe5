#!/usr/bin/env bash
# House bans in deliverable code (everything but platform/, host/ and tests/): 32-bit wide
# characters, the C library's printf family, and platform tests outside the stand-in. Then the
# formatting of every C++ file (changed or not: the whole tree takes about 5 seconds).
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=()
for d in settings renderer ui paramexport install; do [ -d "$d" ] && dirs+=("$d"); done
status=0
check() {
  local what=$1 pattern=$2
  local hits
  hits=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" "${dirs[@]}" || true)
  if [ -n "$hits" ]; then
    echo "lint: $what" >&2
    echo "$hits" >&2
    status=1
  fi
}
check "wchar_t, std::wstring or L\"...\" (WCHAR and TEXT() are 16-bit)" '\bwchar_t\b|std::wstring|(^|[^A-Za-z0-9_])L"'
check "wcs* or sw*printf functions" '\b(wcs[a-z]+|swprintf|vswprintf)\s*\('
check "C library printf family (use the stand-in's formatter)" '(^|[^A-Za-z0-9_:])(printf|fprintf|sprintf|snprintf|vsnprintf|vsprintf)\s*\('
check "C++ long in records (use LONG/DWORD)" '^\s*(unsigned\s+)?long\s+[A-Za-z_]'
check "platform tests outside platform/" '#\s*if(def|ndef)?\s*.*__linux__'
check "system headers of another platform" '#\s*include\s*[<"](windows|winspool|winreg|objbase|unknwn|winddi|prcomoem|printoem)\.h[>"]'
unformatted=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -oE '^[^:]+:[0-9]+' | cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "lint: not formatted as .clang-format says (run clang-format -i on them):" >&2
  echo "$unformatted" >&2
  status=1
fi
exit $status
