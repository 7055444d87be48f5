/*
 * Fills lookup combo boxes from catalogue queries and maps a box's choice to and from its key.
 * llenar copies every row into the box, with DATO as the text and the named column as the item
 * data; clave and elegir then read and match that data.
 */
#include "ListasSeleccion.h"

#include <QComboBox>

#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"

namespace fuentes {

ListasSeleccion::ListasSeleccion(etiquetas::ListaEtiquetas& lista)
    : fdDatos(lista.fdTransCat.conexion(), lista.fdTransCat),
      fdDatos2(lista.fdTransCat.conexion(), lista.fdTransCat) {}

void ListasSeleccion::llenar(fb::Consulta& lista, const QStringList& lineas, QComboBox* lookup,
                             const QString& columnaClave, const QString& parametro,
                             const QVariant& valor) {
    // Closed and cleared so that the lines added below make up the whole new statement.
    lista.close();
    lista.clear();
    for (const QString& l : lineas) lista.add(l);
    if (!parametro.isEmpty())
        lista.setParam(parametro, valor);
    lista.open();
    lookup->clear();
    for (lista.first(); !lista.eof(); lista.next())
        lookup->addItem(lista.fieldByName("DATO").toString(), lista.fieldByName(columnaClave));
    lookup->setCurrentIndex(-1);
}

QVariant ListasSeleccion::clave(const QComboBox* lookup) {
    return lookup->currentIndex() < 0 ? QVariant() : lookup->currentData();
}

void ListasSeleccion::elegir(QComboBox* lookup, const QVariant& clave) {
    int encontrada = -1;
    // Keys are compared as text, so an integer 7 matches a stored "7". The first match wins, and
    // no match leaves index -1.
    for (int i = 0; i < lookup->count() && encontrada < 0; ++i)
        if (lookup->itemData(i).toString() == clave.toString())
            encontrada = i;
    lookup->setCurrentIndex(encontrada);
}

}  // namespace fuentes
