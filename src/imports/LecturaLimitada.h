#pragma once

#include <QIODevice>

namespace libro {

// Passes reads through to another device until a limit; past it, reads fail and excedido()
// says why, so a part that inflates without end stops the parser instead of the machine.
class LecturaLimitada : public QIODevice {
public:
    LecturaLimitada(QIODevice& origen, qint64 limite) : origen_(origen), limite_(limite) {
        open(QIODevice::ReadOnly);
    }
    bool excedido() const { return excedido_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* datos, qint64 maximo) override {
        if (leido_ > limite_) {
            excedido_ = true;
            return -1;
        }
        const qint64 n = origen_.read(datos, std::min(maximo, limite_ + 1 - leido_));
        if (n > 0)
            leido_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& origen_;
    qint64 limite_;
    qint64 leido_ = 0;
    bool excedido_ = false;
};

}  // namespace libro
