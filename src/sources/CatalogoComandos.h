#pragma once

#include <QObject>

#include "Formulario.h"
#include "ui_TabClasificador.h"
#include "ui_TabExistencias.h"
#include "ui_TabLineasGrupos.h"

namespace etiquetas {
class ListaEtiquetas;
class Ocupado;
}  // namespace etiquetas
namespace plataforma {
class Ui;
}

namespace fuentes {

class Carga;
class ListasSeleccion;

using TabLineasGrupos = Formulario<Ui::TabLineasGrupos>;
using TabClasificador = Formulario<Ui::TabClasificador>;
using TabExistencias = Formulario<Ui::TabExistencias>;

// The commands of "Lineas/Grupos", "Clasificador" and "Existencias": every article of a line,
// a group, a classifier or one of its values, or in stock in a warehouse, into the list.
class CatalogoComandos : public QObject {
    Q_OBJECT

public:
    CatalogoComandos(etiquetas::ListaEtiquetas& lista, plataforma::Ui& ui,
                     etiquetas::Ocupado& ocupado, Carga& carga, ListasSeleccion& listas,
                     TabLineasGrupos& linGrp, TabClasificador& clasificado,
                     TabExistencias& existencias, QObject* padre = nullptr);

    void pLinGrpShow();
    void pClasificadoShow();
    void ExistenciasShow();

    void CargaLineas();
    void CargaGrupos();
    void CargarClasificadores();

    void rLineaClick();
    void rGrupoClick();
    void cheClasificadorValorClick();
    void cheLocalizacionClick();

    void btnCargarLGClick();
    void btnCargarClasificadorClick();
    void btnCargaExistenciaClick();

    static inline const QString kSeleccioneDato = QStringLiteral("Seleccione al menos un dato");
    static inline const QString kSeleccioneValor = QStringLiteral("Seleccione al menos un valor");
    static inline const QString kSeleccioneAlmacen = QStringLiteral("Seleccione un almácen");
    static inline const QString kSeleccioneUnValor = QStringLiteral("Seleccione un valor");
    // The warehouse the stock tab starts on.
    static constexpr int kAlmacenPreseleccionado = 19;

private:
    // The pick list's fill shared by lines, groups and classifiers.
    void llenarDatos(const QStringList& lineas, class QComboBox* lookup);
    void reiniciarCatalogo();
    void marcarDatosListados();
    void aviso(const QString& titulo, const QString& texto);

    etiquetas::ListaEtiquetas& lista_;
    plataforma::Ui& ui_;
    etiquetas::Ocupado& ocupado_;
    Carga& carga_;
    ListasSeleccion& listas_;
    TabLineasGrupos& linGrp_;
    TabClasificador& clasificado_;
    TabExistencias& existencias_;
    // Whether "Dato" lists groups rather than lines.
    bool datosDeGrupos_ = false;
};

}  // namespace fuentes
