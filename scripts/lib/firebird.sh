# Starts and stops a Firebird server of the tests' own: a private Firebird root with its own
# configuration, lock folder and security database, so the machine's system files are never
# changed. SuperClassic lets the server and in-process engines share a database file.
# Source it; it defines fb_iniciar and fb_detener and exports what the tests need:
#   FIREBIRD, FIREBIRD_LOCK            for every engine in the test processes
#   ETIQUETADO_FB_SERVIDOR             host/port of the server
#   ETIQUETADO_FB_CARPETA              a folder the server may write
#   ETIQUETADO_FB_CLAVE                the generated SYSDBA password

FB_LIB=/usr/lib/x86_64-linux-gnu/firebird/3.0
FB_ETC=/etc/firebird/3.0

# Never 3050: that is the machine's own Firebird port, which a server may take later.
fb_puerto_libre() {
    local p
    for p in $(seq 3051 3099); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
            echo "$p"
            return 0
        fi
    done
    return 1
}

fb_iniciar() {
    FB_DIR=$(mktemp -d /tmp/etiquetado-fb.XXXXXX)
    chmod 755 "$FB_DIR"
    local raiz="$FB_DIR/raiz"
    mkdir -p "$raiz/intl" "$FB_DIR/lock" "$FB_DIR/datos"
    for e in plugins lib UDF firebird.msg; do ln -s "$FB_LIB/$e" "$raiz/$e"; done
    for e in plugins.conf databases.conf; do ln -s "$FB_ETC/$e" "$raiz/$e"; done
    # Character sets are found relative to the real file, so this one must be a copy.
    cp "$FB_LIB/intl/libfbintl.so" "$raiz/intl/"
    cp "$FB_ETC/fbintl.conf" "$raiz/intl/"
    # A fresh security database of our own, built as the package builds the system's.
    echo "create database '$raiz/security3.fdb';" | FIREBIRD="$raiz" isql-fb -q -user SYSDBA
    FIREBIRD="$raiz" isql-fb -q -user SYSDBA -i /usr/share/firebird/3.0/security.sql \
        "$raiz/security3.fdb"

    local puerto
    puerto=$(fb_puerto_libre) || { echo "no free port for Firebird" >&2; return 1; }
    cat >"$raiz/firebird.conf" <<CONF
ServerMode = SuperClassic
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $puerto
SecurityDatabase = $raiz/security3.fdb
UdfAccess = None
CONF
    export FIREBIRD="$raiz" FIREBIRD_LOCK="$FB_DIR/lock"
    # Files the engine creates there must stay usable by the server's group.
    chown -R firebird:firebird "$FB_DIR"
    chmod 2770 "$FB_DIR/lock"
    chmod 2777 "$FB_DIR/datos"

    ETIQUETADO_FB_CLAVE=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' | head -c 20)
    # Set with the server stopped, through the embedded engine, on the private copy only.
    isql-fb -q -user SYSDBA "$raiz/security3.fdb" >/dev/null <<SQL
create or alter user SYSDBA password '$ETIQUETADO_FB_CLAVE' using plugin Srp;
commit;
SQL
    chown firebird:firebird "$raiz/security3.fdb"

    setpriv --reuid=firebird --regid=firebird --init-groups \
        env FIREBIRD="$FIREBIRD" FIREBIRD_LOCK="$FIREBIRD_LOCK" /usr/sbin/firebird \
        >"$FB_DIR/servidor.log" 2>&1 &
    FB_PID=$!
    local i
    for i in $(seq 1 100); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$puerto") 2>/dev/null; then
            export ETIQUETADO_FB_SERVIDOR="127.0.0.1/$puerto"
            export ETIQUETADO_FB_CARPETA="$FB_DIR/datos"
            export ETIQUETADO_FB_CLAVE
            echo "firebird: server on 127.0.0.1:$puerto (pid $FB_PID)"
            return 0
        fi
        if ! kill -0 "$FB_PID" 2>/dev/null; then break; fi
        sleep 0.1
    done
    echo "firebird: the server did not start" >&2
    cat "$FB_DIR/servidor.log" >&2
    return 1
}

fb_detener() {
    if [[ -n ${FB_PID:-} ]] && kill -0 "$FB_PID" 2>/dev/null; then
        kill "$FB_PID"
        # The server now and then ignores the request to stop; nothing of it is worth keeping.
        local i
        for i in $(seq 1 50); do
            kill -0 "$FB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$FB_PID" 2>/dev/null || true
        wait "$FB_PID" 2>/dev/null || true
    fi
    if [[ -n ${FB_DIR:-} && -d $FB_DIR ]]; then
        rm -rf "$FB_DIR"
    fi
}
