/*
 * Runs a child process while a nested event loop holds the caller, then sorts its end into one of
 * three outcomes: not started, crashed, or ended with an exit code.
 */
#include "platform/SolverProcess.h"

#include <QEventLoop>
#include <QProcess>
#include <QStringList>

namespace grova {

ProcessOutcome SolverProcess::Run(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& workingFolder) {
  ProcessOutcome outcome;
  QProcess process;
  process.setProgram(QString::fromStdString(program));
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  process.setArguments(args);
  process.setWorkingDirectory(QString::fromStdString(workingFolder));
  // Sent to the null device, output does not pile up in QProcess's buffer; a program that reads
  // its input meets end of file instead of waiting.
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardInputFile(QProcess::nullDevice());

  QEventLoop loop;
  bool failedToStart = false;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  // A program that fails to start never emits finished, so this handler must end the loop; after a
  // crash finished still arrives.
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) {
      failedToStart = true;
      loop.quit();
    }
  });
  process.start();
  // The end is announced through the event loop, so it cannot slip in before exec().
  if (!failedToStart && process.state() != QProcess::NotRunning) loop.exec();

  if (failedToStart ||
      (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)) {
    outcome.startError = process.errorString().toStdString();
    return outcome;
  }
  outcome.started = true;
  outcome.standardError = process.readAllStandardError().toStdString();
  // A crash leaves no valid exit code, so startError carries the reason although started is true.
  if (process.exitStatus() == QProcess::CrashExit) {
    outcome.crashed = true;
    outcome.startError = process.errorString().toStdString();
  } else {
    outcome.exitCode = process.exitCode();
  }
  return outcome;
}

}  // namespace grova
