#pragma once

#include <QString>

namespace tarnlight {

// The number and description of a failure that stopped a routine.
struct Failure {
    int number = 0;
    QString description;
};

} // namespace tarnlight
