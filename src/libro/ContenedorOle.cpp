/*
 * Opens a compound file from the caller's byte array and indexes it up front. The constructor
 * reads the sector size, gathers the sector table (FAT) from the header list and the DIFAT chain,
 * reads the directory chain into stream entries, and loads the mini stream and its table. After
 * that, flujo looks a name up and reads the stream either from the big sectors through leerCadena
 * or from 64-byte slots of the mini stream. Both paths follow chains through cadena, which rejects
 * loops and out-of-range links.
 */
#include "ContenedorOle.h"

#include "Bytes.h"

#include <algorithm>

namespace libro {

namespace {

constexpr uint32_t kFinCadena = 0xFFFFFFFE;
constexpr uint32_t kMaxSectorNormal = 0xFFFFFFFA;
constexpr uint8_t kFlujo = 2;
constexpr uint8_t kRaiz = 5;
constexpr int kEntradasHeader = 109;

std::vector<uint32_t> leerTabla(const Bytes& b, qsizetype pos, int n) {
    std::vector<uint32_t> v;
    v.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v.push_back(b.u32(pos + 4 * i));
    return v;
}

}  // namespace

// datos_ refers to the caller's array rather than holding a copy, and flujo reads it later, so
// that array must stay alive while this object is used.
ContenedorOle::ContenedorOle(const QByteArray& datos) : datos_(datos) {
    const Bytes b(datos);
    const uint16_t desplazamiento = b.u16(30);
    if (desplazamiento != 9 && desplazamiento != 12)
        throw FallaLibro::danado(QStringLiteral("tamaño de sector inválido"));
    // Only shifts of 9 and 12 are accepted, so sectors are 512 or 4096 bytes, and each table
    // sector holds 128 or 1024 entries.
    tamanoSector_ = 1 << desplazamiento;
    const int porSector = tamanoSector_ / 4;
    // A last sector cut short by its writer still counts; what a stream needs of it is
    // checked when it is read.
    sectores_ = static_cast<uint32_t>(
        std::max<qsizetype>(0, (datos.size() + tamanoSector_ - 1) / tamanoSector_ - 1));
    limiteMini_ = b.u32(56);
    const uint32_t sectoresFat = b.u32(44);
    if (sectoresFat > sectores_)
        throw FallaLibro::danado(QStringLiteral("tabla de sectores mayor que el archivo"));

    // The FAT's own sectors: 109 in the header, the rest in a chain of DIFAT sectors.
    std::vector<uint32_t> sectoresDeFat = leerTabla(b, 76, kEntradasHeader);
    uint32_t difat = b.u32(68);
    for (uint32_t vueltas = 0; difat <= kMaxSectorNormal && sectoresDeFat.size() < sectoresFat;
         ++vueltas) {
        // The loop counter caps the number of rounds at the sector count, so a DIFAT chain that
        // loops back fails instead of running forever.
        if (difat >= sectores_ || vueltas > sectores_)
            throw FallaLibro::danado(QStringLiteral("cadena DIFAT inválida"));
        // The first sector-sized block of the file is the header, so sector s starts at (s + 1) *
        // size. The same layout is why sectores_ subtracts one. Example: a 5000-byte file with
        // 512-byte sectors rounds up to 10 blocks, which makes 9 sectors, the last one partial.
        const qsizetype pos = qsizetype{difat + 1} * tamanoSector_;
        // The last entry of each DIFAT sector links to the next one, so only porSector - 1 entries
        // are sector numbers.
        auto parte = leerTabla(b, pos, porSector - 1);
        sectoresDeFat.insert(sectoresDeFat.end(), parte.begin(), parte.end());
        difat = b.u32(pos + 4 * (porSector - 1));
    }
    // The header list always yields 109 entries; only the first sectoresFat of them are real.
    // Example: with 3 FAT sectors, 106 header entries are dropped and the DIFAT loop never runs.
    sectoresDeFat.resize(std::min<size_t>(sectoresDeFat.size(), sectoresFat));
    fat_.reserve(sectoresDeFat.size() * static_cast<size_t>(porSector));
    for (uint32_t s : sectoresDeFat) {
        if (s >= sectores_)
            throw FallaLibro::danado(QStringLiteral("sector de la tabla fuera del archivo"));
        auto parte = leerTabla(b, qsizetype{s + 1} * tamanoSector_, porSector);
        fat_.insert(fat_.end(), parte.begin(), parte.end());
    }

    // UINT64_MAX means no declared size: the whole chain is read, and its length comes from the
    // chain alone.
    const QByteArray directorio = leerCadena(b.u32(48), UINT64_MAX);
    const Bytes d(directorio);
    for (qsizetype pos = 0; d.cabe(pos, 128); pos += 128) {
        const uint16_t largo = d.u16(pos + 64);
        const uint8_t tipo = d.u8(pos + 66);
        // Only stream and root entries are kept; other entries and lengths outside 2..64 are
        // skipped. This means the root has to be the first entry that survives this filter.
        if (largo < 2 || largo > 64 || (tipo != kFlujo && tipo != kRaiz))
            continue;
        // The length counts bytes, and the last two bytes of it are left out of the name. The rest
        // is UTF-16, so the name has length/2 characters.
        const QByteArrayView nombre = d.tramo(pos, largo - 2);
        // Version 3 files (512-byte sectors) leave the high half of the size undefined.
        uint64_t tamano = d.u32(pos + 120);
        if (tamanoSector_ == 4096)
            tamano |= uint64_t{d.u32(pos + 124)} << 32;
        entradas_.push_back({QString::fromUtf16(reinterpret_cast<const char16_t*>(nombre.data()),
                                                nombre.size() / 2),
                             tipo, d.u32(pos + 116), tamano});
    }
    if (entradas_.empty() || entradas_.front().tipo != kRaiz)
        throw FallaLibro::danado(QStringLiteral("sin directorio raíz"));

    // Small streams live in 64-byte sectors inside the root entry's own stream.
    const Entrada& raiz = entradas_.front();
    miniFlujo_ = leerCadena(raiz.inicio, raiz.tamano);
    const QByteArray mini = leerCadena(b.u32(60), UINT64_MAX);
    const Bytes m(mini);
    for (qsizetype pos = 0; m.cabe(pos, 4); pos += 4) miniFat_.push_back(m.u32(pos));
}

std::vector<uint32_t> ContenedorOle::cadena(const std::vector<uint32_t>& tabla,
                                            uint32_t inicio) const {
    // Each sector at most once: a chain that loops back is damage, not an endless stream.
    std::vector<uint32_t> v;
    // The sector table's size bounds every link. Any value other than kFinCadena that is not a
    // valid index fails the first check. Example: the table {1, 0} started at 0 visits 0, then 1,
    // then finds 0 already seen.
    std::vector<bool> visto(tabla.size());
    for (uint32_t s = inicio; s != kFinCadena;) {
        if (s >= tabla.size() || visto[s])
            throw FallaLibro::danado(QStringLiteral("cadena de sectores inválida"));
        visto[s] = true;
        v.push_back(s);
        s = tabla[s];
    }
    return v;
}

QByteArray ContenedorOle::leerCadena(uint32_t inicio, uint64_t tamano) const {
    QByteArray r;
    if (inicio > kMaxSectorNormal)
        return r;
    const Bytes b(datos_);
    for (uint32_t s : cadena(fat_, inicio)) {
        if (static_cast<uint64_t>(r.size()) >= tamano)
            break;
        // Each sector's slice is cut to the bytes the file actually has, so a short last sector
        // still reads. The max with 1 makes a sector that starts at or past the end request a
        // byte, so tramo throws instead of adding nothing.
        const qsizetype pos = (qsizetype{s} + 1) * tamanoSector_;
        r.append(b.tramo(
            pos, std::min<qsizetype>(tamanoSector_, std::max<qsizetype>(1, b.size() - pos))));
    }
    // With a declared size, the chain must supply at least that many bytes; the extra bytes of the
    // last sector are cut off.
    if (tamano != UINT64_MAX) {
        if (static_cast<uint64_t>(r.size()) < tamano)
            throw FallaLibro::danado(QStringLiteral("flujo más corto que su tamaño"));
        r.truncate(static_cast<qsizetype>(tamano));
    }
    return r;
}

const ContenedorOle::Entrada* ContenedorOle::buscar(const QString& nombre) const {
    // Only stream entries match, never the root, and the match ignores case; the first stream with
    // that name wins.
    for (const Entrada& e : entradas_)
        if (e.tipo == kFlujo && e.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

bool ContenedorOle::tiene(const QString& nombre) const {
    return buscar(nombre) != nullptr;
}

QByteArray ContenedorOle::flujo(const QString& nombre) const {
    const Entrada* e = buscar(nombre);
    if (!e)
        throw FallaLibro::danado(QStringLiteral("no contiene %1").arg(nombre));
    // Streams at or above the mini-stream limit read from full sectors. Smaller ones read from
    // 64-byte slots of the mini stream, which has no header, so slot s starts at s * 64.
    if (e->tamano >= limiteMini_)
        return leerCadena(e->inicio, e->tamano);
    QByteArray r;
    const Bytes m(miniFlujo_);
    // An empty stream returns empty without following its start link.
    if (e->tamano > 0)
        for (uint32_t s : cadena(miniFat_, e->inicio)) {
            if (static_cast<uint64_t>(r.size()) >= e->tamano)
                break;
            r.append(m.tramo(qsizetype{s} * 64, 64));
        }
    if (static_cast<uint64_t>(r.size()) < e->tamano)
        throw FallaLibro::danado(QStringLiteral("flujo más corto que su tamaño"));
    r.truncate(static_cast<qsizetype>(e->tamano));
    return r;
}

}  // namespace libro
