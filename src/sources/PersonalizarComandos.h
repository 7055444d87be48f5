#pragma once

#include <QObject>
#include <QRandomGenerator>
#include <functional>

#include "AltaPersonalizada.h"
#include "ImportacionPersonalizada.h"

namespace etiquetas {
struct ContextoComandos;
}
namespace libro {
class DialogoAbrir;
}

namespace fuentes {

class TabPersonalizar;

// The commands of the "Personalizar" tab: "Agregar" one typed label, "Importar" a workbook of
// them, "Limpiar listado", and what showing the tab does.
class PersonalizarComandos : public QObject {
    Q_OBJECT

public:
    // `vaciarBitacoraAlta` empties the log of "Alta de Artículos", which shares the open-file
    // dialog with "Importar": once a workbook is taken here, that log tells of nothing current.
    PersonalizarComandos(const etiquetas::ContextoComandos& contexto, TabPersonalizar& tab,
                         std::function<void()> vaciarBitacoraAlta, QObject* padre = nullptr);

    void tPersonalizarShow();
    void btnPersonalizarAddClick();
    void btnImportarPClick();

    static inline const QString kFaltaDescripcion =
        QStringLiteral("Es necesario escribir una descripción.");
    static inline const QString kFaltaClaveBarras =
        QStringLiteral("Es necesario escribir una clave de barras.");
    static inline const QString kConfirmaImportar = QStringLiteral(
        "El archivo debe ser en Excel, con el siguiente formato.\n"
        "Clave Texto, Clave Barras, Descripcion\n"
        "¿Confirma continuar?");

private:
    void advertir(const QString& titulo, const QString& texto);

    etiquetas::ListaEtiquetas& lista_;
    etiquetas::VentanaSalida& ventana_;
    plataforma::Ui& ui_;
    etiquetas::Ocupado& ocupado_;
    libro::DialogoAbrir& sAbrir_;
    TabPersonalizar& tab_;
    std::function<void()> vaciarBitacoraAlta_;
    AltaPersonalizada alta_;
    ImportacionPersonalizada importacion_;
    // Seeded once, when the window is built; each "Agregar" draws the next number.
    QRandomGenerator aleatorio_{QRandomGenerator::securelySeeded()};
};

}  // namespace fuentes
