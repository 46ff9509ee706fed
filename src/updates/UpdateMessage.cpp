/*
 * Turns the result of an installation into message text: the error with its number, or a headline
 * followed by the summary lines.
 */
#include "updates/UpdateMessage.h"

#include "updates/UpdateInstaller.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("UpdateMessage", text);
}

} // namespace

UpdateMessage updateMessage(const UpdateResult &result)
{
    if (!result.ok()) {
        // The description goes in last, so a "%1" in a path it quotes is not taken for a
        // placeholder.
        QString text = tr("An error has occurred: %1 %2").arg(result.errorNumber()).arg(result.errorDescription);
        if (const QStringList installed = installedSections(result); !installed.isEmpty())
            text += QLatin1Char('\n') + tr("Installed before the error: %1").arg(installed.join(QStringLiteral(", ")));
        return {text, true};
    }
    QStringList text {result.changedAnyFile() ? tr("Texts updated!") : tr("No text was changed")};
    text << QString() << updateSummary(result);
    return {text.join(QLatin1Char('\n')), false};
}
