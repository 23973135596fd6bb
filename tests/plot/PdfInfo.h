// Reads a PDF back with poppler's pdfinfo: the page count and every page's size in points;
// and the scripted print dialog's answer that prints into a PDF file.
#pragma once

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/ScriptedDialogService.h"

namespace grova::testing {

struct PdfPages {
  bool ok = false;
  int count = 0;
  std::vector<QSizeF> sizes;  // points (1/72 inch); A4 portrait is 595 x 842
};

inline PdfPages ReadPdfPages(const QString& path) {
  PdfPages result;
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {path});
  if (!info.waitForFinished(30000) || info.exitCode() != 0) return result;
  const QString summary = QString::fromUtf8(info.readAllStandardOutput());
  const auto pages =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(summary);
  if (!pages.hasMatch()) return result;
  result.count = pages.captured(1).toInt();
  QProcess perPage;
  perPage.start(QStringLiteral("pdfinfo"),
                {QStringLiteral("-f"),
                 QStringLiteral("1"),
                 QStringLiteral("-l"),
                 QString::number(result.count),
                 path});
  if (!perPage.waitForFinished(30000) || perPage.exitCode() != 0) return result;
  const QString text = QString::fromUtf8(perPage.readAllStandardOutput());
  const QRegularExpression size(QStringLiteral("^Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                QRegularExpression::MultilineOption);
  for (auto it = size.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    result.sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  result.ok = static_cast<int>(result.sizes.size()) == result.count;
  return result;
}

inline bool IsSize(QSizeF points, double widthMm, double heightMm) {
  const double mm = 72 / 25.4;
  return std::abs(points.width() - widthMm * mm) < 1.5 &&
         std::abs(points.height() - heightMm * mm) < 1.5;
}

// The next print dialog is accepted with a PDF file as its printer.
inline void QueuePdfPrint(ScriptedDialogService& dialogs, const QString& path) {
  dialogs.QueuePrint(true, [path](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
  });
}

}  // namespace grova::testing
