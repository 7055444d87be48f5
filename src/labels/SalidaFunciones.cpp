/*
 * Registers two functions that template scripts can call, both under kCategoriaZelvan, and later
 * removes that category in one call. Each entry gives the script name, the category, the
 * declaration text shown for it, a flag and a lambda that takes the call's arguments as a
 * QVariantList.
 */
#include "SalidaFunciones.h"

#include <QCoreApplication>

#include "database/Utilerias.h"
#include "report/FuncionesScript.h"

namespace etiquetas {

void registrarFuncionesZelvan() {
    reporte::FuncionesScript::registrar(
        {QStringLiteral("ApplicationFilename"), kCategoriaZelvan,
         QStringLiteral("function ApplicationFilename: string;"), false,
         [](const QVariantList&) -> QVariant { return QCoreApplication::applicationFilePath(); }});
    reporte::FuncionesScript::registrar(
        {QStringLiteral("JustificaFolio"), kCategoriaZelvan,
         QStringLiteral("fCtrl.JustificarFolio(FOLIO:STRING):STRING;"), true,
         [](const QVariantList& p) -> QVariant {
             // QList::value gives an empty QVariant when no argument was passed, so a call without
             // a folio passes an empty string instead of reading past the list.
             return bd::JustificarFolio(p.value(0).toString());
         }});
}

void quitarFuncionesZelvan() {
    reporte::FuncionesScript::quitarCategoria(kCategoriaZelvan);
}

}  // namespace etiquetas
