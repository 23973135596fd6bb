#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace grova {

bool InstallQtJapaneseTranslation() {
  static QTranslator* installed = nullptr;
  if (installed != nullptr) return true;
  // What Qt formats by the default locale (the file types of the file dialog) in Japanese too.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  auto* translator = new QTranslator(QCoreApplication::instance());
  // "qt_ja" gathers the Japanese catalogues of every Qt module that has one.
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan),
                        QStringLiteral("qt"),
                        QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

}  // namespace grova
