#pragma once

class QWidget;
class SettingsStore;

// The sizes the reader gave the bookmarks and cross-reference windows, in
// twips under "BMWidth", "BMHeight", "XRefWidth" and "XRefHeight". A size
// not stored, or smaller than the window's designed one, is the designed one.
namespace ToolWindowSizes {

void restore(SettingsStore &store, QWidget *bookmarks, QWidget *xref);
void save(SettingsStore &store, const QWidget *bookmarks, const QWidget *xref);

} // namespace ToolWindowSizes
