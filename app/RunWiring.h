// Connects the main window's "解析" to the run of an analysis.
#pragma once

namespace grova {

class frmMain;

// Installs the run hook of the main window.
void ConnectRun(frmMain& window);

}  // namespace grova
