// Qt's own texts (the standard file and print dialogs, their buttons and columns) in Japanese,
// as every message of the program is.
#pragma once

namespace grova {

// Installs Qt's Japanese translation on the application (once; a QApplication must exist).
// False when the translation files are not installed; Qt's texts then stay in English.
bool InstallQtJapaneseTranslation();

}  // namespace grova
