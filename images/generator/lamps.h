#pragma once

#include <QImage>
#include <QString>

namespace corvane::pictures {

// An alarm lamp on the face: a round lens in a metal ring, with its label.
// Dark: a grey lens with grey letters; lit: a red lens with green letters.
QImage alarm_lamp(const QString& label, bool lit, int size);

}  // namespace corvane::pictures
