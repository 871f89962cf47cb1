// SPDX-License-Identifier: MIT
#pragma once
// Building the game afresh inside a test's own temporary folder, away from
// the build tree the tests themselves came from: a copy of the source, the
// commands a person would type, and the files they leave.
#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "harness/tools.h"

namespace packagetest {

// The source tree the tests were configured from, and the game's version.
QString SourceDir();
QString Version();

// Jobs for a build run beside the rest of the test suite: a share of the
// machine, at least two (TUMBLEWICK_TEST_JOBS overrides).
int BuildJobs();

// Runs program in dir with the build's job count, at most timeoutMs.
harness::ToolResult RunIn(const QString& dir, const QString& program, const QStringList& args, int timeoutMs);

// Copies the source tree to `to`, leaving out build folders and version
// control, as a fresh clone would have it.
bool CopySource(const QString& to, QString* error);

// lintian on `args`, with its scratch files (mldbm-elf-*) in `scratch`,
// which it makes, instead of the system's temporary folder.
harness::ToolResult RunLintian(const QStringList& args, const QString& scratch);

// The programs a test needs that this machine lacks.
QStringList MissingPrograms(const QStringList& programs);

}  // namespace packagetest
