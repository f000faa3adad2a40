#!/usr/bin/env bash
# Fails when a header of ours uses a name that <windows.h> defines as a macro. Such a macro
# rewrites the name only in the translation units that include <windows.h>: a member TCanvas::Foo
# declared there becomes FooW, the other translation units still call Foo, and the program no
# longer links (or, for a constant, silently takes the Windows value).
#   macro_names.sh <MinGW C++ compiler> <header>...
set -euo pipefail

cxx=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Names the layer keeps on purpose from the class library it stands in for; a native Windows back
# end undefines these macros in its own sources after <windows.h>.
allowed="TextOut FindResource"

# An object-like macro rewrites every use of its name, a function-like one ("NAME(") only a use
# followed by a parenthesis. The Windows SDK also defines min and max for C++ (MinGW for C only).
printf '#include <windows.h>\n' | "$cxx" -x c++ -dM -E - >"$work/defines"
{
  sed -n -e 's/^#define \([A-Za-z_][A-Za-z0-9_]*\)\( .*\)\{0,1\}$/\1/p' \
    -e 's/^#define \([A-Za-z_][A-Za-z0-9_]*\)(.*/\1(/p' "$work/defines"
  printf 'min(\nmax(\n'
} | sort -u >"$work/macros"
[ "$(wc -l <"$work/macros")" -gt 1000 ] || { echo "FAIL: no macros read from <windows.h>" >&2; exit 1; }

status=0
for header in "$@"; do
  # The preprocessor drops the comments; directives, strings and characters go by hand. Each name
  # is listed bare and, when a parenthesis follows it, also as "NAME(".
  "$cxx" -x c++ -fpreprocessed -E -P "$header" 2>/dev/null >"$work/code"
  sed -e '/^[[:space:]]*#/d' -e 's/"\([^"\\]\|\\.\)*"/""/g' -e "s/'\([^'\\\\]\|\\\\.\)*'/''/g" "$work/code" |
    { grep -oE '[A-Za-z0-9_]+[[:space:]]*\(?' || true; } | sed -e 's/[[:space:]]//g' -e '/^[0-9]/d' |
    sed 's/^\(.*\)(/\1\n\1(/' | sort -u >"$work/names"
  for name in $(comm -12 "$work/names" "$work/macros"); do
    case " $allowed " in *" ${name%(} "*) continue ;; esac
    echo "FAIL: ${header#"${PWD}"/}: '${name%(}' is a macro of <windows.h>" >&2
    status=1
  done
done
[ $status -eq 0 ] && echo "PASS: no name of $# headers is a macro of <windows.h> (allowed: $allowed)"
exit $status
