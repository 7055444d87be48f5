#include "LectorXls.h"

#include "Bytes.h"
#include "ContenedorOle.h"
#include "FormatoNumero.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace libro {

namespace {

enum Registro : uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kFilepass = 0x002F,
    kDatemode = 0x0022,
    kContinue = 0x003C,
    kWindow1 = 0x003D,
    kCodepage = 0x0042,
    kBoundsheet = 0x0085,
    kMulrk = 0x00BD,
    kRstring = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kBiff5 = 0x0500;

struct Reg {
    uint16_t tipo;
    Bytes datos;
};

// The record stream of a BIFF workbook: type, length, data.
class Registros {
public:
    explicit Registros(const QByteArray& flujo) : b_(flujo) {}
    void ir(qsizetype pos) { pos_ = pos; }
    bool siguiente(Reg& r) {
        if (!b_.cabe(pos_, 4))
            return false;
        r.tipo = b_.u16(pos_);
        const uint16_t largo = b_.u16(pos_ + 2);
        r.datos = Bytes(b_.tramo(pos_ + 4, largo));
        pos_ += 4 + largo;
        return true;
    }

private:
    Bytes b_;
    qsizetype pos_ = 0;
};

QString desdeUtf16(QByteArrayView bytes) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
}

// Character data of a BIFF8 string: one byte per character (the low half of UTF-16, that is
// Latin-1) or two.
QString caracteres(const Bytes& b, qsizetype pos, qsizetype n, bool dobles) {
    const QByteArrayView t = b.tramo(pos, dobles ? 2 * n : n);
    return dobles ? desdeUtf16(t) : QString::fromLatin1(t);
}

// The shared string table: strings that run on into CONTINUE records, where a string split
// inside its characters resumes with a fresh byte saying whether they are one or two bytes.
class LectorSst {
public:
    explicit LectorSst(const std::vector<QByteArrayView>& partes) : partes_(partes) {}

    void leer(Hoja& hoja) {
        const uint32_t unicas = u32At(4);
        pos_ = 8;
        for (uint32_t i = 0; i < unicas && !agotado(); ++i) hoja.agregarTexto(cadena());
    }

private:
    bool agotado() {
        while (i_ < partes_.size() && pos_ >= partes_[i_].size()) {
            ++i_;
            pos_ = 0;
        }
        return i_ >= partes_.size();
    }
    uint32_t u32At(qsizetype pos) const { return Bytes(partes_.front()).u32(pos); }
    uint8_t u8() {
        if (agotado())
            throw FallaLibro::danado(QStringLiteral("tabla de textos incompleta"));
        return static_cast<uint8_t>(partes_[i_][pos_++]);
    }
    uint16_t u16() { return static_cast<uint16_t>(u8() | u8() << 8); }
    uint32_t u32() { return u16() | uint32_t{u16()} << 16; }
    void saltar(uint64_t n) {
        while (n > 0) {
            if (agotado())
                throw FallaLibro::danado(QStringLiteral("tabla de textos incompleta"));
            const auto paso =
                std::min<uint64_t>(n, static_cast<uint64_t>(partes_[i_].size() - pos_));
            pos_ += static_cast<qsizetype>(paso);
            n -= paso;
        }
    }
    QString cadena() {
        const uint16_t largo = u16();
        uint8_t opciones = u8();
        const uint16_t corridas = (opciones & 0x08) ? u16() : 0;
        const uint32_t extra = (opciones & 0x04) ? u32() : 0;
        QString texto;
        for (qsizetype faltan = largo; faltan > 0;) {
            if (i_ < partes_.size() && pos_ >= partes_[i_].size()) {
                if (++i_ >= partes_.size())
                    throw FallaLibro::danado(QStringLiteral("tabla de textos incompleta"));
                pos_ = 0;
                opciones = u8();
            }
            if (i_ >= partes_.size())
                throw FallaLibro::danado(QStringLiteral("tabla de textos incompleta"));
            const bool dobles = opciones & 0x01;
            const qsizetype caben = (partes_[i_].size() - pos_) / (dobles ? 2 : 1);
            const qsizetype n = std::min(faltan, caben);
            if (n == 0)
                throw FallaLibro::danado(QStringLiteral("texto partido a la mitad de un carácter"));
            texto += caracteres(Bytes(partes_[i_]), pos_, n, dobles);
            pos_ += dobles ? 2 * n : n;
            faltan -= n;
        }
        saltar(uint64_t{corridas} * 4 + extra);
        return texto;
    }

    const std::vector<QByteArrayView>& partes_;
    size_t i_ = 0;
    qsizetype pos_ = 0;
};

class LectorLibroXls {
public:
    LectorLibroXls(const QByteArray& flujo, Hoja& hoja) : registros_(flujo), hoja_(hoja) {}

