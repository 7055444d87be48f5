/*
 * Keeps one program-wide list of script functions, each with a name and a category, in a
 * function-local static created on first use. Every member reads or edits that list, and
 * registration keeps the names unique.
 */
#include "FuncionesScript.h"

namespace reporte {

namespace {

QVector<FuncionScript>& registro() {
    static QVector<FuncionScript> funciones;
    return funciones;
}

}  // namespace

void FuncionesScript::registrar(FuncionScript funcion) {
    // Replacing by name moves a re-registered function to the end of the list.
    quitar(funcion.nombre);
    registro().append(std::move(funcion));
}

void FuncionesScript::quitar(const QString& nombre) {
    registro().removeIf([&](const FuncionScript& f) { return f.nombre == nombre; });
}

void FuncionesScript::quitarCategoria(const QString& categoria) {
    registro().removeIf([&](const FuncionScript& f) { return f.categoria == categoria; });
}

QVector<FuncionScript> FuncionesScript::todas() {
    return registro();
}

QVector<FuncionScript> FuncionesScript::deCategoria(const QString& categoria) {
    QVector<FuncionScript> r;
    for (const FuncionScript& f : registro())
        if (f.categoria == categoria)
            r.append(f);
    return r;
}

QStringList FuncionesScript::categorias() {
    // Categories come back in the order first seen, each listed once.
    QStringList r;
    for (const FuncionScript& f : registro())
        if (!r.contains(f.categoria))
            r.append(f.categoria);
    return r;
}

}  // namespace reporte
