#!/usr/bin/env bash
# Fails when a file includes a header of a floor above its own, or of another folder on its
# own floor. Floors from the bottom; folders on one line share a floor.
set -euo pipefail
cd "$(dirname "$0")/.."

floors=(
  "model"
  "storage"
  "desktop"
  "calendar"
  "platform"
  "modal"
  "view"
  "viewers dialogs"
  "app cli"
)

declare -A floor_of
for i in "${!floors[@]}"; do
  for folder in ${floors[$i]}; do floor_of[$folder]=$i; done
done

status=0
for folder in "${!floor_of[@]}"; do
  own=${floor_of[$folder]}
  while IFS=: read -r file line target; do
    top=${target%%/*}
    [ "$top" = "$folder" ] && continue
    theirs=${floor_of[$top]:-}
    if [ -z "$theirs" ] || [ "$theirs" -ge "$own" ]; then
      echo "$file:$line: includes $target, which is not on a floor below $folder/"
      status=1
    fi
  done < <(git grep -n -o -E '^#include "[^"]+"' -- "$folder/" | sed -E 's/#include "([^"]+)"/\1/')
done
[ $status -eq 0 ] && echo "check_layers: every include points down"
exit $status
