#pragma once

#include <QDialog>
#include <memory>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"

namespace Ui {
class TfrmBusqueda;
}

namespace plataforma {
class Ui;
}
namespace sesion {
class ArchivoConfig;
}

namespace fuentes {

struct ArticuloLocalizado;
class ModeloBusqueda;

// Finds articles by part of a key or of a name and hands the chosen one back as the located
// article. Reads through a transaction of its own on the company connection, so a search
// never disturbs the caller's. The two matching options are remembered in the settings file.
class TfrmBusqueda : public QDialog {
    Q_OBJECT

public:
    enum class Modo { Claves, Nombre };

    TfrmBusqueda(fb::Conexion& conexion, const sesion::ArchivoConfig& config, plataforma::Ui& ui,
                 ArticuloLocalizado& localizado, QWidget* parent = nullptr);
    ~TfrmBusqueda() override;

    // Open the dialog modally in one mode; the chosen article's id, zero when none.
    int CargarClaves();
    int CargarNombre();

    // Fill the grid with the matches of `Valor` under the options now ticked. Blank text
    // leaves the grid as it is.
    void BuscarClaves(const QString& Valor);
    void BuscarNombre(const QString& Valor);

    // The text to search for when the dialog opens.
    void setDato(const QString& texto);
    QString dato() const;

    Modo modo() const { return modo_; }
    int resultados() const;

    void btnBuscarClick();
    void btnAceptarClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

public:
    // Every way out passes here: Aceptar, Cancelar, Escape and the window's close box.
    void done(int resultado) override;

private:
    int cargar(Modo modo);
    void buscar(const QString& valor);
    // The select of a mode, its match on `campo` against `valor` and the order; blank does nothing.
    void buscarPor(const QString& consulta, const QString& campo, const QString& parametro,
                   const QString& valor);
    void llenar();

    const sesion::ArchivoConfig& config_;
    plataforma::Ui& plataforma_;
    ArticuloLocalizado& localizado_;
    std::unique_ptr<Ui::TfrmBusqueda> ui_;
    ModeloBusqueda* modelo_;
    Modo modo_ = Modo::Claves;

public:
    fb::Transaccion fdTrans;
    fb::Consulta fdQuery;
};

}  // namespace fuentes