    void leer() {
        Reg r{0, Bytes(QByteArrayView())};
        if (!registros_.siguiente(r) || r.tipo != kBof || r.datos.size() < 2)
            throw FallaLibro(FallaLibro::Tipo::Ajeno, QStringLiteral("sin registro BOF"));
        version_ = r.datos.u16(0);
        if (version_ != kBiff8 && version_ != kBiff5)
            throw FallaLibro(FallaLibro::Tipo::Ajeno,
                             QStringLiteral("versión de Excel anterior a 5.0"));
        globales();
        if (hojas_.empty())
            return;
        leerHoja(hojas_[activa_ < hojas_.size() ? activa_ : 0]);
    }

private:
    void globales() {
        Reg r{0, Bytes(QByteArrayView())};
        std::vector<QByteArrayView> sst;
        bool enSst = false;
        while (registros_.siguiente(r) && r.tipo != kEof) {
            if (enSst && r.tipo == kContinue) {
                sst.push_back(r.datos.tramo(0, r.datos.size()));
                continue;
            }
            enSst = false;
            switch (r.tipo) {
                case kFilepass:
                    throw FallaLibro(FallaLibro::Tipo::Protegido, QStringLiteral("FILEPASS"));
                case kDatemode:
                    hoja_.fecha1904 = r.datos.u16(0) == 1;
                    break;
                case kCodepage:
                    paginaCodigos_ = r.datos.u16(0);
                    break;
                case kWindow1:
                    activa_ = r.datos.u16(10);
                    break;
                case kBoundsheet:
                    hojas_.push_back(r.datos.u32(0));
                    break;
                case kFormat:
                    formatos_.insert(r.datos.u16(0), textoFormato(r.datos));
                    break;
                case kXf:
                    xfs_.push_back(r.datos.u16(2));
                    break;
                case kSst:
                    sst.push_back(r.datos.tramo(0, r.datos.size()));
                    enSst = true;
                    break;
                default:
                    break;
            }
        }
        if (!sst.empty())
            LectorSst(sst).leer(hoja_);
        fechas_.reserve(xfs_.size());
        for (uint16_t formato : xfs_)
            fechas_.push_back(esFormatoFecha(formato, formatos_.value(formato)));
    }

    void leerHoja(uint32_t pos) {
        registros_.ir(pos);
        Reg r{0, Bytes(QByteArrayView())};
        if (!registros_.siguiente(r) || r.tipo != kBof)
            throw FallaLibro::danado(
                QStringLiteral("la hoja activa no empieza donde dice el libro"));
        // Charts embedded in the sheet come as substreams of their own, BOF to EOF.
        int anidados = 0;
        bool formulaDeTexto = false;
        Posicion formula{0, 0};
        while (registros_.siguiente(r)) {
            if (r.tipo == kBof) {
                ++anidados;
                continue;
            }
            if (r.tipo == kEof) {
                if (anidados-- == 0)
                    break;
                continue;
            }
            if (anidados > 0)
                continue;
            const Bytes& d = r.datos;
            switch (r.tipo) {
                case kNumber:
                    numero(d, d.f64(6));
                    break;
                case kRk:
                    numero(d, rk(d.u32(6)));
                    break;
                case kMulrk: {
                    const qsizetype n = (d.size() - 6) / 6;
                    for (qsizetype i = 0; i < n; ++i)
                        agregarNumero(d.u16(0), d.u16(2) + i, d.u16(4 + 6 * i),
                                      rk(d.u32(6 + 6 * i)));
                    break;
                }
                case kLabelSst: {
                    const uint32_t i = d.u32(6);
                    if (i >= hoja_.cantidadTextos())
                        throw FallaLibro::danado(QStringLiteral("texto compartido inexistente"));
                    agregar(d, TipoCelda::Texto, 0, i);
                    break;
                }
                case kLabel:
                case kRstring:
                    agregar(d, TipoCelda::Texto, 0, hoja_.agregarTexto(cadenaCelda(d, 6)));
                    break;
                case kBoolErr:
                    if (d.u8(7) == 0)
                        agregar(d, TipoCelda::Booleano, d.u8(6) != 0, 0);
                    else
                        agregar(d, TipoCelda::Error, 0, hoja_.agregarTexto(textoError(d.u8(6))));
                    break;
                case kFormula:
                    formulaDeTexto = false;
                    if (d.u16(12) != 0xFFFF) {
                        numero(d, d.f64(6));
                        break;
                    }
                    switch (d.u8(6)) {
                        case 0:
                            formulaDeTexto = true;
                            formula = {d.u16(0) + 1u, static_cast<uint16_t>(d.u16(2) + 1)};
                            agregar(d, TipoCelda::Formula, 0, 0);
                            break;
                        case 1:
                            agregar(d, TipoCelda::Booleano, d.u8(8) != 0, 0);
                            break;
                        case 2:
                            agregar(d, TipoCelda::Error, 0,
                                    hoja_.agregarTexto(textoError(d.u8(8))));
                            break;
                        case 3:
                            agregar(d, TipoCelda::Texto, 0, hoja_.agregarTexto({}));
                            break;
                        default:
                            agregar(d, TipoCelda::Formula, 0, 0);
                            break;
                    }
                    break;
                case kString:
                    if (formulaDeTexto)
                        hoja_.agregar({formula.fila, formula.columna, TipoCelda::Texto, 0,
                                       hoja_.agregarTexto(cadenaCelda(d, 0))});
                    formulaDeTexto = false;
                    break;
                default:
                    break;
            }
        }
    }

