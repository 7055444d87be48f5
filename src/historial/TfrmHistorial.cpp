/*
 * This dialog wires the history search to its two grids. The constructor sets the range to the
 * last kDiasIniciales days and searches at once. A search builds a Filtro from the fields and
 * gives the runs' model a reader that pages through consulta_. Moving to a run loads its rows
 * through consulta_.filas. Reimprimir adds the chosen rows to the working list, commits them,
 * refreshes the list and closes the dialog. A query error is shown in a message and leaves the
 * dialog open, and the Reimprimir button follows whether the lower grid has rows.
 */
#include "TfrmHistorial.h"

#include <QHeaderView>
#include <algorithm>

#include "labels/ListaEtiquetas.h"
#include "platform/Ui.h"
#include "session/MensajeError.h"
#include "session/Textos.h"
#include "ui_TfrmHistorial.h"

namespace historial {

TfrmHistorial::TfrmHistorial(fb::Conexion& conexion, plataforma::Ui& plataforma,
                             etiquetas::ListaEtiquetas& lista, const QDate& hoy, QWidget* padre)
    : QDialog(padre),
      ui(std::make_unique<Ui::TfrmHistorial>()),
      plataforma_(plataforma),
      lista_(lista),
      consulta_(conexion) {
    ui->setupUi(this);
    // With hoy on the 10th, the range starts on the 3rd.
    ui->deDesde->setDate(hoy.addDays(-kDiasIniciales));
    ui->deHasta->setDate(hoy);
    ui->tvCorridas->setModel(&corridas_);
    ui->tvFilas->setModel(&filas_);
    for (QTableView* t : {ui->tvCorridas, ui->tvFilas}) {
        t->verticalHeader()->hide();
        t->horizontalHeader()->setStretchLastSection(true);
    }
    connect(ui->btnBuscar, &QPushButton::clicked, this, &TfrmHistorial::btnBuscarClick);
    connect(ui->btnReimprimir, &QPushButton::clicked, this, &TfrmHistorial::btnReimprimirClick);
    connect(ui->btnCerrar, &QPushButton::clicked, this, &QDialog::reject);
    // This must follow setModel, since setModel gives the view a new selection model and a
    // connection made earlier would be to the old one.
    connect(ui->tvCorridas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmHistorial::mostrarFilas);
    // Searching at construction is what makes the dialog open on the last week's runs.
    btnBuscarClick();
}

TfrmHistorial::~TfrmHistorial() = default;

void TfrmHistorial::btnBuscarClick() {
    try {
        const Filtro filtro{ui->deDesde->date(), ui->deHasta->date(), ui->edUsuario->text(),
                            ui->edEquipo->text(), ui->edFormato->text()};
        // The filter is captured by value, so later pages keep the criteria of this search even if
        // the fields are edited.
        corridas_.buscar([this, filtro](const std::optional<Corrida>& ultima) {
            return consulta_.pagina(filtro, ultima);
        });
        ui->tvCorridas->resizeColumnsToContents();
        if (corridas_.rowCount() > 0)
            ui->tvCorridas->selectRow(0);
        else
            filas_.mostrar({});
        ui->lblResumen->setText(corridas_.rowCount() == 0
                                    ? QStringLiteral("Ninguna impresión en esas fechas.")
                                    : QString());
    } catch (const std::exception& e) {
        sesion::mostrarError(plataforma_, e, this);
    }
    // This also runs after an error, so the button matches whatever the lower grid holds.
    ui->btnReimprimir->setEnabled(filas_.rowCount() > 0);
}

void TfrmHistorial::mostrarFilas() {
    const int fila = ui->tvCorridas->currentIndex().row();
    try {
        // No current run (row -1) shows no rows.
        filas_.mostrar(fila < 0 ? QVector<etiquetas::FilaImpresa>{}
                                : consulta_.filas(corridas_.corrida(fila).id));
        ui->tvFilas->resizeColumnsToContents();
    } catch (const std::exception& e) {
        // On a failure, the lower grid is emptied so it does not keep another run's rows.
        filas_.mostrar({});
        sesion::mostrarError(plataforma_, e, this);
    }
    ui->btnReimprimir->setEnabled(filas_.rowCount() > 0);
}

void TfrmHistorial::btnReimprimirClick() {
    QModelIndexList elegidas = ui->tvFilas->selectionModel()->selectedRows();
    // Sorting puts the rows in grid order rather than the order they were clicked.
    std::sort(elegidas.begin(), elegidas.end());
    QVector<etiquetas::FilaImpresa> filas;
    // With nothing chosen, every row of the run is taken.
    if (elegidas.isEmpty())
        filas = filas_.filas();
    for (const QModelIndex& i : elegidas) filas.append(filas_.filas()[i.row()]);
    try {
        int agregadas = 0;
        bool lotes = false;
        for (const etiquetas::FilaImpresa& f : filas) {
            // Only a non-zero result counts as a row added.
            if (lista_.AgregarArtuculoSinCommit(f.articuloId, f.etiquetas, f.nota, f.serieLote,
                                                f.tipo, f.caducidad) != 0)
                ++agregadas;
            // Any row with a serial or lot turns on the list's lot columns.
            lotes = lotes || !f.serieLote.isEmpty();
        }
        // The additions are committed together after the loop. An exception before this leaves the
        // dialog open.
        lista_.fdTrans.commit();
        if (lotes)
            lista_.MostrarColumnasLotes(true);
        lista_.ActualizarListado();
        // For example, 5 rows chosen and 4 accepted reports "Se agregaron 4 filas…".
        plataforma_.mensaje(plataforma::Icono::Informacion, sesion::kTituloPrograma,
                            kAgregadas.arg(agregadas), plataforma::Boton::Ok, this);
        accept();
    } catch (const std::exception& e) {
        sesion::mostrarError(plataforma_, e, this);
    }
}

}  // namespace historial
