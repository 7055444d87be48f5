/*
 * Builds an .xlsx through libxlsxwriter: one worksheet per HojaGenerada in the given order, the
 * one whose position equals hojaActiva marked active, each cell written according to the variant
 * alternative it holds, and a runtime_error if the library cannot create or finish the file.
 */
#include "LibroGenerado.h"

#include <stdexcept>
#include <xlsxwriter.h>

void escribirLibro(const QString& ruta, const std::vector<HojaGenerada>& hojas,
                   const OpcionesLibro& opciones) {
    lxw_workbook_options o{};
    // In constant-memory mode libxlsxwriter writes texts inline, not shared.
    o.constant_memory = opciones.enLinea ? LXW_TRUE : LXW_FALSE;
    const QByteArray nombre = ruta.toLocal8Bit();
    lxw_workbook* libro = workbook_new_opt(nombre.constData(), &o);
    if (!libro)
        throw std::runtime_error("libxlsxwriter no pudo crear " + nombre.toStdString());
    lxw_format* fecha = workbook_add_format(libro);
    // A single date format is shared by every Fecha cell of every sheet.
    format_set_num_format(fecha, "dd/mm/yyyy");
    int i = 0;
    for (const HojaGenerada& h : hojas) {
        lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
        // Sheets are counted from 0, so hojaActiva = 1 activates the second.
        if (i++ == opciones.hojaActiva)
            worksheet_activate(hoja);
        for (const CeldaGenerada& c : h.celdas) {
            const auto fila = static_cast<lxw_row_t>(c.fila);
            const auto columna = static_cast<lxw_col_t>(c.columna);
            // One overload per alternative of Valor; std::visit calls the one matching the cell.
            struct {
                lxw_worksheet* h;
                lxw_row_t f;
                lxw_col_t c;
                lxw_format* fecha;
                void operator()(double v) { worksheet_write_number(h, f, c, v, nullptr); }
                void operator()(const char* v) { worksheet_write_string(h, f, c, v, nullptr); }
                void operator()(const QString& v) {
                    worksheet_write_string(h, f, c, v.toUtf8().constData(), nullptr);
                }
                void operator()(const Formula& v) {
                    worksheet_write_formula_num(h, f, c, v.formula, nullptr, v.resultado);
                }
                void operator()(const Fecha& v) { worksheet_write_number(h, f, c, v.serie, fecha); }
                void operator()(bool v) { worksheet_write_boolean(h, f, c, v, nullptr); }
            } escribir{hoja, fila, columna, fecha};
            std::visit(escribir, c.valor);
        }
    }
    // The file is only written at close, so its failure is reported here.
    if (workbook_close(libro) != LXW_NO_ERROR)
        throw std::runtime_error("libxlsxwriter no pudo escribir " + nombre.toStdString());
}
