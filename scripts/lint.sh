#!/usr/bin/env bash
# House bans in deliverable code (everything but platform/, host/ and tests/): 32-bit wide
# characters, the C library's printf family, and platform tests outside the stand-in. Then the
# layering of the includes, and the formatting of every C++ file (changed or not: the whole tree
# takes about 5 seconds).
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=()
for d in xjpl settings printer_output renderer ui paramexport install; do [ -d "$d" ] && dirs+=("$d"); done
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
# The layering check: every folder of code has an include_rules file that names the folders whose
# headers it may include (one per line, # starts a comment), and a file may include only headers of
# its own folder and of the folders its rules name. The rules of the most specific folder that has
# them govern a file; they are not inherited. tests/ and benchmarks/ sit on top of everything and
# have none. Includes are the quoted ones from the project's top folder ("settings/...") and the
# stand-in's entry header "platform.h"; other quoted names lie beside the file.
files() { git ls-files --cached --others --exclude-standard "$@"; }
quoted_includes() {
  files -z '*.cpp' '*.h' |
    xargs -0 grep -snE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true
}
layering() {
  local exempt="tests benchmarks" rules tops
  rules=$(files '*include_rules')
  tops=$(files | awk -F/ 'NF > 1 {print $1}' | sort -u)
  quoted_includes | awk -v rules="$rules" -v tops="$tops" -v exempt="$exempt" '
      BEGIN {
        n = split(rules, files, "\n")
        for (i = 1; i <= n; i++) {
          folder = files[i]; sub(/\/include_rules$/, "", folder)
          hasRules[folder] = 1
          while ((getline line < files[i]) > 0) {
            sub(/#.*/, "", line); gsub(/[[:space:]]/, "", line)
            if (line != "") { allowed[folder, line] = 1; names[folder] = names[folder] " " line }
          }
          close(files[i])
        }
        split(tops, t, "\n"); for (i in t) top[t[i]] = 1
        split(exempt, e, " "); for (i in e) free[e[i]] = 1
        status = 0
      }
      {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2); lineNo = rest; sub(/:.*/, "", lineNo)
        text = substr(rest, length(lineNo) + 2)
        header = text; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
        split(file, parts, "/")
        if (parts[1] in free) next
        # The most specific folder with rules governs the file.
        governing = ""; folder = file
        while (sub(/\/[^\/]*$/, "", folder)) {
          if (folder in hasRules) { governing = folder; break }
        }
        if (governing == "") {
          if (!(file in reported)) print file ": no include_rules in its folder or above"
          reported[file] = 1; status = 1; next
        }
        if (header == "platform.h") header = "platform/platform.h"
        nh = split(header, h, "/")
        if (!(h[1] in top) || nh == 1) next
        if (index(header, governing "/") == 1) next
        ok = 0; prefix = ""
        for (i = 1; i < nh && !ok; i++) {
          prefix = (i == 1) ? h[1] : prefix "/" h[i]
          if ((governing, prefix) in allowed) ok = 1
        }
        if (!ok) {
          list = names[governing] == "" ? " nothing else" : names[governing]
          print file ":" lineNo ": " text
          print "  " governing "/ may include its own headers and:" list " (" governing "/include_rules)"
          status = 1
        }
      }
      END { exit status }'
}
if ! layering >&2; then
  echo "lint: an include crosses the layers (see the folder's include_rules)" >&2
  status=1
fi
unformatted=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -oE '^[^:]+:[0-9]+' | cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "lint: not formatted as .clang-format says (run clang-format -i on them):" >&2
  echo "$unformatted" >&2
  status=1
fi
# Generated tables are what their script writes today.
if ! python3 scripts/make_code_page_tables.py --check >&2; then
  echo "lint: run python3 scripts/make_code_page_tables.py" >&2
  status=1
fi
exit $status
