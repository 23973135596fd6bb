// The splash: product name, kind of program, platforms and the version line, shown while the
// main window loads.
#pragma once

#include <QString>
#include <QWidget>

namespace grova {

// The application's version numbers (major 2, minor 0, revision 1).
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 1;

class frmSplash : public QWidget {
  Q_OBJECT

 public:
  // Load handling: builds VersionText, shows it in lblVersion, centres the window.
  explicit frmSplash(QWidget* parent = nullptr);

  const QString& versionText() const { return versionText_; }

  // Unloads the splash (the only way it closes).
  void Unload();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QString versionText_;
  bool closing_ = false;
};

}  // namespace grova
