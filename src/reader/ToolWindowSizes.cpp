/*
 * Reads and writes window sizes in the "Options" section, one width and one height key for each
 * window. Restoring turns twips into pixels, limits them to the screen and then raises them to the
 * window's minimum. A null window is skipped both ways, so its stored size stays.
 */
#include "reader/ToolWindowSizes.h"

#include "settings/SettingsStore.h"
#include "ui/Twips.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace ToolWindowSizes {

namespace {

const QString kSection = QStringLiteral("Options");

struct Keys
{
    const char *width;
    const char *height;
};

constexpr Keys kBookmarks {"BMWidth", "BMHeight"};
constexpr Keys kXRef {"XRefWidth", "XRefHeight"};

void restoreOne(SettingsStore &store, QWidget *window, const Keys &keys)
{
    if (!window)
        return;
    // The designed size is the layout's smallest.
    if (QLayout *layout = window->layout())
        layout->activate();
    const QSize smallest = window->minimumSize();
    const int width = store.number(kSection, QLatin1String(keys.width), 0);
    const int height = store.number(kSection, QLatin1String(keys.height), 0);
    // A missing, zero or negative value becomes 0 here and is lifted to the minimum below, each
    // dimension by itself.
    QSize size(width > 0 ? Twips::toPixelsX(window, width) : 0, height > 0 ? Twips::toPixelsY(window, height) : 0);
    // A stored size larger than the screen is of another screen.
    if (const QScreen *screen = window->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    // The minimum is applied last and so wins over the screen: a minimum height of 700 on a screen
    // with 600 available gives 700.
    window->resize(size.expandedTo(smallest));
}

void saveOne(SettingsStore &store, const QWidget *window, const Keys &keys)
{
    if (!window)
        return;
    store.setNumber(kSection, QLatin1String(keys.width), Twips::fromPixelsX(window, window->width()));
    store.setNumber(kSection, QLatin1String(keys.height), Twips::fromPixelsY(window, window->height()));
}

} // namespace

void restore(SettingsStore &store, QWidget *bookmarks, QWidget *xref)
{
    restoreOne(store, bookmarks, kBookmarks);
    restoreOne(store, xref, kXRef);
}

void save(SettingsStore &store, const QWidget *bookmarks, const QWidget *xref)
{
    saveOne(store, bookmarks, kBookmarks);
    saveOne(store, xref, kXRef);
}

} // namespace ToolWindowSizes
