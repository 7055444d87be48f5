/*
 * Edits the module's numeric settings kept in ZELVAN_ETIQUETADO_CONF, through combo boxes and a
 * day count. Each Ajuste ties a setting key to its combo box, the query that lists its choices and
 * the column whose value a choice stores. On each requested show the dialog starts a fresh
 * transaction, fills every combo box, then selects each setting's stored value. Saving updates
 * every key, commits and closes. Errors caught as std::exception in either step are shown in a
 * message box instead of leaving the dialog.
 */
#include "TfrmConfigModulo.h"

#include <QComboBox>
#include <QPushButton>
#include <QShowEvent>

#include "database/EsquemaPropio.h"
#include "fb/Conexion.h"
#include "fb/ErrorBD.h"
#include "platform/Ui.h"
#include "session/MensajeError.h"
#include "ui_TfrmConfigModulo.h"

namespace admin {

namespace {

// Rows shown when a list drops down. The customer list keeps the box's default.
constexpr int kFilasDesplegadas = 5;

void prepararLista(fb::Consulta& q, const QStringList& lineas) {
    q.close();
    q.clear();
    for (const QString& l : lineas) q.add(l);
}

}  // namespace

// All nine queries share fdTrans, which the dialog owns, so they read and write in one
// transaction.
TfrmConfigModulo::TfrmConfigModulo(fb::Conexion& conexion, plataforma::Ui& plataforma,
                                   QWidget* parent)
    : QDialog(parent),
      plataforma_(plataforma),
      ui(std::make_unique<Ui::TfrmConfigModulo>()),
      fdTrans(conexion),
      fdClave(conexion, fdTrans),
      fdClaveB(conexion, fdTrans),
      fdClientes(conexion, fdTrans),
      fdPrecios1(conexion, fdTrans),
      fdPrecios2(conexion, fdTrans),
      fdPrecios3(conexion, fdTrans),
      fdPrecios4(conexion, fdTrans),
      fdPrecios5(conexion, fdTrans),
      fdVarios(conexion, fdTrans) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // Both key lists use the same role query text, but each combo box gets its own query.
    const QStringList roles{QStringLiteral("select *  from  ROLES_CLAVES_ARTICULOS"),
                            QStringLiteral("order by nombre")};
    const QStringList precios{
        QStringLiteral("select PRECIO_EMPRESA_ID, NOMBRE from PRECIOS_EMPRESA"),
        QStringLiteral("order by POSICION")};
    prepararLista(fdClave, roles);
    prepararLista(fdClaveB, roles);
    prepararLista(fdClientes,
                  {QStringLiteral("SELECT CLIENTE_ID, NOMBRE  FROM CLIENTES ORDER BY NOMBRE")});
    // The five price lists use the same text, with one query per combo box.
    for (fb::Consulta* q : {&fdPrecios1, &fdPrecios2, &fdPrecios3, &fdPrecios4, &fdPrecios5})
        prepararLista(*q, precios);

    const QString rol = QStringLiteral("ROL_CLAVE_ART_ID");
    const QString lista = QStringLiteral("PRECIO_EMPRESA_ID");
    ajustes_ = {
        {QStringLiteral("CLAVE_TEXTO"), ui->dbClaveTexto, &fdClave, rol},
        {QStringLiteral("CLAVE_BARRAS"), ui->dbClaveBarra, &fdClaveB, rol},
        {QStringLiteral("CLIENTE_EVENTUAL_ID"), ui->dbCliente, &fdClientes,
         QStringLiteral("CLIENTE_ID")},
        {QStringLiteral("PRECIO1_ID"), ui->dbPrecios1, &fdPrecios1, lista},
        {QStringLiteral("PRECIO2_ID"), ui->dbPrecios2, &fdPrecios2, lista},
        {QStringLiteral("PRECIO3_ID"), ui->dbPrecios3, &fdPrecios3, lista},
        {QStringLiteral("PRECIO4_ID"), ui->dbPrecios4, &fdPrecios4, lista},
        {QStringLiteral("PRECIO5_ID"), ui->dbPrecios5, &fdPrecios5, lista},
    };

    // Every list except the customer list gets the shorter drop-down.
    for (Ajuste& a : ajustes_)
        if (a.lookup != ui->dbCliente)
            a.lookup->setMaxVisibleItems(kFilasDesplegadas);

    connect(ui->btnGuardar, &QPushButton::clicked, this, &TfrmConfigModulo::btnGuardarClick);
}

TfrmConfigModulo::~TfrmConfigModulo() = default;

TfrmConfigModulo::Ajuste& TfrmConfigModulo::ajuste(const QString& clave) {
    for (Ajuste& a : ajustes_)
        if (a.clave == clave)
            return a;
    // Thrown only for a key missing from ajustes_. The fixed key lists in this file all appear
    // there.
    throw fb::ErrorBD(QStringLiteral("Configuración desconocida: %1").arg(clave));
}

