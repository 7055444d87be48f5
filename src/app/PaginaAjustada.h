#pragma once

class QTabWidget;

// A tab control as tall as the page it shows: the others do not count toward its size, so the
// room a short page leaves goes to what lies below it.
void ajustarAPaginaMostrada(QTabWidget& tabs);
