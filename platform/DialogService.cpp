/*
 * Sends message boxes and file dialogs to whichever service Dialogs() returns: the installed one,
 * or a Qt service built on first need. The save path adds a loop of its own, so a refused
 * overwrite reopens the dialog whichever service is active. Installing a service stores only the
 * pointer, so the caller must keep the object alive until another replaces it.
 */
#include "platform/DialogService.h"

#include <QFileInfo>

#include "platform/QtDialogService.h"

namespace grova {

QString ApplicationTitle() {
  return QStringLiteral("GROVA-Zude");
}

QStringList QtNameFilters(const QString& filter) {
  QStringList parts = filter.split(QLatin1Char('|'));
  // A closing "|" leaves an empty part after the split: "Data|*.dat|" gives three parts, cut back
  // to two here.
  if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  QStringList result;
  // Takes the parts in pairs; a last description with no pattern after it is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
      if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
    }
    const QString patternText = patterns.join(QLatin1Char(' '));
    const QString suffix = QStringLiteral("(") + patternText + QStringLiteral(")");
    // Compares with the converted pattern: "Data (*.dat)|*.dat" stays as it is, while
    // "Data|*.a;*.b" becomes "Data (*.a *.b)".
    if (description.endsWith(suffix)) {
      result << description;
    } else if (description.endsWith(QStringLiteral("(") + parts[i + 1].trimmed() +
                                    QStringLiteral(")"))) {
      // "すべてのファイル (*.*)": keep the description, give Qt the pattern it understands.
      const qsizetype open = description.lastIndexOf(QLatin1Char('('));
      result << description.left(open) + suffix;
    } else {
      result << description + QStringLiteral(" ") + suffix;
    }
  }
  return result;
}

namespace {
// Returns a reference to the pointer so that InstallDialogService can assign through it.
DialogService*& Installed() {
  static DialogService* service = nullptr;
  return service;
}
}  // namespace

DialogService& Dialogs() {
  if (Installed() != nullptr) return *Installed();
  static QtDialogService qtService;
  return qtService;
}

DialogService* InstallDialogService(DialogService* service) {
  DialogService* previous = Installed();
  Installed() = service;
  return previous;
}

MessageReply ShowMessage(QWidget* parent,
                         const QString& text,
                         MessageButtons buttons,
                         MessageIcon icon,
                         const QString& title) {
  return Dialogs().Message(parent, text, buttons, icon, title);
}

bool ChooseOpenFile(QWidget* parent, FileDialogState& state) {
  return Dialogs().PickOpenFile(parent, state);
}

QString OverwriteQuestion(const QString& path) {
  return QFileInfo(path).fileName() + QStringLiteral(" は既に存在します。\n上書きしますか？");
}

bool AskOverwrite(QWidget* parent, const QString& path) {
  return ShowMessage(
             parent, OverwriteQuestion(path), MessageButtons::YesNo, MessageIcon::Exclamation) ==
         MessageReply::Yes;
}

bool ChooseSaveFile(QWidget* parent, FileDialogState& state) {
  for (;;) {
    // Each round edits a copy, so cancelling discards what that round changed. After a refused
    // overwrite, state already carries the refused name, but its other properties are still the
    // caller's.
    FileDialogState attempt = state;
    if (!Dialogs().PickSaveFile(parent, attempt)) return false;
    if (attempt.askOverwrite && QFileInfo::exists(attempt.fileName) &&
        !AskOverwrite(parent, attempt.fileName)) {
      // No: the dialog opens again with the name just chosen.
      state.fileName = attempt.fileName;
      continue;
    }
    state = attempt;
    return true;
  }
}

}  // namespace grova
