/*
 * Edits the properties of the designer's selected objects in one form whose rows appear according
 * to the first selected object's type. Each field's change signal calls aplicar with a label and a
 * lambda. aplicar passes both, with the selection, to ModeloDisenador::cambiarObjetos. The model's
 * seleccionCambiada and cambiado signals run mostrar. mostrar copies the first selected object
 * back into the fields under llenando_, so those writes are not sent back. Names and images are
 * checked before they are applied.
 */
#include "EditorPropiedades.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>

#include "ModeloDisenador.h"
#include "platform/Ui.h"

namespace reporte {

namespace {

// Keyboard tracking is off, so valueChanged fires when editing finishes or on a step, not at each
// typed digit.
QDoubleSpinBox* numero(const char* nombre, double min, double max, int decimales = 3) {
    auto* s = new QDoubleSpinBox;
    s->setObjectName(nombre);
    s->setRange(min, max);
    s->setDecimals(decimales);
    // Fields with three decimals step by 0.1 and others by 1; some callers override this
    // afterwards.
    s->setSingleStep(decimales == 3 ? 0.1 : 1);
    s->setKeyboardTracking(false);
    return s;
}

QCheckBox* casilla(const char* nombre, const QString& texto) {
    auto* c = new QCheckBox(texto);
    c->setObjectName(nombre);
    return c;
}

// This order is only the combo's display order: each item carries its Simbologia as data, and
// mostrar finds it by that data.
const QList<QPair<Simbologia, QString>>& simbologias() {
    static const QList<QPair<Simbologia, QString>> lista = {
        {Simbologia::Code39, "Code 39"},
        {Simbologia::Code39Extendido, "Code 39 extendido"},
        {Simbologia::Code128, "Code 128"},
        {Simbologia::Ean13, "EAN-13"},
        {Simbologia::Ean8, "EAN-8"},
        {Simbologia::UpcA, "UPC-A"},
        {Simbologia::Intercalado2de5, "Intercalado 2 de 5"},
        {Simbologia::Qr, "QR"},
        {Simbologia::DataMatrix, "Data Matrix"},
        {Simbologia::Pdf417, "PDF417"},
    };
    return lista;
}

// Types whose own text is edited here; the bar-code and 2D-code types carry their data as that
// text.
bool tieneTexto(TipoObjeto t) {
    return t == TipoObjeto::Texto || t == TipoObjeto::Memo || t == TipoObjeto::CodigoBarras ||
           t == TipoObjeto::Codigo2D;
}
// Text-drawing types. Codes also get the font rows, but only when they print legible text, as
// mostrar checks.
bool tieneFuente(TipoObjeto t) {
    return t == TipoObjeto::Texto || t == TipoObjeto::TextoDatos || t == TipoObjeto::Memo ||
           t == TipoObjeto::MemoDatos || t == TipoObjeto::VariableSistema ||
           t == TipoObjeto::Variable;
}

}  // namespace

EditorPropiedades::EditorPropiedades(ModeloDisenador* modelo, plataforma::Ui& ui, QWidget* padre)
    : QWidget(padre), modelo_(modelo), ui_(ui) {
    forma_ = new QFormLayout(this);
    forma_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    lblTipo_ = new QLabel;
    lblTipo_->setObjectName("lblTipo");
    forma_->addRow(QStringLiteral("Tipo:"), lblTipo_);

    edNombre_ = new QLineEdit;
    edNombre_->setObjectName("edNombre");
    forma_->addRow(QStringLiteral("&Nombre:"), edNombre_);
    connect(edNombre_, &QLineEdit::editingFinished, this, &EditorPropiedades::cambiarNombre);

    edIzquierda_ = numero("edIzquierda", -1000, 1000);
    edArriba_ = numero("edArriba", -1000, 1000);
    edAncho_ = numero("edAncho", 0, 1000);
    edAlto_ = numero("edAlto", 0, 1000);
    forma_->addRow(QStringLiteral("&Izquierda (mm):"), edIzquierda_);
    forma_->addRow(QStringLiteral("&Arriba (mm):"), edArriba_);
    forma_->addRow(QStringLiteral("A&ncho (mm):"), edAncho_);
    forma_->addRow(QStringLiteral("A&lto (mm):"), edAlto_);
    // Each box field changes one side through a captureless lambda passed as a function pointer.
    // moveLeft and moveTop keep the size; setWidth and setHeight keep the top-left corner.
    auto caja = [this](QDoubleSpinBox* s, void (*poner)(QRectF&, double)) {
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, poner](double v) {
            aplicar(QStringLiteral("Posición"), [poner, v](Objeto& o) { poner(o.caja, v); });
        });
    };
    caja(edIzquierda_, [](QRectF& r, double v) { r.moveLeft(v); });
    caja(edArriba_, [](QRectF& r, double v) { r.moveTop(v); });
    caja(edAncho_, [](QRectF& r, double v) { r.setWidth(v); });
    caja(edAlto_, [](QRectF& r, double v) { r.setHeight(v); });

    edTexto_ = new QPlainTextEdit;
    edTexto_->setObjectName("edTexto");
    edTexto_->setMaximumHeight(70);
    forma_->addRow(QStringLiteral("&Texto:"), edTexto_);
    // textChanged fires on every keystroke, so each one reaches the model, passed with
    // Fusion::Texto.
    connect(edTexto_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = edTexto_->toPlainText();
        aplicar(
            QStringLiteral("Texto"), [t](Objeto& o) { o.texto = t; },
            ModeloDisenador::Fusion::Texto);
    });

    cboCampo_ = new QComboBox;
    cboCampo_->setObjectName("cboCampo");
    cboCampo_->setEditable(true);
    forma_->addRow(QStringLiteral("&Campo:"), cboCampo_);
    connect(cboCampo_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        aplicar(
            QStringLiteral("Campo"), [t](Objeto& o) { o.campo = t.trimmed(); },
            ModeloDisenador::Fusion::Campo);
    });

    edFormato_ = new QLineEdit;
    edFormato_->setObjectName("edFormato");
    edFormato_->setPlaceholderText(QStringLiteral("$#,0.00;-$#,0.00"));
    forma_->addRow(QStringLiteral("&Formato:"), edFormato_);
    connect(edFormato_, &QLineEdit::textChanged, this, [this](const QString& t) {
        aplicar(
            QStringLiteral("Formato"), [t](Objeto& o) { o.formato = t; },
            ModeloDisenador::Fusion::Formato);
    });

    cboFuente_ = new QFontComboBox;
    cboFuente_->setObjectName("cboFuente");
    cboFuente_->setEditable(true);
    forma_->addRow(QStringLiteral("F&uente:"), cboFuente_);
    connect(cboFuente_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // A blank family is never applied, so a cleared combo leaves the font as it was.
        if (!t.trimmed().isEmpty())
            aplicar(QStringLiteral("Fuente"), [t](Objeto& o) { o.fuente.familia = t.trimmed(); });
    });
    edPuntos_ = numero("edPuntos", 1, 400, 1);
    forma_->addRow(QStringLiteral("&Puntos:"), edPuntos_);
    connect(edPuntos_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        aplicar(QStringLiteral("Puntos"), [v](Objeto& o) { o.fuente.puntos = v; });
    });
    cheNegrita_ = casilla("cheNegrita", QStringLiteral("Negrita"));
    cheCursiva_ = casilla("cheCursiva", QStringLiteral("Cursiva"));
    cheSubrayado_ = casilla("cheSubrayado", QStringLiteral("Subrayado"));
    auto* estilo = new QWidget;
    estilo->setObjectName("pEstilo");
    auto* filaEstilo = new QHBoxLayout(estilo);
    filaEstilo->setContentsMargins(0, 0, 0, 0);
    filaEstilo->addWidget(cheNegrita_);
    filaEstilo->addWidget(cheCursiva_);
    filaEstilo->addWidget(cheSubrayado_);
    forma_->addRow(QStringLiteral("Estilo:"), estilo);

    cboAlineacionH_ = new QComboBox;
    cboAlineacionH_->setObjectName("cboAlineacionH");
    cboAlineacionH_->addItems({"Izquierda", "Centro", "Derecha"});
    cboAlineacionV_ = new QComboBox;
    cboAlineacionV_->setObjectName("cboAlineacionV");
    cboAlineacionV_->addItems({"Arriba", "Centro", "Abajo"});
    forma_->addRow(QStringLiteral("Alineación &horizontal:"), cboAlineacionH_);
    forma_->addRow(QStringLiteral("Alineación &vertical:"), cboAlineacionV_);
    // The index is cast to AlineacionH, so the items must stay in the enum's order; AlineacionV
    // below works the same way.
    connect(cboAlineacionH_, &QComboBox::currentIndexChanged, this, [this](int i) {
        aplicar(QStringLiteral("Alineación"),
                [i](Objeto& o) { o.alineacionH = static_cast<AlineacionH>(i); });
    });
    connect(cboAlineacionV_, &QComboBox::currentIndexChanged, this, [this](int i) {
        aplicar(QStringLiteral("Alineación"),
                [i](Objeto& o) { o.alineacionV = static_cast<AlineacionV>(i); });
    });

    cheAjustarLineas_ = casilla("cheAjustarLineas", QStringLiteral("Ajustar líneas"));
    cheAutoAjustar_ = casilla("cheAutoAjustar", QStringLiteral("Puede salir de su caja"));
    cheVisible_ = casilla("cheVisible", QStringLiteral("Visible"));
    forma_->addRow(QString(), cheAjustarLineas_);
    forma_->addRow(QString(), cheAutoAjustar_);
    forma_->addRow(QString(), cheVisible_);

    cboSimbologia_ = new QComboBox;
    cboSimbologia_->setObjectName("cboSimbologia");
    for (const auto& [s, nombre] : simbologias()) cboSimbologia_->addItem(nombre, int(s));
    forma_->addRow(QStringLiteral("&Simbología:"), cboSimbologia_);
    connect(cboSimbologia_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The symbology comes from the item's data, not from its index.
        const auto s = static_cast<Simbologia>(cboSimbologia_->itemData(i).toInt());
        aplicar(QStringLiteral("Simbología"), [s](Objeto& o) { o.barras.simbologia = s; });
    });
    edAnchoModulo_ = numero("edAnchoModulo", 0, 10);
    // Range 0 to 10 mm, stepped by a hundredth.
    edAnchoModulo_->setSingleStep(0.01);
    forma_->addRow(QStringLiteral("Barra angosta (mm):"), edAnchoModulo_);
    connect(edAnchoModulo_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        aplicar(QStringLiteral("Barra angosta"), [v](Objeto& o) { o.barras.anchoModulo = v; });
    });
    // Ratio limited to 2–3 with two decimals, stepped by 0.1.
    edRelacion_ = numero("edRelacion", 2, 3, 2);
    edRelacion_->setSingleStep(0.1);
    forma_->addRow(QStringLiteral("Relación ancha/angosta:"), edRelacion_);
    connect(edRelacion_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        aplicar(QStringLiteral("Relación"), [v](Objeto& o) { o.barras.relacion = v; });
    });
    cheDigitoControl_ = casilla("cheDigitoControl", QStringLiteral("Dígito de control"));
    cheTextoLegible_ = casilla("cheTextoLegible", QStringLiteral("Texto legible"));
    forma_->addRow(QString(), cheDigitoControl_);
    forma_->addRow(QString(), cheTextoLegible_);
    // Ticked or not by hand, the choice is the template's from then on, whatever its field.
    cheObligatorio_ = casilla("cheObligatorio", QStringLiteral("Obligatorio"));
    cheObligatorio_->setToolTip(
        QStringLiteral("Sin dato, la revisión antes de imprimir lo avisa y pregunta"));
    forma_->addRow(QString(), cheObligatorio_);
    // Writes barras.obligatorio, while mostrar ticks the box from codigoObligatorio(o) rather than
    // from this flag directly.
    connect(cheObligatorio_, &QCheckBox::toggled, this, [this](bool v) {
        aplicar(QStringLiteral("Obligatorio"), [v](Objeto& o) { o.barras.obligatorio = v; });
    });

    cboVariable_ = new QComboBox;
    cboVariable_->setObjectName("cboVariable");
    cboVariable_->addItems({"Fecha de impresión", "Hora de impresión", "Fecha y hora",
                            "Número de página", "Total de páginas", "Página de total"});
    forma_->addRow(QStringLiteral("Variable:"), cboVariable_);
    // Index cast to VariableSistema: the six items follow the enum's order.
    connect(cboVariable_, &QComboBox::currentIndexChanged, this, [this](int i) {
        aplicar(QStringLiteral("Variable"),
                [i](Objeto& o) { o.variable = static_cast<VariableSistema>(i); });
    });

    btnImagen_ = new QPushButton(QStringLiteral("Elegir archivo..."));
    btnImagen_->setObjectName("btnImagen");
    forma_->addRow(QStringLiteral("Imagen:"), btnImagen_);
    connect(btnImagen_, &QPushButton::clicked, this, &EditorPropiedades::elegirImagen);
    cheEstirar_ = casilla("cheEstirar", QStringLiteral("Estirar"));
    cheProporcion_ = casilla("cheProporcion", QStringLiteral("Mantener proporción"));
    forma_->addRow(QString(), cheEstirar_);
    forma_->addRow(QString(), cheProporcion_);
    edGrosor_ = numero("edGrosor", 0, 20);
    forma_->addRow(QStringLiteral("&Grosor (mm):"), edGrosor_);
    connect(edGrosor_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        aplicar(QStringLiteral("Grosor"), [v](Objeto& o) { o.grosor = v; });
    });

    // Pointer-to-member lambdas wire each bool checkbox to its field of Objeto, Fuente or
    // AjustesBarras.
    auto bandera = [this](QCheckBox* c, const QString& que, bool Objeto::*miembro) {
        connect(c, &QCheckBox::toggled, this, [this, que, miembro](bool v) {
            aplicar(que, [miembro, v](Objeto& o) { o.*miembro = v; });
        });
    };
    bandera(cheAjustarLineas_, QStringLiteral("Ajustar líneas"), &Objeto::ajustarLineas);
    bandera(cheAutoAjustar_, QStringLiteral("Ajuste"), &Objeto::autoAjustar);
    bandera(cheVisible_, QStringLiteral("Visible"), &Objeto::visible);
    bandera(cheEstirar_, QStringLiteral("Estirar"), &Objeto::estirar);
    bandera(cheProporcion_, QStringLiteral("Proporción"), &Objeto::mantenerProporcion);
    auto banderaFuente = [this](QCheckBox* c, bool Fuente::*miembro) {
        connect(c, &QCheckBox::toggled, this, [this, miembro](bool v) {
            aplicar(QStringLiteral("Estilo"), [miembro, v](Objeto& o) { o.fuente.*miembro = v; });
        });
    };
    banderaFuente(cheNegrita_, &Fuente::negrita);
    banderaFuente(cheCursiva_, &Fuente::cursiva);
    banderaFuente(cheSubrayado_, &Fuente::subrayado);
    auto banderaBarras = [this](QCheckBox* c, bool AjustesBarras::*miembro) {
        connect(c, &QCheckBox::toggled, this, [this, miembro](bool v) {
            aplicar(QStringLiteral("Código de barras"),
                    [miembro, v](Objeto& o) { o.barras.*miembro = v; });
        });
    };
    banderaBarras(cheDigitoControl_, &AjustesBarras::digitoControl);
    banderaBarras(cheTextoLegible_, &AjustesBarras::textoLegible);

    // Both a new selection and any change to the objects refresh the fields.
    connect(modelo_, &ModeloDisenador::seleccionCambiada, this, &EditorPropiedades::mostrar);
    connect(modelo_, &ModeloDisenador::cambiado, this, &EditorPropiedades::mostrar);
    mostrar();
}

