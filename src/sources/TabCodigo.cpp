#include "TabCodigo.h"

#include <QShortcut>

#include "Teclas.h"
#include "ui_TabCodigo.h"

namespace fuentes {

TabCodigo::TabCodigo(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TabCodigo>()) {
    ui_->setupUi(this);
    ui_->edClaveF->installEventFilter(this);
    connect(ui_->btnLimpiarListadoF, &QPushButton::clicked, this, &TabCodigo::limpiarListado);
    // A window-wide shortcut owned by the tab is live only while the tab is visible, which is
    // exactly while it shows; elsewhere Escape keeps its ordinary meaning.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, ui_->btnLimpiarListadoF, &QPushButton::click);
}

TabCodigo::~TabCodigo() = default;

QLineEdit* TabCodigo::edClaveF() const {
    return ui_->edClaveF;
}

QCheckBox* TabCodigo::cheImprimirAuto() const {
    return ui_->cheImprimirAuto;
}

bool TabCodigo::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto != ui_->edClaveF)
        return QWidget::eventFilter(objeto, e);
    if (esEnter(e)) {
        if (ui_->edClaveF->text().isEmpty())
            focusNextChild();
        else
            emit buscarClave();
        return true;
    }
    if (esTecla(e, Qt::Key_F4)) {
        emit dialogoClave();
        return true;
    }
    return QWidget::eventFilter(objeto, e);
}

}  // namespace fuentes
