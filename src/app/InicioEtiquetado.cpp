#include "TfrmEtiquetado.h"

#include <QTabWidget>

#include "PuertaPestanas.h"

#include "admin/TfrmConfigModulo.h"
#include "database/EsquemaPropio.h"
#include "historial/ConsultaHistorial.h"
#include "historial/EscritorHistorial.h"
#include "labels/ListaEtiquetas.h"
#include "labels/SalidaComandos.h"
#include "platform/ErrorTexto.h"
#include "platform/Sistema.h"
#include "platform/Ui.h"
#include "session/DM.h"
#include "session/MensajeError.h"
#include "session/Permisos.h"
#include "session/Textos.h"
#include "session/TfrmEmpresa.h"
#include "session/TfrmLogear.h"
#include "session/ValoresSesion.h"
#include "ui_TfrmEtiquetado.h"

// The main window's start-up sequence: sign-in, the company's schema, the workstation's
// settings and the user's tabs.

using plataforma::Boton;
using plataforma::Icono;
using sesion::kTituloCorto;
using sesion::kTituloPrograma;

void TfrmEtiquetado::FormShow() {
    iniciado_ = true;  // once, however it was reached
    try {
        // Later steps build on earlier ones: the first that fails ends the program.
        if (!ingresar() || !validarVersionErp() || !confirmarVersionAnterior() ||
            !validarMetadatos())
            return terminar();
        depurarHistorial();
        prepararSalida();
        asignarEquipo();
        restaurarVentana();
        if (!aplicarPermisosDeUsuario())
            return terminar();
        ocupado_.limpiar();
        // The rows this workstation left in the database are what "Imprimir" would print:
        // they show from the start.
        lista_->ActualizarListado();
        listo_ = true;
    } catch (const std::exception& e) {
        sesion::mostrarError(dm_.ui(), e, this);
        terminar();
    }
}

// Sign in, choose the company, open its database.
bool TfrmEtiquetado::ingresar() {
    const sesion::ValoresSesion& s = dm_.sesion;
    frmLogear_->exec();
    if (!s.conectado)
        return false;
    frmEmpresa_->exec();
    if (!s.empresaElegida)
        return false;
    dm_.Conexion();
    return true;
}

bool TfrmEtiquetado::validarVersionErp() {
    if (bd::EsquemaPropio().validarVersion(dm_.fdTrans))
        return true;
    dm_.ui().mensaje(Icono::Advertencia, kTituloPrograma,
                     "Versión no compatible con su base de datos.", Boton::Ok, this);
    return false;
}

// A schema of an older version means the templates in use were made for an older program.
bool TfrmEtiquetado::confirmarVersionAnterior() {
    const std::optional<int> version = bd::EsquemaPropio::versionInstalada(dm_.fdTrans);
    if (!version || *version >= bd::EsquemaPropio::kVersionCompatible)
        return true;
    return dm_.ui().mensaje(
               Icono::Advertencia, kTituloCorto,
               "Usted cuenta con una versión anterior del programa, es necesario que haga un "
               "respaldo de los formatos que utilice, y se actualicen previamente.\n\n"
               "LOS FORMATOS DE SU VERSION, NO SON COMPATIBLES CON LA QUE DESEA EJECUTAR\n\n"
               "¿Confirma que sus formatos ya se encuentran actualizado y respaldados para "
               "continuar?",
               Boton::Si | Boton::No, this) == Boton::Si;
}

// Installs or upgrades the program's own schema when it needs it.
bool TfrmEtiquetado::validarMetadatos() {
    bd::EsquemaPropio esquema;
    const QString texto = esquema.validarMetadatos(dm_.fdTrans, dm_.sesion.usuario, [this] {
        admin::TfrmConfigModulo configuracion(dm_.fdConexion, dm_.ui(), this);
        configuracion.exec();
    });
    if (texto.isEmpty())
        return true;
    dm_.ui().mensaje(Icono::Informacion, kTituloCorto, texto, Boton::Ok, this);
    return false;
}

// SYSDBA's start keeps the print history to the days the module settings say. Old runs left
// in place harm nothing: a failure is said in the status bar and the start goes on.
void TfrmEtiquetado::depurarHistorial() {
    if (!dm_.sesion.esSysdba())
        return;
    try {
        historial::depurar(dm_.fdConexion, QDate::currentDate());
    } catch (const std::exception& e) {
        textoPanel(historial::EscritorHistorial::kPanel,
                   QStringLiteral("No se borraron las impresiones viejas del historial: ") +
                       plataforma::textoError(e));
    }
}

