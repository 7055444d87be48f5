/*
 * Each read checks its span once through exigir before touching bytes, and multi-byte values are
 * put together from single bytes, low byte first. Bytes only views the data, so the array it was
 * built from must outlive it.
 */
#pragma once

#include "FallaLibro.h"

#include <QByteArrayView>
#include <cstdint>
#include <cstring>

namespace libro {

// Little-endian reads that check every offset: a position past the data is a damaged file,
// never a read out of bounds.
class Bytes {
public:
    explicit Bytes(QByteArrayView datos) : d_(datos) {}

    qsizetype size() const { return d_.size(); }
    bool cabe(qsizetype pos, qsizetype n) const {
        // Written as n <= size - pos rather than pos + n <= size, so a huge n cannot overflow the
        // sum. Example: size 10, pos 8, n 4 gives 4 <= 2, which is false.
        return pos >= 0 && n >= 0 && n <= d_.size() - pos;
    }
    QByteArrayView tramo(qsizetype pos, qsizetype n) const {
        exigir(pos, n);
        // The slice is a view into the same bytes, not a copy.
        return d_.sliced(pos, n);
    }
    uint8_t u8(qsizetype pos) const {
        exigir(pos, 1);
        return static_cast<uint8_t>(d_[pos]);
    }
    uint16_t u16(qsizetype pos) const {
        exigir(pos, 2);
        // Example: bytes 0x34, 0x12 give 0x1234.
        return static_cast<uint16_t>(byte(pos) | byte(pos + 1) << 8);
    }
    uint32_t u32(qsizetype pos) const {
        exigir(pos, 4);
        return byte(pos) | byte(pos + 1) << 8 | byte(pos + 2) << 16 | byte(pos + 3) << 24;
    }
    double f64(qsizetype pos) const {
        exigir(pos, 8);
        // All eight bytes are checked once here; the low word comes first and the high word is
        // shifted into the top 32 bits. memcpy then reinterprets those bits as a double.
        const uint64_t bits = u32(pos) | uint64_t{u32(pos + 4)} << 32;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    // Returns uint32_t so that a shift by 24 in u32 works on an unsigned value. It does no check
    // of its own; callers have already checked the whole span.
    uint32_t byte(qsizetype pos) const { return static_cast<uint8_t>(d_[pos]); }
    void exigir(qsizetype pos, qsizetype n) const {
        if (!cabe(pos, n))
            throw FallaLibro::danado(QStringLiteral("faltan datos"));
    }

    QByteArrayView d_;
};

}  // namespace libro
