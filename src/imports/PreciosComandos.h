#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace etiquetas {
struct ContextoComandos;
class Ocupado;
class VentanaSalida;
}  // namespace etiquetas
namespace libro {
class DialogoAbrir;
}

namespace plataforma {
class Ui;
}

namespace importaciones {

class CargaPrecios;
class TabCambioPrecios;

// The commands of "Cambio de Precios": "Examinar" and "Cargar Precios". A run writes on the
// working list's transaction, so it is refused, like the list's own commands, while another
// loop holds the window busy; errors reach the window's error display after the log shows them.
class PreciosComandos : public QObject {
    Q_OBJECT

public:
    // `carpetaLog` says where LOG_precio.TXT goes, asked at the end of each run.
    PreciosComandos(const etiquetas::ContextoComandos& contexto, TabCambioPrecios& tab,
                    const QLocale& configuracionRegional, std::function<QString()> carpetaLog,
                    QObject* padre = nullptr);
    ~PreciosComandos() override;

    void btnExaminaPreciosClick();
    void btnCambiarPrecioClick();

    static inline const QString kTituloFin = QStringLiteral("EXPORTACION");

private:
    etiquetas::VentanaSalida& ventana_;
    plataforma::Ui& ui_;
    etiquetas::Ocupado& ocupado_;
    libro::DialogoAbrir& sAbrir_;
    TabCambioPrecios& tab_;
    std::function<QString()> carpetaLog_;
    std::unique_ptr<CargaPrecios> carga_;
};

}  // namespace importaciones
