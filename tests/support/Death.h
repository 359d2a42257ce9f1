#pragma once
// The engine reports failed checks on standard output, while GoogleTest's death tests read
// standard error: this runs the statement with standard output sent to standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#define ZZ_EXPECT_DEATH_STDOUT(statement, regex)        \
    EXPECT_DEATH(                                       \
        {                                               \
            std::fflush(stdout);                        \
            dup2(fileno(stderr), fileno(stdout));       \
            statement;                                  \
        },                                              \
        regex)
