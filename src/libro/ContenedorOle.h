#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace libro {

// The OLE2 compound file that holds .xls workbooks (and password-protected .xlsx): a small
// FAT file system inside one file. Reads its streams by name; every sector number, chain and
// size is checked against the file, so a damaged or hostile file fails instead of looping or
// reading out of bounds.
class ContenedorOle {
public:
    explicit ContenedorOle(const QByteArray& datos);

    bool tiene(const QString& nombre) const;
    QByteArray flujo(const QString& nombre) const;

private:
    struct Entrada {
        QString nombre;
        uint8_t tipo;
        uint32_t inicio;
        uint64_t tamano;
    };

    std::vector<uint32_t> cadena(const std::vector<uint32_t>& tabla, uint32_t inicio) const;
    QByteArray leerCadena(uint32_t inicio, uint64_t tamano) const;
    const Entrada* buscar(const QString& nombre) const;

    const QByteArray& datos_;
    int tamanoSector_ = 512;
    uint32_t sectores_ = 0;
    uint32_t limiteMini_ = 4096;
    std::vector<uint32_t> fat_;
    std::vector<uint32_t> miniFat_;
    std::vector<Entrada> entradas_;
    QByteArray miniFlujo_;
};

}  // namespace libro
