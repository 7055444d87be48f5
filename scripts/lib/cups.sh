# Starts and stops a CUPS server of the tests' own, with one cups-pdf queue: its own
# configuration, spool, state and logs in a temporary folder, so the machine's CUPS (running or
# not) is neither used nor changed. Jobs and their files are kept after printing, so tests can
# read what CUPS recorded (copies, job name) and the document it received.
# Source it; it defines cups_iniciar and cups_detener and exports what the tests need:
#   CUPS_SERVER             the private server's socket; every CUPS client (Qt's printing, lp,
#                           lpstat, libcups) in the test processes talks to it
#   ETIQUETADO_CUPS_COLA    the cups-pdf queue's name
#   ETIQUETADO_CUPS_SPOOL   the server's request folder: job files stay there as d<id>-001
#   ETIQUETADO_CUPS_URI     the queue's IPP address (ipp://127.0.0.1:<port>/printers/<queue>)
# Needs root (cupsd drops to user lp for filters; the cups-pdf backend runs as root).

CUPS_COLA_PRUEBAS=EtiquetadoPDF

cups_puerto_libre() {
    local p
    for p in 8631 8632 8633 8634 8635 8636 8637 8638 8639; do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
            echo "$p"
            return 0
        fi
    done
    return 1
}

cups_iniciar() {
    if [[ $(id -u) -ne 0 ]]; then
        echo "cups: not root, no print queue for the tests" >&2
        return 1
    fi
    local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    if [[ ! -x /usr/sbin/cupsd || ! -f $ppd || ! -e /usr/lib/cups/backend/cups-pdf ]]; then
        echo "cups: cupsd or cups-pdf missing (scripts/setup installs them)" >&2
        return 1
    fi
    CUPS_DIR=$(mktemp -d /tmp/etiquetado-cups.XXXXXX)
    chmod 755 "$CUPS_DIR"
    touch "$CUPS_DIR/inicio"
    local conf="$CUPS_DIR/conf" spool="$CUPS_DIR/spool"
    mkdir -p "$conf/ppd" "$spool/tmp" "$CUPS_DIR/cache" "$CUPS_DIR/state" "$CUPS_DIR/log" \
        "$CUPS_DIR/run"
    chgrp lp "$spool" "$spool/tmp" "$CUPS_DIR/cache" "$CUPS_DIR/state"
    chmod 0710 "$spool"
    chmod 1770 "$spool/tmp"
    chmod 0770 "$CUPS_DIR/cache"
    chmod 0755 "$CUPS_DIR/state"

    local puerto
    puerto=$(cups_puerto_libre) || { echo "cups: no free port" >&2; return 1; }
    local socket="$CUPS_DIR/run/cups.sock"

    cat >"$conf/cups-files.conf" <<CONF
ServerRoot $conf
RequestRoot $spool
TempDir $spool/tmp
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR/state
ErrorLog $CUPS_DIR/log/error_log
AccessLog $CUPS_DIR/log/access_log
PageLog $CUPS_DIR/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
FileDevice No
CONF
    cat >"$conf/cupsd.conf" <<CONF
Listen $socket
Listen 127.0.0.1:$puerto
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
PreserveJobHistory Yes
PreserveJobFiles Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow from all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    /usr/sbin/cupsd -f -c "$conf/cupsd.conf" -s "$conf/cups-files.conf" \
        >"$CUPS_DIR/log/cupsd.out" 2>&1 &
    CUPS_PID=$!
    local i
    for i in $(seq 1 100); do
        [[ -S $socket ]] && break
        if ! kill -0 "$CUPS_PID" 2>/dev/null; then break; fi
        sleep 0.1
    done
    if [[ ! -S $socket ]]; then
        echo "cups: the server did not start" >&2
        cat "$CUPS_DIR/log/cupsd.out" "$CUPS_DIR/log/error_log" >&2 2>/dev/null
        cups_detener
        return 1
    fi
    export CUPS_SERVER="$socket"
    if ! lpadmin -p "$CUPS_COLA_PRUEBAS" -E -v cups-pdf:/ -P "$ppd" \
        -o printer-error-policy=abort-job; then
        echo "cups: could not add the queue" >&2
        cups_detener
        return 1
    fi
    export ETIQUETADO_CUPS_COLA="$CUPS_COLA_PRUEBAS"
    export ETIQUETADO_CUPS_SPOOL="$spool"
    export ETIQUETADO_CUPS_URI="ipp://127.0.0.1:$puerto/printers/$CUPS_COLA_PRUEBAS"
    echo "cups: private server on $socket and 127.0.0.1:$puerto (pid $CUPS_PID)," \
        "queue $CUPS_COLA_PRUEBAS"
}

cups_detener() {
    if [[ -n ${CUPS_PID:-} ]]; then
        kill "$CUPS_PID" 2>/dev/null || true
        wait "$CUPS_PID" 2>/dev/null || true
        CUPS_PID=
    fi
    if [[ -n ${CUPS_DIR:-} && -d $CUPS_DIR ]]; then
        # cups-pdf writes by the machine's own configuration, into the submitting user's
        # ~/PDF: take away what the tests' jobs left there.
        local salida
        salida="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
        if [[ -d $salida ]]; then
            find "$salida" -maxdepth 1 -name '*job_*.pdf' -newer "$CUPS_DIR/inicio" -delete
        fi
        rm -rf "$CUPS_DIR"
        CUPS_DIR=
    fi
    unset CUPS_SERVER ETIQUETADO_CUPS_COLA ETIQUETADO_CUPS_SPOOL ETIQUETADO_CUPS_URI
}
