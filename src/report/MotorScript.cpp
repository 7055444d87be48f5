#include "MotorScript.h"

#include <QDateTime>
#include <QEvent>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ErrorReporte.h"
#include "FormatoPantalla.h"
#include "fb/Decimal.h"

namespace reporte {

void ObjetoScript::reiniciar() {
    texto_ = objeto_->texto;
    textoPuesto_ = false;
    visible_ = objeto_->visible;
    valor_ = QVariant();
    caja_ = objeto_->caja;
    colorTinta_ = objeto_->color;
}

// A script calling deleteLater() must not take the object from under the engine.
bool ObjetoScript::event(QEvent* e) {
    return e->type() == QEvent::DeferredDelete ? true : QObject::event(e);
}

// Interrupts a script that runs past its limit. Arming and disarming are two atomic stores,
// cheap enough for every detail band; the thread looks a few times per limit.
class Vigilante {
public:
    explicit Vigilante(QJSEngine* motor) : motor_(motor), hilo_([this] { vigilar(); }) {}
    ~Vigilante() {
        {
            std::lock_guard l(mutex_);
            fin_ = true;
        }
        cv_.notify_all();
        hilo_.join();
    }

    void setLimiteMs(int ms) { limiteNs_.store(qint64(ms) * 1000000); }
    void armar() { inicio_.store(ahora()); }
    void desarmar() { inicio_.store(0); }

private:
    static qint64 ahora() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void vigilar() {
        std::unique_lock l(mutex_);
        while (!fin_) {
            const qint64 limite = limiteNs_.load();
            const auto espera =
                std::chrono::nanoseconds(std::clamp<qint64>(limite / 5, 1000000, 50000000));
            cv_.wait_for(l, espera, [this] { return fin_; });
            const qint64 inicio = inicio_.load();
            if (inicio != 0 && ahora() - inicio > limiteNs_.load() && inicio_.load() == inicio)
                motor_->setInterrupted(true);
        }
    }

    QJSEngine* motor_;
    std::atomic<qint64> inicio_{0};
    std::atomic<qint64> limiteNs_{5000000000LL};
    std::mutex mutex_;
    std::condition_variable cv_;
    bool fin_ = false;
    std::thread hilo_;
};

namespace {

// What scripts may call besides the registered functions: the formatting the template's own
// objects use. Its methods are copied onto the global object; the host itself stays hidden.
class Anfitrion : public QObject {
    Q_OBJECT
public:
    Anfitrion(QJSEngine* motor, QVector<FuncionScript> funciones)
        : motor_(motor), funciones_(std::move(funciones)) {}

    Q_INVOKABLE QString DateToStr(const QJSValue& v) const {
        if (v.isNull() || v.isUndefined())
            return {};
        return fechaCorta(v.toDateTime().date());
    }
    Q_INVOKABLE QString FormatFloat(const QString& formato, const QJSValue& v) const {
        if (v.isNull() || v.isUndefined())
            return {};
        return formatearNumero(formato, v.toNumber());
    }
    Q_INVOKABLE QString FormatDateTime(const QString& formato, const QJSValue& v) const {
        if (v.isNull() || v.isUndefined())
            return {};
        return formatearFechaHora(formato, v.toDateTime());
    }
    // Registered functions are this method bound to their index, so no JS frame of ours stands
    // between the script and the call: an error thrown here carries the script's line.
    Q_INVOKABLE QJSValue llamar(int indice, const QJSValue& a0 = {}, const QJSValue& a1 = {},
                                const QJSValue& a2 = {}, const QJSValue& a3 = {},
                                const QJSValue& a4 = {}, const QJSValue& a5 = {},
                                const QJSValue& a6 = {}, const QJSValue& a7 = {}) const {
        const FuncionScript& f = funciones_.at(indice);
        QVariantList valores;
        for (const QJSValue* a : {&a0, &a1, &a2, &a3, &a4, &a5, &a6, &a7}) {
            if (a->isUndefined())
                break;
            valores.append(a->toVariant());
        }
        try {
            return motor_->toScriptValue(f.ejecutar(valores));
        } catch (const std::exception& e) {
            motor_->throwError(QStringLiteral("%1: %2").arg(f.nombre, QString::fromUtf8(e.what())));
        }
        return {};
    }

