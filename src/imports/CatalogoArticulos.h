#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "ArticuloNuevo.h"
#include "fb/Consulta.h"
#include "fb/DeshacerAlSalir.h"
#include "fb/Transaccion.h"

namespace fb {
class Conexion;
}

namespace importaciones {

// What tax resolution found for an article's tax (a percentage, a name or a key).
struct Impuesto {
    enum class Falla { Ninguna, NoExiste, ClaveSinImpuesto };
    Falla falla = Falla::Ninguna;
    int id = 0;
    double porcentaje = 0;
};

// A held article the database refused at the final write, and why.
struct Rechazo {
    int linea;
    QString nombre;
    QString clave;
    QString razon;
};

// The article import's gateway to the ERP catalogue, on a transaction of its own (fdArtTrans):
// resolves line, group, currency and tax, tells whether a key or a name is taken, and holds the
// rows of each new article until the final write, which stores every article with all of its
// rows or, when the database refuses one of them, none at all.
//
// Line lookups, currencies and taxes are remembered for the run: a currency or a tax cannot
// change under it, and a line once found or created stays. The taken tests ask the database
// once per value and run (another workstation adding the same key meanwhile meets the
// database's own refusal at the final write), and also see the keys and names of the articles
// this run holds, compared as the database compares them (case, accents and trailing blanks
// aside), so one workbook cannot create two articles with one key.
class CatalogoArticulos {
public:
    using Bitacora = std::function<void(const QString&)>;

    CatalogoArticulos(fb::Conexion& conexion, const QLocale& local, Bitacora bitacora);
    ~CatalogoArticulos();
    CatalogoArticulos(const CatalogoArticulos&) = delete;
    CatalogoArticulos& operator=(const CatalogoArticulos&) = delete;

    // Starts the run's transaction; whatever of it is not committed by GrabarYConfirmar is
    // undone, at Deshacer or when the gateway goes.
    void IniciarCorrida();
    // The identifier of the article line named `linea` (upper-cased and cut to 50 here),
    // creating it and its group `grupoLinea` when missing; 0 when `linea` is blank. `filaHoja`
    // is for the log.
    int ResolverLinea(QString& linea, const QString& grupoLinea, int filaHoja);
    // The currency by name or key; a blank one is currency 1.
    std::optional<int> ResolverMoneda(const QString& moneda);
    // The tax by percentage, name or key, as the workbook gives it.
    Impuesto ResolverImpuesto(const QString& texto);
    bool ClaveTomada(const QString& clave);
    bool ClaveAlternaTomada(const QString& clave);
    bool NombreTomado(const QString& nombre);
    // Asks the catalogue about many keys and names at once, a few hundred per round trip, so
    // that the tests above on them need none: the run reads its rows ahead and asks here.
    void Anticipar(const QStringList& claves, const QStringList& nombres);
    // Builds and holds the article's rows; its identifiers are drawn now.
    void CrearArticulo(ArticuloNuevo articulo, int linea, const Impuesto& impuesto, int moneda);
    // Writes every held article as one unit and commits. The refused ones come back.
    // Between groups of articles `seguir` gets how many are written so far; when it says no,
    // the write stops before the commit and gives nothing, leaving the run to Deshacer.
    std::optional<QList<Rechazo>> GrabarYConfirmar(const std::function<bool(int grabados)>& seguir);
    // Drops the held articles and rolls the run back (a failing roll back is let go: it fails
    // when the server is gone, which drops the work by itself).
    void Deshacer();

    bool activa() const { return fdArtTrans.active(); }
    int retenidos() const { return retenidos_.size(); }

    static constexpr int kLargoLinea = 50;
    static constexpr int kLargoLocalizacion = 15;

private:
    struct Retenido {
        int linea;
        QHash<QString, QVariant> valores;
    };

    int nuevoId();
    // Whether the run holds an article with this key (main or second) or name.
    bool claveRetenida(const QString& clave) const;
    bool nombreRetenido(const QString& nombre) const;
    // What the catalogue answered about `valor`, asking it when it was not asked yet.
    bool enBase(QHash<QString, bool>& sabidas, fb::Consulta& consulta, const QString& parametro,
                const QString& valor);
    bool encuentra(fb::Consulta& consulta, const QString& parametro, const QVariant& valor);
    int crearGrupo(const QString& nombre);
    void grabarUno(const Retenido& r, QList<Rechazo>& rechazos);
    // After a refusal: whether the server still answers, so a lost one ends the run.
    void comprobarConexion();

    fb::Transaccion fdArtTrans;
    std::optional<fb::DeshacerAlSalir> deshacer_;  // the run's, from IniciarCorrida
    QLocale local_;
    Bitacora bitacora_;
    fb::Consulta linea_;
    fb::Consulta grupo_;
    fb::Consulta insGrupo_;
    fb::Consulta insLinea_;
    fb::Consulta moneda_;
    fb::Consulta monedaClave_;
    fb::Consulta impuestoPct_;
    fb::Consulta impuestoNombre_;
    fb::Consulta impuestoClave_;
    fb::Consulta impuestoId_;
    fb::Consulta clave_;
    fb::Consulta claveAlterna_;
    fb::Consulta nombre_;
    fb::Consulta existentes_;
    fb::Consulta ids_;
    fb::Consulta articulo_;
    fb::Consulta grupoArticulos_;
    fb::Consulta ping_;

    QHash<QString, int> lineas_;
    QHash<QString, std::optional<int>> monedas_;
    QHash<QString, Impuesto> impuestos_;
    // Identifiers reserved from ID_CATALOGOS and not handed out yet.
    int siguienteId_ = 0;
    int ultimoId_ = -1;
    QList<Retenido> retenidos_;
    QSet<QString> clavesRetenidas_;
    QSet<QString> nombresRetenidos_;
    // The catalogue's answers for keys and names during this run; nothing the run holds is in
    // the catalogue before the final write, so they stay true.
    QHash<QString, bool> clavesEnBase_;
    QHash<QString, bool> nombresEnBase_;
    QStringList nombresGrupo_;
    QStringList nombresK_;
    QStringList nombresN_;
};

}  // namespace importaciones
