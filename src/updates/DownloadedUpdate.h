#pragma once

#include <functional>

class QString;
class QWidget;

namespace DownloadedUpdate {

// Asks for a downloaded update file, installs it into the data directory
// and tells the reader how it went. `textsChanged` runs before that message
// when any file was rewritten: sections finished before a failure stay
// installed.
void chooseAndInstall(QWidget *parent, const QString &dataDir, const std::function<void()> &textsChanged);

} // namespace DownloadedUpdate
