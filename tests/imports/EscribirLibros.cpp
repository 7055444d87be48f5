// escribir_libros CARPETA: writes the workbooks of CasosLibro.h into CARPETA.
// escribir_libros --grande RUTA: writes the benchmark's 10,000 x 34 workbook.
// escribir_libros --texto ENTRADA RUTA: writes the rows of a UTF-8 text, cells split by tabs,
// as text cells of one sheet; an empty cell stays blank.
#include "CasosLibro.h"

#include <cstdio>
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

void escribirTexto(const QString& entrada, const QString& ruta) {
    QFile archivo(entrada);
    if (!archivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se pudo leer " + entrada.toStdString());
    const QStringList filas = QString::fromUtf8(archivo.readAll()).split('\n');
    HojaGenerada hoja;
    for (int f = 0; f < filas.size(); ++f) {
        const QStringList celdas = filas[f].split('\t');
        for (int c = 0; c < celdas.size(); ++c)
            if (!celdas[c].isEmpty())
                hoja.celdas.push_back({f, c, celdas[c]});
    }
    escribirLibro(ruta, {hoja});
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::strcmp(argv[1], "--grande") == 0)
            escribirGrande(QString::fromLocal8Bit(argv[2]));
        else if (argc == 4 && std::strcmp(argv[1], "--texto") == 0)
            escribirTexto(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        else if (argc == 2)
            escribirCasos(QString::fromLocal8Bit(argv[1]));
        else {
            std::fprintf(stderr, "uso: escribir_libros CARPETA | --grande RUTA | --texto ENTRADA RUTA\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "escribir_libros: %s\n", e.what());
        return 1;
    }
    return 0;
}
