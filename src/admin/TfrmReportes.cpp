/*
 * Lists the *.rtm templates of one folder and passes the chosen name to an editor callback; also
 * opens the designer on a template and builds the preview's sample rows from a workstation's list.
 * The list is rebuilt on construction, on each folder change, on the refresh button and after each
 * edit. ModificarEtiqueta restarts the caller's transaction before handing it to the designer, and
 * filasDeLista defers its query to a function run each time the preview asks.
 */
#include "TfrmReportes.h"

#include <QDir>
#include <QFileInfo>

#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "platform/Ui.h"
#include "report/designer/VentanaDisenador.h"
#include "session/SalidaEtiquetas.h"
#include "ui_TfrmReportes.h"

namespace {
const QString kMascara = QStringLiteral("*.rtm");
}  // namespace

TfrmReportes::TfrmReportes(plataforma::Ui& ui, QWidget* padre)
    : QDialog(padre),
      plataforma_(ui),
      ui_(std::make_unique<Ui::TfrmReportes>()),
      carpeta_(sesion::SalidaEtiquetas::carpetaPredeterminada()) {
    ui_->setupUi(this);
    connect(ui_->btnActualizar, &QPushButton::clicked, this, &TfrmReportes::Actualizar);
    connect(ui_->btnModificar, &QPushButton::clicked, this, &TfrmReportes::Modificar);
    connect(ui_->ListaArchivos, &QListWidget::itemDoubleClicked, this, &TfrmReportes::Modificar);
    Actualizar();
}

void TfrmReportes::setCarpetaReportes(const QString& carpeta) {
    carpeta_ = carpeta;
    Actualizar();
}

TfrmReportes::~TfrmReportes() = default;

QStringList TfrmReportes::archivos() const {
    QStringList lista;
    for (int i = 0; i < ui_->ListaArchivos->count(); ++i)
        lista.append(ui_->ListaArchivos->item(i)->text());
    return lista;
}

void TfrmReportes::Actualizar() {
    ui_->ListaArchivos->clear();
    // Files only, sorted by name without regard to case, so "a.rtm" comes before "B.rtm".
    ui_->ListaArchivos->addItems(
        QDir(carpeta_).entryList({kMascara}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void TfrmReportes::Modificar() {
    QListWidgetItem* elegido = ui_->ListaArchivos->currentItem();
    // The current item can outlive its selection, so a list with nothing selected still warns
    // instead of editing the last item touched.
    if (!elegido || !elegido->isSelected()) {
        plataforma_.mensaje(plataforma::Icono::Advertencia, QStringLiteral("Etiquetado"),
                            QStringLiteral("Seleccione un formato"), plataforma::Boton::Ok, this);
        return;
    }
    // Without installed printers nothing opens and no message is shown here.
    if (plataforma_.impresoras().isEmpty())
        return;
    // With no editor set the command only refreshes the list.
    if (editor_)
        editor_(elegido->text(), QStringLiteral("NOTA DEL ARTICULO"));
    // Files added or removed while the editor ran show up once it returns.
    Actualizar();
}

reporte::VentanaDisenador* ModificarEtiqueta(plataforma::Ui& ui, const QString& rutaPlantilla,
                                             const QString& impresora, fb::Conexion& conexion,
                                             fb::Transaccion& transaccion, const QString& nota,
                                             reporte::FuenteFilas filas, QWidget* padre) {
    if (ui.impresoras().isEmpty())
        return nullptr;
    // Any uncommitted work left in the transaction is discarded here.
    if (transaccion.active())
        transaccion.rollback();
    transaccion.start();
    auto* ventana = new reporte::VentanaDisenador(ui, std::move(filas), padre);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    ventana->setConexion(&conexion, &transaccion);
    ventana->setValorMuestra(QStringLiteral("C_NOTA_MANUAL"), nota);
    // A window that never opened is deleted directly, since WA_DeleteOnClose acts only when a
    // shown window closes.
    if (!ventana->abrir(rutaPlantilla)) {
        delete ventana;
        return nullptr;
    }
    ventana->setImpresora(impresora);
    // "New from the reference" starts from the folder's reference label when there is one.
    const QString referencia =
        QFileInfo(rutaPlantilla).dir().filePath(QStringLiteral("Etiqueta.rtm"));
    if (QFileInfo::exists(referencia))
        ventana->setReferencia(referencia);
    ventana->showMaximized();
    return ventana;
}

reporte::FuenteFilas filasDeLista(fb::Conexion& conexion, fb::Transaccion& transaccion,
                                  int idEquipo) {
    // The reader holds the connection and transaction by reference, so both must outlive the
    // returned FuenteFilas.
    auto leer = [&conexion, &transaccion, idEquipo] {
        fb::Consulta q(conexion, transaccion);
        q.add("select ZELVAN_ETIQ_DET_ID, CLAVE_TEXTO, NOMBRE_ARTICULO, NOTA_MANUAL");
        q.add("from ZELVAN_ETIQUETADO_DET");
        q.add("where ID_TRANSACCION = :n_ID_TRANSACCION");
        q.add("order by ZELVAN_ETIQ_DET_ID");
        q.setParam("n_ID_TRANSACCION", idEquipo);
        q.open();
        QVector<reporte::FilaMuestra> filas;
        for (q.first(); !q.eof(); q.next()) {
            reporte::FilaMuestra f;
            // The text is the row number (fila() plus one), then the trimmed key and article name
            // separated by two spaces.
            f.texto = QStringLiteral("%1. %2  %3")
                          .arg(q.fila() + 1)
                          .arg(q.fieldByName("CLAVE_TEXTO").toString().trimmed(),
                               q.fieldByName("NOMBRE_ARTICULO").toString().trimmed());
            f.parametros.insert(QStringLiteral("N_TRANSACCION_ID"), idEquipo);
            f.parametros.insert(QStringLiteral("N_ZELVAN_ETIQ_DET_ID"),
                                q.fieldByName("ZELVAN_ETIQ_DET_ID"));
            const QString nota = q.fieldByName("NOTA_MANUAL").toString();
            if (!nota.isEmpty())
                f.parametros.insert(QStringLiteral("C_NOTA_MANUAL"), nota);
            filas.append(f);
        }
        return filas;
    };
    return {QStringLiteral("Fila de la lista:"),
            QStringLiteral("La lista de etiquetas está vacía: la vista previa usa los valores de "
                           "abajo."),
            leer};
}
