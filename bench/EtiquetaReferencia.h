#pragma once

#include <QDate>
#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

namespace banco {

// What the reference label shows of one row.
struct FilaReferencia {
    QString nombre;
    QString claveBarras;
    QString claveTexto;
    QString serieLote;
    QString tipo;
    QDate caducidad;
    double precio = 0;
};

// The reference label (Reportes/Etiqueta.rtm: logo, name, key as Code 39, text key, serial or lot
// caption and its Code 39, price) drawn the shortest way QPainter and Zint allow: no template, no
// script, no layout, the symbols encoded for every label, everything placed in device units.
// It is the ceiling the report engine is measured against: the program's output runs in the
// same process, on the same rows, and the benchmarks print their rate as a ratio to this one.
class EtiquetaReferencia {
public:
    // The logo from the template file, decoded once; drawn as the device needs it.
    explicit EtiquetaReferencia(const QString& plantilla);

    // Draws the label on the painter's device, in its own units, at its logical resolution.
    // On raster devices bars lie on whole pixels; on vector ones (PDF) they are exact.
    void dibujar(QPainter& p, const FilaReferencia& f);

private:
    QImage logo_;
    QImage logoEscalado_;  // for the last raster resolution seen
    QFont nombre_;
    QFont clave_;
    QFont leyenda_;
    QFont precio_;
};

}  // namespace banco
