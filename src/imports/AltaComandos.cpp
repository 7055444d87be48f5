#include "AltaComandos.h"

#include <QPushButton>

#include "CorridaAlta.h"
#include "TabAlta.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "libro/DialogoAbrir.h"

namespace importaciones {

AltaComandos::AltaComandos(TabAlta& tab, etiquetas::VentanaSalida& ventana, fb::Conexion& conexion,
                           plataforma::Ui& ui, etiquetas::Ocupado& ocupado,
                           libro::DialogoAbrir& sAbrir, QString carpetaBitacoras, QObject* padre)
    : QObject(padre),
      tab_(tab),
      ventana_(ventana),
      conexion_(conexion),
      ui_(ui),
      ocupado_(ocupado),
      sAbrir_(sAbrir),
      carpetaBitacoras_(std::move(carpetaBitacoras)) {
    connect(tab_.btnExaminar(), &QPushButton::clicked, this, &AltaComandos::btnExaminarClick);
    connect(tab_.btnCargarArticulos(), &QPushButton::clicked, this,
            &AltaComandos::btnCargarArticulosClick);
}

// A cancelled dialog gives the file taken last in it, by any import.
void AltaComandos::btnExaminarClick() {
    const QString ruta = sAbrir_.Execute();
    if (!ruta.isEmpty())
        tab_.setRuta(ruta);
}

void AltaComandos::btnCargarArticulosClick() {
    // Another run, a load or printing is under way and lets window messages through.
    if (!ocupado_.Idle())
        return;
    tab_.limpiarLog();
    CorridaAlta corrida(conexion_, ui_, ventana_, ocupado_, carpetaBitacoras_,
                        [this](const QString& linea) { tab_.agregarLog(linea); });
    corrida.ejecutar(tab_.opciones());
}

}  // namespace importaciones