void EditorPropiedades::setCampos(const QStringList& campos) {
    // Guarded so that clearing and refilling the combo writes no field name to the selection; the
    // text shown before is put back afterwards.
    llenando_ = true;
    const QString actual = cboCampo_->currentText();
    cboCampo_->clear();
    cboCampo_->addItems(campos);
    cboCampo_->setCurrentText(actual);
    llenando_ = false;
}

void EditorPropiedades::fila(QWidget* campo, bool visible) {
    // Hides or shows both the label and the field of the row that holds this widget.
    forma_->setRowVisible(campo, visible);
}

void EditorPropiedades::aplicar(const QString& que, const std::function<void(Objeto&)>& cambio,
                                ModeloDisenador::Fusion fusion) {
    // Ignored while mostrar or setCampos fill the fields, and when nothing is selected; otherwise
    // every selected object gets the change.
    if (llenando_ || modelo_->seleccion().isEmpty())
        return;
    modelo_->cambiarObjetos(modelo_->seleccion(), cambio, que, fusion);
}

void EditorPropiedades::cambiarNombre() {
    // Names are edited only when exactly one object is selected.
    if (llenando_ || modelo_->seleccion().size() != 1)
        return;
    const int i = modelo_->seleccion().first();
    const QString nombre = edNombre_->text().trimmed();
    // An unchanged name does nothing, so leaving the field again raises no warning.
    if (nombre == modelo_->objetos()[i].nombre)
        return;
    // Worked: "dbLote_2" passes, while "2lote" and "lote-2" do not.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The message is chosen by testing for a taken name before the pattern. nombreOcupado is given
    // i so that the object itself is left out.
    if (!valido.match(nombre).hasMatch() || modelo_->nombreOcupado(nombre, i)) {
        ui_.mensaje(plataforma::Icono::Advertencia, QStringLiteral("Etiquetado"),
                    modelo_->nombreOcupado(nombre, i)
                        ? QStringLiteral("Ya hay un objeto llamado \"%1\".").arg(nombre)
                        : QStringLiteral("\"%1\" no sirve como nombre: use letras, dígitos y _, "
                                         "sin empezar por un dígito.")
                              .arg(nombre),
                    plataforma::Boton::Ok, this);
        // Refreshes the form so that the field shows the object's current name again.
        mostrar();
        return;
    }
    modelo_->cambiarObjetos(
        {i}, [nombre](Objeto& o) { o.nombre = nombre; }, QStringLiteral("Nombre"));
}