// The printers, the list's transactions and the remembered printer and template.
void TfrmEtiquetado::prepararSalida() {
    ui_->cbImpresora->clear();
    ui_->cbImpresora->addItems(dm_.ui().impresoras());
    lista_->fdTrans.start();
    lista_->fdTransCat.start();
    const int impresora = dm_.ConfigIni_int("Conexion", "idImpresora", 0);
    const int impresoras = ui_->cbImpresora->count();
    // With one printer there is nothing to choose, even if the stored index points nowhere
    // (it is -1 after a session on a workstation that had none).
    ui_->cbImpresora->setCurrentIndex(impresora >= 0 && impresora < impresoras ? impresora
                                      : impresoras == 1                        ? 0
                                                                               : -1);
    const int formato = dm_.ConfigIni_int("Conexion", "Formato", 0);
    ui_->fReportes->setCurrentRow(formato >= 0 && formato < ui_->fReportes->count() ? formato : -1);
    salida_->mostrarOpcionesHoja();
}

// The workstation number, drawn once and kept.
void TfrmEtiquetado::asignarEquipo() {
    sesion::ValoresSesion& s = dm_.sesion;
    s.idEquipo = dm_.ConfigIni_int("Equipo", "idEquipo", 0);
    if (s.idEquipo == 0) {
        s.idEquipo = dm_.GenerarID("ID_DOCTOS");
        dm_.ConfigIni_intW("Equipo", "idEquipo", s.idEquipo);
    }
    lista_->setIdEquipo(s.idEquipo);
}

// Screen scale and caption.
void TfrmEtiquetado::restaurarVentana() {
    const int pasos = dm_.ConfigIni_int("ventana", "Scalada", 0);
    for (int i = 0; i < std::abs(pasos); ++i) escalar(pasos > 0 ? kPasoEscala : 1 / kPasoEscala);
    setWindowTitle("Zelvan Etiquetado v" + plataforma::textoVersion() + " 2025");
}

void TfrmEtiquetado::crearPuertas() {
    // Until the user is known nothing governed opens.
    const PuertaPestanas::Consulta consulta = [this](const QString& permiso, bool avisar) {
        return permisos_ &&
               (avisar ? permisos_->GetPermiso(permiso) : permisos_->GetPermisoSM(permiso));
    };
    puertaPaginas_ = std::make_unique<PuertaPestanas>(*ui_->Paginas, consulta);
    puertaPrincipal_ = std::make_unique<PuertaPestanas>(*ui_->Principal, consulta);
    for (const Pestana& p : pestanas_) {
        if (p.permiso.isEmpty())
            continue;
        if (ui_->Paginas->indexOf(p.pagina) >= 0)
            puertaPaginas_->gobernar(p.pagina, p.permiso);
        else
            puertaPrincipal_->gobernar(p.pagina, p.permiso);
    }
    // The source tabs come back into view with the labels tab: the one showing is asked again.
    connect(puertaPrincipal_.get(), &PuertaPestanas::mostrada, puertaPaginas_.get(),
            [this](QWidget* pagina) {
                if (pagina == ui_->tbEtiqueta)
                    puertaPaginas_->revisarActual();
            });
}

// The route tab needs its table; every other tab follows the user's permissions. A user the
// program does not know may not go on.
bool TfrmEtiquetado::aplicarPermisosDeUsuario() {
    const sesion::ValoresSesion& s = dm_.sesion;
    permisos_ = std::make_unique<sesion::Permisos>(dm_.fdConexion, dm_.ui(), s);
    const bool ruta =
        bd::existeTabla(dm_.fdTrans, "ZELVAN_VENDEDORES_CONF") && permisos_->GetPermiso("Ruta");
    if (!s.esSysdba() && !permisos_->usuarioRegistrado()) {
        dm_.ui().mensaje(Icono::Advertencia, kTituloPrograma,
                         "El usuario no esta registrado, para utilizar la aplicación.", Boton::Ok,
                         this);
        return false;
    }
    const auto abierta = [this, ruta](QWidget* pagina, const QString& permiso) {
        return pagina == ui_->Ruta ? ruta : permisos_->GetPermisoSM(permiso);
    };
    puertaPrincipal_->aplicar(abierta);
    puertaPaginas_->aplicar(abierta);
    return true;
}