    static double rk(uint32_t v) {
        double r;
        if (v & 0x02) {
            r = static_cast<int32_t>(v) >> 2;
        } else {
            const uint64_t bits = uint64_t{v & 0xFFFFFFFCu} << 32;
            std::memcpy(&r, &bits, sizeof r);
        }
        return (v & 0x01) ? r / 100 : r;
    }

    void agregarNumero(uint16_t fila, qsizetype columna, uint16_t xf, double valor) {
        if (columna >= kMaxColumnas)
            throw FallaLibro::danado(QStringLiteral("columna fuera de la hoja"));
        const bool fecha = xf < fechas_.size() && fechas_[xf];
        hoja_.agregar({fila + 1u, static_cast<uint16_t>(columna + 1),
                       fecha ? TipoCelda::Fecha : TipoCelda::Numero, valor, 0});
    }
    void numero(const Bytes& d, double valor) {
        agregarNumero(d.u16(0), d.u16(2), d.u16(4), valor);
    }
    void agregar(const Bytes& d, TipoCelda tipo, double numero, uint32_t texto) {
        const uint16_t columna = d.u16(2);
        if (columna >= kMaxColumnas)
            throw FallaLibro::danado(QStringLiteral("columna fuera de la hoja"));
        hoja_.agregar({d.u16(0) + 1u, static_cast<uint16_t>(columna + 1), tipo, numero, texto});
    }

    // A cell's own string: BIFF8 writes its length, an options byte and the characters;
    // BIFF5 its length and bytes in the workbook's code page.
    QString cadenaCelda(const Bytes& d, qsizetype pos) const {
        const uint16_t largo = d.u16(pos);
        if (version_ == kBiff5)
            return bytesPagina(d.tramo(pos + 2, std::min<qsizetype>(largo, d.size() - pos - 2)));
        const bool dobles = d.u8(pos + 2) & 0x01;
        // A text longer than its record would go on in CONTINUE records: keep what is here.
        const qsizetype caben = (d.size() - pos - 3) / (dobles ? 2 : 1);
        return caracteres(d, pos + 3, std::min<qsizetype>(largo, caben), dobles);
    }
    QString textoFormato(const Bytes& d) const {
        if (version_ == kBiff5)
            return bytesPagina(d.tramo(3, std::min<qsizetype>(d.u8(2), d.size() - 3)));
        return cadenaCelda(d, 2);
    }
    QString bytesPagina(QByteArrayView bytes) const {
        if (paginaCodigos_ == 1200)
            return desdeUtf16(bytes);
        QStringDecoder decodificador(
            QByteArray("windows-" + QByteArray::number(paginaCodigos_)).constData());
        if (!decodificador.isValid())
            return QString::fromLatin1(bytes);
        return decodificador.decode(bytes);
    }
    static QString textoError(uint8_t codigo) {
        switch (codigo) {
            case 0x00:
                return QStringLiteral("#NULL!");
            case 0x07:
                return QStringLiteral("#DIV/0!");
            case 0x0F:
                return QStringLiteral("#VALUE!");
            case 0x17:
                return QStringLiteral("#REF!");
            case 0x1D:
                return QStringLiteral("#NAME?");
            case 0x24:
                return QStringLiteral("#NUM!");
            case 0x2A:
                return QStringLiteral("#N/A");
            default:
                return QStringLiteral("#N/A");
        }
    }

    Registros registros_;
    Hoja& hoja_;
    uint16_t version_ = kBiff8;
    uint16_t paginaCodigos_ = 1252;
    uint16_t activa_ = 0;
    std::vector<uint32_t> hojas_;
    QHash<uint16_t, QString> formatos_;
    std::vector<uint16_t> xfs_;
    std::vector<bool> fechas_;
};

}  // namespace

Hoja leerXls(const QByteArray& datos) {
    const ContenedorOle ole(datos);
    if (ole.tiene(QStringLiteral("EncryptedPackage")))
        throw FallaLibro(FallaLibro::Tipo::Protegido, QStringLiteral("EncryptedPackage"));
    QString nombre = QStringLiteral("Workbook");
    if (!ole.tiene(nombre))
        nombre = QStringLiteral("Book");
    if (!ole.tiene(nombre))
        throw FallaLibro(FallaLibro::Tipo::Ajeno, QStringLiteral("sin libro de Excel"));
    const QByteArray flujo = ole.flujo(nombre);
    Hoja hoja;
    LectorLibroXls(flujo, hoja).leer();
    hoja.terminar();
    return hoja;
}

}  // namespace libro
