// escribir_libros CARPETA: writes the workbooks of CasosLibro.h into CARPETA.
// escribir_libros --grande RUTA: writes the benchmark's 10,000 x 34 workbook.
// escribir_libros --tabla ENTRADA RUTA: writes the rows of a tab-separated text.
// escribir_libros --personalizadas CARPETA: the custom-label workbooks of CasosPersonalizados.h.
// escribir_libros --personalizadas-grande RUTA FILAS: a custom-label workbook of FILAS rows.
// escribir_libros --texto ENTRADA RUTA: the same, every field a text cell.
#include "CasosLibro.h"
#include "CasosPersonalizados.h"

#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <QFile>
#include <exception>
#include <stdexcept>

namespace {

void escribirCasos(const QString& carpeta) {
    HojaGenerada numeros;
    for (size_t i = 0; i < casosNumero().size(); ++i)
        numeros.celdas.push_back({static_cast<int>(i), 0, casosNumero()[i].valor});
    escribirLibro(carpeta + "/numeros.xlsx", {numeros});

    for (size_t i = 0; i < casosRegion().size(); ++i) {
        HojaGenerada hoja;
        for (const auto& [fila, columna] : casosRegion()[i].celdas)
            hoja.celdas.push_back({fila, columna, 1.0});
        escribirLibro(carpeta + QStringLiteral("/region%1.xlsx").arg(i), {hoja});
    }

    std::vector<HojaGenerada> hojas;
    for (int h = 1; h <= 3; ++h) {
        HojaGenerada hoja;
        for (int f = 1; f <= h; ++f)
            hoja.celdas.push_back({f - 1, 0, textoHojaActiva(h, f)});
        hojas.push_back(hoja);
    }
    escribirLibro(carpeta + "/activa.xlsx", hojas, {.hojaActiva = 1});
    escribirLibro(carpeta + "/activa-en-linea.xlsx", hojas, {.hojaActiva = 1, .enLinea = true});
}

void escribirGrande(const QString& ruta) {
    HojaGenerada hoja;
    hoja.celdas.reserve(kFilasGrande * kColumnasGrande);
    for (int f = 0; f < kFilasGrande; ++f)
        for (int c = 0; c < kColumnasGrande; ++c) {
            if (c % 3 == 0)
                hoja.celdas.push_back({f, c, QStringLiteral("Artículo %1-%2").arg(f).arg(c)});
            else if (c % 3 == 1)
                hoja.celdas.push_back({f, c, f * 1.25 + c});
            else
                hoja.celdas.push_back({f, c, Fecha{45000.0 + f % 1000}});
        }
    escribirLibro(ruta, {hoja});
}

// One worksheet from a tab-separated text (UTF-8): a field that reads as a number in C notation
// becomes a number cell (unless `soloTexto`), one that starts with ' the text after it, an empty
// one no cell.
void escribirTabla(const QString& entrada, const QString& ruta, bool soloTexto) {
    QFile f(entrada);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se puede leer " + entrada.toStdString());
    HojaGenerada hoja;
    const QStringList lineas = QString::fromUtf8(f.readAll()).split('\n');
    for (int fila = 0; fila < lineas.size(); ++fila) {
        const QStringList campos = lineas[fila].split('\t');
        for (int columna = 0; columna < campos.size(); ++columna) {
            const QString& campo = campos[columna];
            bool esNumero = false;
            const double numero = campo.toDouble(&esNumero);
            if (campo.isEmpty())
                continue;
            if (campo.startsWith('\'') && !soloTexto)
                hoja.celdas.push_back({fila, columna, campo.mid(1)});
            else if (esNumero && !soloTexto)
                hoja.celdas.push_back({fila, columna, numero});
            else
                hoja.celdas.push_back({fila, columna, campo});
        }
    }
    escribirLibro(ruta, {hoja});
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::strcmp(argv[1], "--grande") == 0)
            escribirGrande(QString::fromLocal8Bit(argv[2]));
        else if (argc == 4 && std::strcmp(argv[1], "--tabla") == 0)
            escribirTabla(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), false);
        else if (argc == 4 && std::strcmp(argv[1], "--texto") == 0)
            escribirTabla(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), true);
        else if (argc == 3 && std::strcmp(argv[1], "--personalizadas") == 0)
            for (const auto& [nombre, hoja] : librosPersonalizados())
                escribirLibro(QString::fromLocal8Bit(argv[2]) + "/" + nombre, {hoja});
        else if (argc == 4 && std::strcmp(argv[1], "--personalizadas-grande") == 0)
            escribirLibro(QString::fromLocal8Bit(argv[2]), {personalizadasGrande(std::atoi(argv[3]))});
        else if (argc == 2)
            escribirCasos(QString::fromLocal8Bit(argv[1]));
        else {
            std::fprintf(stderr,
                         "uso: escribir_libros CARPETA | --grande RUTA | --tabla|--texto ENTRADA RUTA"
                         " | --personalizadas CARPETA | --personalizadas-grande RUTA FILAS\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "escribir_libros: %s\n", e.what());
        return 1;
    }
    return 0;
}
