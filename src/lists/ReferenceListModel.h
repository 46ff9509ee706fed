#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

// The entries of a reference list, one line of text each, in the order they
// were given. The list keeps the texts themselves rather than an item per
// entry, so tens of thousands of search results are listed in one step.
//
// Each row shows its entry; its tool tip is asked of the tool tip function
// only when the view wants it; what a drag of it carries is the entry as
// plain text.
class ReferenceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // An entry's tool tip as plain text; empty for none.
    using EntryToolTip = std::function<QString(const QString &entry)>;

    explicit ReferenceListModel(QObject *parent = nullptr);

    // Replaces every entry.
    void setEntries(const QStringList &entries);
    const QStringList &entries() const { return m_entries; }
    // The entry of a row; empty outside the list.
    QString entry(int row) const { return m_entries.value(row); }
    // The first row whose entry is exactly `entry`; -1 when none is.
    int rowOf(const QString &entry) const { return int(m_entries.indexOf(entry)); }

    void setEntryToolTip(EntryToolTip tip) { m_entryToolTip = std::move(tip); }

    // The view asks for every row's index when it lays the list out: no more
    // than a bounds check.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    // The entry of the first index as plain text (empty without one).
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    QStringList m_entries;
    EntryToolTip m_entryToolTip;
};
