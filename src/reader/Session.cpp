/*
 * Turns the settings store into a Session at the start and back again at exit. readSession() first
 * brings old keys up to date, then reads each group with its own fallbacks. writeSession() stores
 * the same keys, putting defaults in place of a history or location the reader chose not to keep.
 * It does not call sync() itself.
 */
#include "reader/Session.h"

#include "lists/History.h"
#include "settings/SettingsStore.h"
#include "store/Catalogue.h"

#include <array>

namespace {

const QString kVersion = QStringLiteral("Version");
const QString kOptions = QStringLiteral("Options");

// Font sizes for the old DisplaySize steps 1 to 8, indexed by step minus one: step 3 gives 9.
constexpr std::array<int, 8> kDisplaySizeFonts = {6, 8, 9, 10, 12, 14, 16, 18};

QString historyKey(int n)
{
    return QStringLiteral("Bookmark%1").arg(n);
}

void recordLastUpdate(SettingsStore &store)
{
    // Stands for a missing key: a stored value is replaced only if it equals this word.
    const QString absent = QStringLiteral("boh");
    if (store.text(kVersion, QStringLiteral("LastUpdate"), absent) == absent)
        store.setText(kVersion, QStringLiteral("LastUpdate"), QStringLiteral("April 5, 2003"));
}

// Replaces an old DisplaySize with a FontSize once. The key is then set to -1, which the next
// start takes as nothing to do, so a FontSize chosen later is not overwritten. A value such as 9
// is dropped without touching FontSize.
void migrateDisplaySize(SettingsStore &store)
{
    const int size = store.number(kOptions, QStringLiteral("DisplaySize"), -1);
    if (size == -1)
        return;
    if (size >= 1 && size <= static_cast<int>(kDisplaySizeFonts.size()))
        store.setNumber(kOptions, QStringLiteral("FontSize"), kDisplaySizeFonts[static_cast<size_t>(size - 1)]);
    store.setNumber(kOptions, QStringLiteral("DisplaySize"), -1);
}

Location readLocation(SettingsStore &store)
{
    Location l;
    l.book = store.number(kOptions, QStringLiteral("LB"), 1);
    l.chapter = store.number(kOptions, QStringLiteral("LC"), 1);
    l.verse = store.number(kOptions, QStringLiteral("LV"), 1);
    // Only the book is checked, but a bad one resets chapter and verse too, as they would mean
    // nothing in another book. Text that is no number reads as 0 and so ends up here.
    if (l.book < 1 || l.book > kBookCount)
        l = Location {};
    return l;
}

// A place or size not above 0, or beyond any screen, falls back to the key's
// default.
int readPlace(SettingsStore &store, const char *key, int fallback)
{
    const int value = store.number(kOptions, QLatin1String(key), fallback);
    // A stored 0 counts as unset: MainTop 0 comes back as 570.
    return value > 0 && value <= kMaxTwips ? value : fallback;
}

WindowPlaces readPlaces(SettingsStore &store)
{
    const WindowPlaces d;
    WindowPlaces p;
    p.formHeight = readPlace(store, "FormHeight", d.formHeight);
    p.formWidth = readPlace(store, "FormWidth", d.formWidth);
    p.mainTop = readPlace(store, "MainTop", d.mainTop);
    p.mainLeft = readPlace(store, "MainLeft", d.mainLeft);
    p.bmTop = readPlace(store, "BMTop", d.bmTop);
    p.bmLeft = readPlace(store, "BMLeft", d.bmLeft);
    p.xrefTop = readPlace(store, "XRefTop", d.xrefTop);
    p.xrefLeft = readPlace(store, "XRefLeft", d.xrefLeft);
    p.wordTop = readPlace(store, "WordTop", d.wordTop);
    p.wordLeft = readPlace(store, "WordLeft", d.wordLeft);
    p.formState = store.number(kOptions, QStringLiteral("FormState"), d.formState);
    if (p.formState != 2)
        p.formState = 0; // 1 (minimized) and anything hand-typed start normal
    return p;
}

QStringList readHistory(SettingsStore &store)
{
    QStringList history;
    for (int n = 1; n <= kHistoryLimit; ++n) {
        const QString entry = store.text(kOptions, historyKey(n), QString());
        // Empty slots are skipped and the order is kept, so entries in slots 1 and 3 become the
        // first two of the list.
        if (!entry.isEmpty())
            history << entry;
    }
    return history;
}

} // namespace

Session readSession(SettingsStore &store)
{
    recordLastUpdate(store);
    // Must come before Options::read(), so that the options see the FontSize written here.
    migrateDisplaySize(store);
    // What the start writes reaches the file at once; a failure shows at exit,
    // where the same file is written again.
    store.sync();
    Session s;
    s.location = readLocation(store);
    s.history = readHistory(store);
    s.options = Options::read(store);
    s.places = readPlaces(store);
    return s;
}

void writeSession(SettingsStore &store, const Session &session, const QString &programDir)
{
    const WindowPlaces &p = session.places;
    store.setNumber(kOptions, QStringLiteral("FormState"), p.formState == 2 ? 2 : 0);
    session.options.write(store);
    store.setNumber(kOptions, QStringLiteral("FormHeight"), p.formHeight);
    store.setNumber(kOptions, QStringLiteral("FormWidth"), p.formWidth);
    store.setNumber(kOptions, QStringLiteral("MainTop"), p.mainTop);
    store.setNumber(kOptions, QStringLiteral("MainLeft"), p.mainLeft);
    store.setNumber(kOptions, QStringLiteral("BMTop"), p.bmTop);
    store.setNumber(kOptions, QStringLiteral("BMLeft"), p.bmLeft);
    store.setNumber(kOptions, QStringLiteral("XRefTop"), p.xrefTop);
    store.setNumber(kOptions, QStringLiteral("XRefLeft"), p.xrefLeft);
    store.setNumber(kOptions, QStringLiteral("WordTop"), p.wordTop);
    store.setNumber(kOptions, QStringLiteral("WordLeft"), p.wordLeft);

    const QStringList history = session.options.SaveHistory ? session.history : QStringList();
    // Every slot is written, because value() gives an empty string past the end of the list. With
    // two entries, slots 3 and up are blanked, so older entries do not return at the next start.
    // Entries beyond kHistoryLimit are not stored.
    for (int n = 1; n <= kHistoryLimit; ++n)
        store.setText(kOptions, historyKey(n), history.value(n - 1));

    const Location l = session.options.SaveLoc ? session.location : Location {};
    store.setNumber(kOptions, QStringLiteral("LB"), l.book);
    store.setNumber(kOptions, QStringLiteral("LC"), l.chapter);
    store.setNumber(kOptions, QStringLiteral("LV"), l.verse);
    store.setBoolean(kOptions, QStringLiteral("SaveLoc"), session.options.SaveLoc);
    store.setText(kVersion, QStringLiteral("CurrentVersion"), QLatin1String(kProgramVersion));
    store.setText(kVersion, QStringLiteral("Path"), programDir);
}
