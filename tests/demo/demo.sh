#!/usr/bin/env bash
# The demo data can be used again and again: a second run keeps it, --nuevo starts over, and it
# comes with the program's own tables and its users registered.
set -euo pipefail
erp_demo=$1
carpeta=$(mktemp -d /tmp/etiquetado-demo.XXXXXX)
trap 'rm -rf "$carpeta"' EXIT
export XDG_DATA_HOME="$carpeta/comun"

consulta() {
    isql-fb -q -user SYSDBA "$carpeta/datos/DEMO.fdb" <<<"$1" | tr -s ' \n' ' '
}

"$erp_demo" "$carpeta/datos" >/dev/null
consulta "insert into zelvan_etiquetado_det (zelvan_etiq_det_id, id_transaccion) values (-1, 1); commit;" >/dev/null
salida=$("$erp_demo" "$carpeta/datos")
grep -q "demo data kept" <<<"$salida" || { echo "second run did not keep the data: $salida"; exit 1; }
[[ $(consulta "select count(*) from zelvan_etiquetado_det;") == *" 1 "* ]] || { echo "rows lost"; exit 1; }
[[ $(consulta "select valor_int from zelvan_etiquetado_conf where configuracion = 'VERSION';") == *" 9 "* ]] ||
    { echo "the program's tables are not installed"; exit 1; }
usuarios=$(consulta "select u.nombre, count(*) from zelvan_etiquetado_user u join zelvan_etiquetado_user_priv p on p.usuario_id = u.usuario_id group by u.nombre order by 1;")
[[ $usuarios == *"CAJERO 13"*"GERENTE 21"* ]] || { echo "users: $usuarios"; exit 1; }
grep -q "<Demo>" "$XDG_DATA_HOME/Microsip/ProgramData.xml" || { echo "no Demo profile"; exit 1; }

# The demo's settings send its local profile to the embedded engine, unless they name a port.
"$erp_demo" "$carpeta/datos" --config "$carpeta/config.xml" >/dev/null
grep -q 'PuertoLocal="0"' "$carpeta/config.xml" || { echo "no local port in config.xml"; exit 1; }
sed -i 's/PuertoLocal="0"/PuertoLocal="3050"/' "$carpeta/config.xml"
"$erp_demo" "$carpeta/datos" --config "$carpeta/config.xml" >/dev/null
grep -q 'PuertoLocal="3050"' "$carpeta/config.xml" || { echo "the chosen port was replaced"; exit 1; }

"$erp_demo" "$carpeta/datos" --nuevo >/dev/null
[[ $(consulta "select count(*) from zelvan_etiquetado_det;") == *" 0 "* ]] || { echo "--nuevo kept rows"; exit 1; }
echo "demo: ok"