    const QVector<FuncionScript>& funciones() const { return funciones_; }

protected:
    // A script must not be able to delete what the engine relies on.
    bool event(QEvent* e) override {
        return e->type() == QEvent::DeferredDelete ? true : QObject::event(e);
    }

private:
    QJSEngine* motor_;
    QVector<FuncionScript> funciones_;
};

}  // namespace

MotorScript::MotorScript(int limiteMs)
    : motor_(std::make_unique<QJSEngine>()), limiteMs_(limiteMs) {
    // Taken before any script runs: a script may assign the global name.
    constructorFuncion_ = motor_->globalObject().property(QStringLiteral("Function"));
    auto anfitrion = std::make_unique<Anfitrion>(motor_.get(), FuncionesScript::todas());
    QJSEngine::setObjectOwnership(anfitrion.get(), QJSEngine::CppOwnership);
    QJSValue global = motor_->globalObject();
    const QJSValue h = motor_->newQObject(anfitrion.get());
    for (const char* nombre : {"DateToStr", "FormatFloat", "FormatDateTime"}) {
        global.setProperty(QLatin1String(nombre), h.property(QLatin1String(nombre)));
        nombresProtegidos_.append(QLatin1String(nombre));
    }
    const QJSValue llamar = h.property(QStringLiteral("llamar"));
    const QJSValue enlazar = llamar.property(QStringLiteral("bind"));
    const auto& funciones = anfitrion->funciones();
    for (int i = 0; i < funciones.size(); ++i) {
        global.setProperty(funciones[i].nombre, enlazar.callWithInstance(llamar, {h, QJSValue(i)}));
        nombresProtegidos_.append(funciones[i].nombre);
    }
    anfitrion_ = std::move(anfitrion);
    vigilante_ = std::make_unique<Vigilante>(motor_.get());
    vigilante_->setLimiteMs(limiteMs_);
}

MotorScript::~MotorScript() {
    vigilante_.reset();
    motor_.reset();
}

void MotorScript::setLimiteMs(int ms) {
    limiteMs_ = ms;
    vigilante_->setLimiteMs(ms);
}

void MotorScript::fallar(const QJSValue& error) const {
    const int linea = error.property(QStringLiteral("lineNumber")).toInt();
    throw ErrorReporte(QStringLiteral("Error en el script de la plantilla \"%1\", línea %2: %3")
                           .arg(nombrePlantilla_)
                           .arg(linea)
                           .arg(error.toString()));
}

QJSValue MotorScript::vigilado(const std::function<QJSValue()>& evaluacion) {
    motor_->setInterrupted(false);
    vigilante_->armar();
    const QJSValue r = evaluacion();
    vigilante_->desarmar();
    if (motor_->isInterrupted()) {
        motor_->setInterrupted(false);
        throw ErrorReporte(QStringLiteral("El script de la plantilla \"%1\" no terminó en %2 ms "
                                          "y se detuvo (¿un ciclo sin fin?).")
                               .arg(nombrePlantilla_)
                               .arg(limiteMs_));
    }
    return r;
}

void MotorScript::compilar(const QString& script, const QString& nombrePlantilla) {
    nombrePlantilla_ = nombrePlantilla;
    funcion_ = QJSValue();
    script_ = script;
    columnas_.clear();
    if (script.trimmed().isEmpty())
        return;
    // The opening line counts as line 0, so the script's own lines keep their numbers.
    const QString envuelto = QStringLiteral("(function() {\n") + script + QStringLiteral("\n})");
    auto evaluarEnvuelto = [&] { return motor_->evaluate(envuelto, nombrePlantilla, 0); };
    // The Function constructor parses the text as a function body alone and runs nothing: a
    // script that would close the wrapper around it (and run code of its own while being
    // loaded) is no function body.
    if (vigilado([&] {
            return constructorFuncion_.callAsConstructor({QJSValue(script)});
        }).isError()) {
        // The engine's own words and line come from the text in place.
        const QJSValue f = vigilado(evaluarEnvuelto);
        if (f.isError())
            fallar(f);
        throw ErrorReporte(QStringLiteral("Error en el script de la plantilla \"%1\": el "
                                          "script cierra la función que lo contiene.")
                               .arg(nombrePlantilla_));
    }
    const QJSValue f = vigilado(evaluarEnvuelto);
    if (f.isError())
        fallar(f);
    funcion_ = f;
}

void MotorScript::exponer(const QString& nombre, QObject* objeto) {
    QJSEngine::setObjectOwnership(objeto, QJSEngine::CppOwnership);
    motor_->globalObject().setProperty(nombre, motor_->newQObject(objeto));
    nombresProtegidos_.append(nombre);
}

void MotorScript::setTuberia(const QString& nombre) {
    tuberia_ = motor_->newObject();
    if (!nombre.isEmpty()) {
        motor_->globalObject().setProperty(nombre, tuberia_);
        nombresProtegidos_.append(nombre);
    }
}

QJSValue MotorScript::aJs(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QJSValue(QJSValue::NullValue);
    const int tipo = v.typeId();
    if (tipo == qMetaTypeId<fb::Decimal>())
        return QJSValue(v.value<fb::Decimal>().toDouble());
    switch (tipo) {
        case QMetaType::QString:
            return QJSValue(v.toString());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return QJSValue(v.toDouble());
        case QMetaType::Bool:
            return QJSValue(v.toBool());
        case QMetaType::QDate: {
            // Local midnight, so the date reads back as the same day in any time zone.
            const QDate d = v.toDate();
            if (!d.isValid())
                return motor_->toScriptValue(QDateTime(d, QTime(0, 0)));
            auto it = medianoches_.constFind(d);
            if (it == medianoches_.constEnd()) {
                if (medianoches_.size() >= 4096)
                    medianoches_.clear();
                it = medianoches_.insert(d, QDateTime(d, QTime(0, 0)).toMSecsSinceEpoch());
            }
            return motor_->toScriptValue(QDateTime::fromMSecsSinceEpoch(*it, Qt::UTC));
        }
        default:
            return motor_->toScriptValue(v);
    }
}

bool MotorScript::nombra(const QString& nombre) const {
    const QRegularExpression palabra(
        QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(nombre)),
        QRegularExpression::CaseInsensitiveOption);
    return script_.contains(palabra);
}

void MotorScript::setFila(const QStringList& nombres, const QVector<QVariant>& valores) {
    if (nombres != columnas_) {
        columnas_ = nombres;
        nombradas_.resize(nombres.size());
        for (qsizetype i = 0; i < nombres.size(); ++i) nombradas_[i] = nombra(nombres[i]);
    }
    QJSValue global = motor_->globalObject();
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        if (!nombradas_[i])
            continue;
        const QJSValue v = aJs(valores.value(i));
        if (!tuberia_.isUndefined())
            tuberia_.setProperty(nombres[i], v);
        if (!nombresProtegidos_.contains(nombres[i]))
            global.setProperty(nombres[i], v);
    }
}

void MotorScript::ejecutar() {
    if (funcion_.isUndefined())
        return;
    const QJSValue r = vigilado([this] { return funcion_.call(); });
    if (r.isError())
        fallar(r);
}

}  // namespace reporte

#include "MotorScript.moc"
