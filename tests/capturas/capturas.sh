#!/usr/bin/env bash
# The walk that takes the user guide's screenshots still goes through every window, and it
# makes every image the guide shows: a renamed control or a dialog that no longer opens fails
# here rather than at the next remake of the guide.
set -euo pipefail
raiz=$1 build=$2
base=$(mktemp -d /tmp/etiquetado-capturas-prueba.XXXXXX)
trap 'rm -rf "$base"' EXIT
source "$raiz/scripts/lib/capturas.sh"
capturas_tomar "$build" "$base" "$raiz/docs/guia/libros" "$base/img"

faltan=0
while read -r imagen; do
    if [[ ! -s $base/img/$imagen ]]; then
        echo "the guide shows img/$imagen, which the walk did not make"
        faltan=1
    fi
done < <(grep -ohE '\(img/[^)]+\.png\)' "$raiz"/docs/guia/*.md | sed -E 's/^\(img\/(.*)\)$/\1/' | sort -u)
exit $faltan