int TfrmConfigModulo::valorElegido(const Ajuste& a) {
    // With nothing chosen, the value read at show time is saved back, so a stored id with no
    // matching entry is kept. For example, a stored 7 with no entry 7 gives index -1 and saves 7.
    return a.lookup->currentIndex() >= 0 ? a.lookup->currentData().toInt() : a.valorAbierto;
}

void TfrmConfigModulo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TfrmConfigModulo::FormShow() {
    try {
        // The previous show's transaction is committed if still open, so start never runs on an
        // active one.
        if (fdTrans.active())
            fdTrans.commit();
        fdTrans.start();

        // Lists are filled before stored values are read, because selecting a stored value uses
        // findData on the filled items.
        for (const QString& clave :
             {QStringLiteral("PRECIO1_ID"), QStringLiteral("PRECIO2_ID"),
              QStringLiteral("PRECIO3_ID"), QStringLiteral("PRECIO4_ID"),
              QStringLiteral("PRECIO5_ID"), QStringLiteral("CLAVE_TEXTO"),
              QStringLiteral("CLAVE_BARRAS"), QStringLiteral("CLIENTE_EVENTUAL_ID")}) {
            Ajuste& a = ajuste(clave);
            a.lista->open();
            a.lookup->clear();
            for (a.lista->first(); !a.lista->eof(); a.lista->next())
                a.lookup->addItem(a.lista->fieldByName(QStringLiteral("NOMBRE")).toString(),
                                  a.lista->fieldByName(a.columnaClave).toInt());
            // Left with no selection until the stored value is applied below.
            a.lookup->setCurrentIndex(-1);
        }
        fdVarios.close();
        fdVarios.clear();
        fdVarios.add(QStringLiteral("select * from ZELVAN_ETIQUETADO_CONF "));
        fdVarios.add(QStringLiteral("where CONFIGURACION= :c_CONFIGURACION"));
        for (const QString& clave :
             {QStringLiteral("CLIENTE_EVENTUAL_ID"), QStringLiteral("PRECIO1_ID"),
              QStringLiteral("PRECIO2_ID"), QStringLiteral("PRECIO3_ID"),
              QStringLiteral("PRECIO4_ID"), QStringLiteral("PRECIO5_ID"),
              QStringLiteral("CLAVE_TEXTO"), QStringLiteral("CLAVE_BARRAS")}) {
            Ajuste& a = ajuste(clave);
            fdVarios.setParam(QStringLiteral("c_CONFIGURACION"), clave);
            fdVarios.open();
            // Kept as valorAbierto so valorElegido can save it back when no item matches.
            a.valorAbierto = fdVarios.fieldByName(QStringLiteral("VALOR_INT")).toInt();
            // findData gives -1 when no item has the stored id, which leaves the box empty.
            a.lookup->setCurrentIndex(a.lookup->findData(a.valorAbierto));
        }
        fdVarios.setParam(QStringLiteral("c_CONFIGURACION"), bd::EsquemaPropio::kDiasHistorial);
        fdVarios.open();
        const int dias = fdVarios.fieldByName(QStringLiteral("VALOR_INT")).toInt();
        // A stored count of zero or less falls back to the default.
        ui->edDiasHistorial->setValue(dias > 0 ? dias
                                               : bd::EsquemaPropio::kDiasHistorialPredeterminados);
    } catch (const std::exception& e) {
        sesion::mostrarError(plataforma_, e, this);
    }
}

// Every key is written even when unchanged. An update whose key has no row changes nothing.
void TfrmConfigModulo::btnGuardarClick() {
    try {
        fdVarios.close();
        fdVarios.clear();
        fdVarios.add(QStringLiteral("update ZELVAN_ETIQUETADO_CONF set VALOR_INT = :N_VALOR "));
        fdVarios.add(QStringLiteral("where CONFIGURACION= :c_CONFIGURACION;"));
        for (const QString& clave :
             {QStringLiteral("PRECIO1_ID"), QStringLiteral("PRECIO2_ID"),
              QStringLiteral("PRECIO3_ID"), QStringLiteral("PRECIO4_ID"),
              QStringLiteral("PRECIO5_ID"), QStringLiteral("CLAVE_TEXTO"),
              QStringLiteral("CLAVE_BARRAS"), QStringLiteral("CLIENTE_EVENTUAL_ID")}) {
            fdVarios.setParam(QStringLiteral("c_CONFIGURACION"), clave);
            fdVarios.setParam(QStringLiteral("N_VALOR"), valorElegido(ajuste(clave)));
            fdVarios.execSql();
        }
        fdVarios.setParam(QStringLiteral("c_CONFIGURACION"), bd::EsquemaPropio::kDiasHistorial);
        fdVarios.setParam(QStringLiteral("N_VALOR"), ui->edDiasHistorial->value());
        fdVarios.execSql();
        // Commit and accept only happen after every update succeeded. An exception skips both, so
        // the dialog stays open and the transaction stays uncommitted.
        fdTrans.commit();
        accept();
    } catch (const std::exception& e) {
        sesion::mostrarError(plataforma_, e, this);
    }
}

}  // namespace admin
