#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace reporte {

// A function the program offers to template scripts, shown to template authors under its
// category with its declaration.
struct FuncionScript {
    QString nombre;     // what scripts call: JustificaFolio(...)
    QString categoria;  // groups functions for template authors
    QString firma;      // the declaration shown to template authors
    bool tieneParametros = true;
    // Receives the script's arguments (texts, numbers, dates, booleans) and returns the
    // result. An exception it throws becomes a script error with the template's line.
    std::function<QVariant(const QVariantList&)> ejecutar;
};

// The process-wide list of registered functions. The program registers its functions once
// at start, before loading any template; templates loaded afterwards see them all. Main
// thread only.
class FuncionesScript {
public:
    // Replaces a function of the same name (case-sensitive, as scripts are).
    static void registrar(FuncionScript funcion);
    static void quitar(const QString& nombre);
    static void quitarCategoria(const QString& categoria);
    static QVector<FuncionScript> todas();
    static QVector<FuncionScript> deCategoria(const QString& categoria);
    static QStringList categorias();
};

}  // namespace reporte
