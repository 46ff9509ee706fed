#pragma once

#include "settings/SettingsStore.h"

#include <QString>

// An Options key written into the settings file, as an earlier run would.
inline void writeOption(const QString &ini, const QString &key, const QString &value)
{
    SettingsStore store(ini);
    store.setText(QStringLiteral("Options"), key, value);
    store.sync();
}

// An Options key as the settings file holds it now.
inline QString storedOption(const QString &ini, const QString &key)
{
    return SettingsStore(ini).text(QStringLiteral("Options"), key, QStringLiteral("<absent>"));
}
