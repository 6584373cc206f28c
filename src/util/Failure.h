// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

// The number of a failure reported by a C++ exception, which carries no number of its own.
inline constexpr int UnexpectedFailureNumber = 1;
// The number of a file that could not be read or written ("Path/File access error").
inline constexpr int FileAccessFailureNumber = 75;

// The number and description of a failure that stopped a routine.
struct Failure {
    int number = 0;
    QString description;
};

} // namespace tarnlight
