#!/usr/bin/env bash
# Builds the Debian package from the build folder given, unpacks it into a scratch folder as
# dpkg would install it, and starts the unpacked program: "--version" on a machine without a
# display, then on the offscreen platform up to its login dialog, with no data of its own.
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d /tmp/etiquetado-paquete.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

falla() {
    echo "paquete: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/salida" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; falla "cpack failed"; }
debs=("$tmp"/salida/etiquetado_*.deb)
[[ -f ${debs[0]} ]] || falla "no package in $tmp/salida"
deb=${debs[0]}

# What the package declares.
version=$(dpkg-deb -f "$deb" Version)
depende=$(dpkg-deb -f "$deb" Depends)
for d in libfbclient2 firebird3.0-server-core libzint libqt6widgets6 libqt6printsupport6 \
    libqt6qml6 qt6-translations-l10n fonts-liberation; do
    [[ $depende == *"$d"* ]] || falla "Depends lacks $d: $depende"
done

# What it installs.
contenido=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/etiquetado \
    ./usr/share/etiquetado/Reportes/Etiqueta.rtm \
    ./usr/share/etiquetado/Reportes/EtiquetaSencilla.rtm \
    ./usr/share/applications/etiquetado.desktop \
    ./usr/share/icons/hicolor/scalable/apps/etiquetado.svg; do
    grep -qxF "$f" <<<"$contenido" || falla "the package lacks $f"
done
dpkg -x "$deb" "$tmp/raiz"
programa="$tmp/raiz/usr/bin/etiquetado"
entrada="$tmp/raiz/usr/share/applications/etiquetado.desktop"
desktop-file-validate "$entrada" || falla "the desktop entry is not valid"
grep -qx "Exec=etiquetado" "$entrada" || falla "the desktop entry does not start the program"

# --version needs no window system: with a display that does not exist, any window would fail.
salida=$(env -u WAYLAND_DISPLAY DISPLAY=:987 QT_QPA_PLATFORM=xcb timeout 20 "$programa" --version)
[[ $salida == "Zelvan Etiquetado $version" ]] ||
    falla "--version printed '$salida', the package is $version"

# Up to the login dialog, in an empty working folder and common data folder: the dialog's
# title, nothing else on standard output, and a clean end as after "Cancelar".
mkdir -p "$tmp/trabajo" "$tmp/datos" "$tmp/xdg"
chmod 700 "$tmp/xdg"
set +e
titulo=$(cd "$tmp/trabajo" && env QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$tmp/datos" \
    XDG_RUNTIME_DIR="$tmp/xdg" timeout 60 "$programa" --primera-ventana 2>"$tmp/stderr")
codigo=$?
set -e
[[ $codigo -eq 0 ]] || { cat "$tmp/stderr" >&2; falla "the program ended with $codigo"; }
[[ $titulo == "Bienvenido" ]] || { cat "$tmp/stderr" >&2; falla "first window: '$titulo'"; }
echo "paquete: $(basename "$deb") $(du -k "$deb" | cut -f1) KB, installs and starts"
