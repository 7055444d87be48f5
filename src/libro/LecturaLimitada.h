#pragma once

#include <QIODevice>
#include <algorithm>

namespace libro {

// Passes reads through to another device until a limit; past it, reads fail and exceso() says
// which limit it was, so a part that inflates without end stops the parser instead of the
// machine. Besides the total, no stretch of bytes without markup ('<' or '>') may pass
// `tramo`: every token the XML parser holds whole in memory (a text, an attribute, a comment)
// stays below that, whatever the part's size.
class LecturaLimitada : public QIODevice {
public:
    enum class Exceso { Ninguno, Total, Tramo };

    LecturaLimitada(QIODevice& origen, qint64 limite, qint64 tramo)
        : origen_(origen), limite_(limite), tramo_(tramo) {
        open(QIODevice::ReadOnly);
    }
    Exceso exceso() const { return exceso_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* datos, qint64 maximo) override {
        if (exceso_ != Exceso::Ninguno)
            return -1;
        const qint64 n = origen_.read(datos, std::min(maximo, limite_ + 1 - leido_));
        if (n <= 0)
            return n;
        leido_ += n;
        for (qint64 i = 0; i < n; ++i) {
            if (datos[i] == '<' || datos[i] == '>')
                sinMarcas_ = 0;
            else if (++sinMarcas_ > tramo_)
                exceso_ = Exceso::Tramo;
        }
        if (leido_ > limite_)
            exceso_ = Exceso::Total;
        return exceso_ == Exceso::Ninguno ? n : -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& origen_;
    qint64 limite_;
    qint64 tramo_;
    qint64 leido_ = 0;
    qint64 sinMarcas_ = 0;
    Exceso exceso_ = Exceso::Ninguno;
};

}  // namespace libro
