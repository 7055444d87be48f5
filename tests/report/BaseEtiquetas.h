#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

#include "fb/Conexion.h"
#include "fb/Transaccion.h"
#include "support/BaseTemporal.h"

namespace fb {
class Consulta;
}

namespace prueba {

// One label's data as the label procedure returns it.
struct FilaEtiqueta {
    int transaccion = 77;
    int id = 0;
    QString claveTexto;
    QString claveBarras;
    QString nombre;
    QString precio;  // exact decimal text; PRECIO_1 and PRECIO1_CON_DSCTO alike
    QString serieLote;
    QDate caducidad;
    QString tipo;  // "S", "L" or empty (NULL)
};

// A database with a selectable procedure ZELVAN_ETIQUETADO_INFO of the real one's parameters
// and result columns, answering from a plain table the test fills: the templates' own query
// runs unchanged against it.
class BaseEtiquetas {
public:
    BaseEtiquetas();  // a temporary database on the embedded engine
    // A new database where `parametros` point (a server's folder, for one).
    explicit BaseEtiquetas(const QStringList& parametros);

    void agregar(const FilaEtiqueta& f);  // committed at once
    void agregar(const QVector<FilaEtiqueta>& filas);  // all in one transaction
    fb::Conexion& conexion() { return *conexion_; }
    fb::Transaccion& transaccion() { return *transaccion_; }

private:
    void crearEsquema(const QStringList& parametros);
    void insertar(fb::Consulta& q, const FilaEtiqueta& f);

    std::optional<BaseTemporal> temporal_;
    std::unique_ptr<fb::Conexion> conexion_;
    std::unique_ptr<fb::Transaccion> transaccion_;
};

}  // namespace prueba
