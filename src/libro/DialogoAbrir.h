#pragma once

#include <QString>

class QWidget;

namespace plataforma {
class Ui;
}

namespace libro {

// The main window's open-file dialog for workbooks, shared by every import. It remembers the
// file taken last: a cancelled dialog gives that one again, as the dialog's current file name
// stays what it was.
class DialogoAbrir {
public:
    DialogoAbrir(plataforma::Ui& ui, QWidget* padre) : ui_(ui), padre_(padre) {}

    // Shows the dialog; the file chosen now or, when cancelled, the one chosen before (empty
    // when there was none).
    QString Execute();
    QString FileName() const { return ultimo_; }

    static inline const QString kTitulo = QStringLiteral("Abrir archivo");
    static inline const QString kFiltro = QStringLiteral("Excel (*.xls);;Excel 2010 (*.xlsx)");

private:
    plataforma::Ui& ui_;
    QWidget* padre_;
    QString ultimo_;
};

}  // namespace libro
