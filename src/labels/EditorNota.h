#pragma once

#include <QPlainTextEdit>

namespace etiquetas {

// The note cell's editor: one line of text that wraps inside the cell. A note is printed on
// one line of the label, so Enter does nothing and pasted line breaks become blanks.
class EditorNota : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString texto READ texto WRITE setTexto USER true)
public:
    explicit EditorNota(QWidget* padre = nullptr);

    QString texto() const { return toPlainText(); }
    void setTexto(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* origen) override;
};

}  // namespace etiquetas
