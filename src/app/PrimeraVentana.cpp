#include "PrimeraVentana.h"

#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <cstdio>

bool PrimeraVentana::eventFilter(QObject* objeto, QEvent* e) {
    if (vista_ || e->type() != QEvent::Show)
        return false;
    auto* dialogo = qobject_cast<QDialog*>(objeto);
    if (!dialogo || !dialogo->isWindow())
        return false;
    vista_ = true;
    std::printf("%s\n", dialogo->windowTitle().toUtf8().constData());
    std::fflush(stdout);
    // Queued ahead of whatever the dialog's own show handler queues, so nothing it would
    // open next (the first-run profile editor) gets to appear.
    QTimer::singleShot(0, dialogo, &QDialog::reject);
    return false;
}
