#!/bin/sh
# The build's dependency list: each component package with its version, then
# a line with its installation date.
for p in "$@"; do
  v=$(dpkg-query -W -f='${Version}' "$p" 2>/dev/null) || continue
  f=/var/lib/dpkg/info/$p.list
  [ -e "$f" ] || f=$(ls /var/lib/dpkg/info/"$p":*.list 2>/dev/null | head -n 1)
  d=$(date -u -r "$f" '+%Y-%m-%d %H:%M:%S' 2>/dev/null) || d=unknown
  printf '%s %s\n    Creation date: %s UTC\n' "$p" "$v" "$d"
done
