# Takes the user guide's screenshots: demo data in a folder of its own, a copy of the capture
# program with the templates beside it, and a walk through the windows on Qt's offscreen
# platform. Source it; capturas_tomar <build folder> <scratch folder> <workbook folder>
# <image folder> leaves the images in the last folder and fails when the walk does. The
# scratch folder's paths show on some screens; the ERP profile file and the settings live in
# it, so the user's own are never touched.
capturas_tomar() {
    local build=$1 base=$2 libros=$3 salida=$4
    local programa="$base/Etiquetado" datos="$base/Microsip datos"
    mkdir -p "$programa" "$base/Libros" "$base/config" "$salida"
    mkdir -m 700 "$base/run"
    cp "$libros"/*.xlsx "$base/Libros/"
    (
        export XDG_DATA_HOME="$base/comun" XDG_CONFIG_HOME="$base/config" \
            XDG_RUNTIME_DIR="$base/run"
        # Its config.xml sends the local profile straight to the embedded engine, whatever
        # server this machine runs.
        "$build/bin/erp-demo" "$datos" --config "$programa/config.xml" >/dev/null
        # The program finds its templates beside itself and writes the imports' logs there; it
        # keeps config.xml in the folder it runs from. The Mexican locale gives the dates and
        # numbers a shop there sees.
        cp "$build/bin/capturas" "$programa/"
        cp -r "$build/bin/Reportes" "$programa/"
        cd "$programa"
        QT_QPA_PLATFORM=offscreen LANG=es_MX.UTF-8 LC_ALL=es_MX.UTF-8 \
            "$programa/capturas" "$salida" "$base/Libros"
    )
}
