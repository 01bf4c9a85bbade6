#!/usr/bin/env bash
# Checks that every include of the program's sources runs down the layers:
# a file may include its own folder and the folders below it, never a folder
# above it or beside it. Prints each include that breaks the rule and fails.
#
# usage: tools/check-layers.sh [source-root]   (default: this checkout)
set -uo pipefail

root=${1:-$(dirname "$0")/..}
if [ ! -d "$root" ]; then
  echo "check-layers: no folder $root" >&2
  exit 2
fi

# Top to bottom; folders on one line stand side by side and do not include
# each other. docs/architecture.md draws the same picture.
layers=(
  "app"
  "frontend"
  "game"
  "environment"
  "scene"
  "kernel audio"
  "plugins"
)

declare -A level
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do
    level[$folder]=$i
  done
done

folders=()
for folder in "${!level[@]}"; do
  [ -d "$root/$folder" ] && folders+=("$folder")
done
checked=0
[ ${#folders[@]} -gt 0 ] &&
  checked=$(cd "$root" && find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | wc -l)

found=0
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([a-z_0-9]+)/([^">]*)[">]'
# Each line: file:number:#include "folder/...".
while IFS=: read -r file line text; do
  [[ $text =~ $include_pattern ]] || continue
  top=${BASH_REMATCH[1]}
  folder=${file%%/*}
  [ -n "${level[$top]+set}" ] && [ "$top" != "$folder" ] || continue
  if [ "${level[$top]}" -le "${level[$folder]}" ]; then
    echo "$file:$line: includes $top/${BASH_REMATCH[2]}: $top/ is not below $folder/"
    found=$((found + 1))
  fi
done < <([ ${#folders[@]} -gt 0 ] && cd "$root" &&
         grep -rnE --include='*.cpp' --include='*.h' --include='*.c' '^[[:space:]]*#[[:space:]]*include' "${folders[@]}")

if [ "$checked" -eq 0 ]; then
  echo "check-layers: no sources under $root" >&2
  exit 2
fi
if [ "$found" -ne 0 ]; then
  echo "check-layers: $found include(s) run up or across the layers"
  exit 1
fi
echo "check-layers: $checked files, every include runs downwards"
