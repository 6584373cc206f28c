#pragma once

#include <QString>

namespace tarnlight {

// The number of a failure reported by a C++ exception, which carries no number of its own.
inline constexpr int UnexpectedFailureNumber = 1;

// The number and description of a failure that stopped a routine.
struct Failure {
    int number = 0;
    QString description;
};

} // namespace tarnlight
