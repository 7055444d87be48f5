/*
 * Makes a plain text editor act as one wrapping line for a note cell: line breaks in set or pasted
 * text become blanks and Enter is swallowed. Tab moves the focus instead of inserting, and the
 * scroll bars and frame are off so it fits the cell.
 */
#include "EditorNota.h"

#include <QKeyEvent>
#include <QMimeData>

namespace etiquetas {

namespace {
QString unaLinea(QString s) {
    // CRLF is replaced first as a pair so it becomes one blank, not two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace('\n', ' ').replace('\r', ' ').replace(QChar::ParagraphSeparator, ' ');
    return s;
}
}  // namespace

EditorNota::EditorNota(QWidget* padre) : QPlainTextEdit(padre) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
}

void EditorNota::setTexto(const QString& texto) {
    setPlainText(unaLinea(texto));
    moveCursor(QTextCursor::End);
}

void EditorNota::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void EditorNota::insertFromMimeData(const QMimeData* origen) {
    if (origen && origen->hasText())
        insertPlainText(unaLinea(origen->text()));
}

}  // namespace etiquetas