void EditorPropiedades::elegirImagen() {
    const QString archivo =
        ui_.abrirArchivo(QStringLiteral("Imagen"), {},
                         QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp *.gif)"), this);
    // An empty path means the dialog was cancelled.
    if (archivo.isEmpty())
        return;
    QFile f(archivo);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // The file's bytes are stored as read, once QImage can decode them. An unreadable or empty
    // file only raises a warning.
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) {
        ui_.mensaje(plataforma::Icono::Advertencia, QStringLiteral("Etiquetado"),
                    QStringLiteral("No se pudo leer la imagen \"%1\".").arg(archivo),
                    plataforma::Boton::Ok, this);
        return;
    }
    aplicar(QStringLiteral("Imagen"), [bytes](Objeto& o) { o.imagen = bytes; });
}

void EditorPropiedades::mostrar() {
    const QList<int>& sel = modelo_->seleccion();
    // With nothing selected, the whole form is disabled and shows a default Objeto.
    setEnabled(!sel.isEmpty());
    llenando_ = true;
    // With several objects selected, the fields show the first one's values, while a change still
    // goes to all of them.
    const Objeto o = sel.isEmpty() ? Objeto{} : modelo_->objetos()[sel.first()];
    const TipoObjeto t = o.tipo;
    lblTipo_->setText(sel.isEmpty()    ? QString()
                      : sel.size() > 1 ? QStringLiteral("%1 objetos").arg(sel.size())
                                       : nombreTipo(t));
    edNombre_->setText(sel.size() == 1 ? o.nombre : QString());
    edNombre_->setEnabled(sel.size() == 1);
    edIzquierda_->setValue(o.caja.left());
    edArriba_->setValue(o.caja.top());
    edAncho_->setValue(o.caja.width());
    edAlto_->setValue(o.caja.height());
    // Compared first because setPlainText would reset the cursor while the user types: each
    // keystroke comes back here through cambiado.
    if (edTexto_->toPlainText() != o.texto)
        edTexto_->setPlainText(o.texto);
    cboCampo_->setCurrentText(o.campo);
    edFormato_->setText(o.formato);
    cboFuente_->setCurrentText(o.fuente.familia);
    edPuntos_->setValue(o.fuente.puntos);
    cheNegrita_->setChecked(o.fuente.negrita);
    cheCursiva_->setChecked(o.fuente.cursiva);
    cheSubrayado_->setChecked(o.fuente.subrayado);
    cboAlineacionH_->setCurrentIndex(int(o.alineacionH));
    cboAlineacionV_->setCurrentIndex(int(o.alineacionV));
    cheAjustarLineas_->setChecked(o.ajustarLineas);
    cheAutoAjustar_->setChecked(o.autoAjustar);
    cheVisible_->setChecked(o.visible);
    // findData gives -1 for a symbology not in the list, which leaves the combo blank.
    cboSimbologia_->setCurrentIndex(cboSimbologia_->findData(int(o.barras.simbologia)));
    edAnchoModulo_->setValue(o.barras.anchoModulo);
    edRelacion_->setValue(o.barras.relacion);
    cheDigitoControl_->setChecked(o.barras.digitoControl);
    cheTextoLegible_->setChecked(o.barras.textoLegible);
    cheObligatorio_->setChecked(codigoObligatorio(o));
    cboVariable_->setCurrentIndex(int(o.variable));
    cheEstirar_->setChecked(o.estirar);
    cheProporcion_->setChecked(o.mantenerProporcion);
    edGrosor_->setValue(o.grosor);

    fila(edTexto_, tieneTexto(t));
    fila(cboCampo_, esDatos(t));
    // The format row appears only for data text, data memo and the two variable types.
    fila(edFormato_, t == TipoObjeto::TextoDatos || t == TipoObjeto::MemoDatos ||
                         t == TipoObjeto::VariableSistema || t == TipoObjeto::Variable);
    // Font rows appear for text types, or for a code that prints legible text.
    const bool fuente = tieneFuente(t) || (esCodigo(t) && o.barras.textoLegible);
    fila(cboFuente_, fuente);
    fila(edPuntos_, fuente);
    fila(cheNegrita_->parentWidget(), fuente);
    // Horizontal alignment also applies to codes and images; vertical alignment only to text
    // types.
    fila(cboAlineacionH_, tieneFuente(t) || esCodigo(t) || t == TipoObjeto::Imagen);
    fila(cboAlineacionV_, tieneFuente(t));
    fila(cheAjustarLineas_, tieneFuente(t));
    fila(cheAutoAjustar_, tieneFuente(t));
    const bool codigo = esCodigo(t);
    fila(cboSimbologia_, codigo);
    fila(edAnchoModulo_, codigo);
    // Ratio, check digit and legible text are hidden for 2D symbologies.
    fila(edRelacion_, codigo && !esDosDimensiones(o.barras.simbologia));
    fila(cheDigitoControl_, codigo && !esDosDimensiones(o.barras.simbologia));
    fila(cheTextoLegible_, codigo && !esDosDimensiones(o.barras.simbologia));
    fila(cheObligatorio_, codigo);
    fila(cboVariable_, t == TipoObjeto::VariableSistema);
    fila(btnImagen_, t == TipoObjeto::Imagen);
    fila(cheEstirar_, t == TipoObjeto::Imagen);
    fila(cheProporcion_, t == TipoObjeto::Imagen);
    fila(edGrosor_, t == TipoObjeto::Linea || t == TipoObjeto::Rectangulo);
    // Cleared last, so only changes made after this point reach the model.
    llenando_ = false;
}

}  // namespace reporte
