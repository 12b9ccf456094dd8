// Must not compile: stands for a logic file that reaches for a widget header.
#include <QtGui/QImage>
int probe() { return 0; }
