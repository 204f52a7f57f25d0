// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a test needs of the machine beyond the build (an X display, xdotool, wine, ...).
// Where it is missing the test skips itself on a developer's machine; under CI
// (CI=true) it fails and names what is missing, so a check cannot pass by skipping.
// scripts/setup.sh installs all of it.
#include <gtest/gtest.h>

#include <string>

namespace testing_support {

bool underCi();  // CI is set, and not to "false" or "0"
// A program of that name is on the PATH.
bool haveProgram(const std::string& name);

}  // namespace testing_support

// In a SetUp or a test body: when present is false, fails (under CI) or skips, naming
// what; either way the function returns.
#define KNODDEL_NEEDS(present, what)                                              \
    do {                                                                          \
        if (!(present)) {                                                         \
            if (::testing_support::underCi()) FAIL() << "missing under CI: " << what; \
            GTEST_SKIP() << "needs " << what;                                     \
        }                                                                         \
    } while (0)
