/*
 * Serves a plain string list to a view as a flat, read-only model. The row number is the position
 * in the list, so nothing is stored per entry, and an index is only good until the next
 * setEntries. Tool tips are computed on request by a function that may be unset.
 */
#include "lists/ReferenceListModel.h"

#include <QMimeData>

ReferenceListModel::ReferenceListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ReferenceListModel::setEntries(const QStringList &entries)
{
    // Must come before the list changes, so that views drop their old indexes instead of using
    // them on the new entries.
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

QModelIndex ReferenceListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_entries.size())
        return {};
    return createIndex(row, column);
}

int ReferenceListModel::rowCount(const QModelIndex &parent) const
{
    // Entries have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ReferenceListModel::data(const QModelIndex &index, int role) const
{
    // Turns away foreign and outdated indexes before at(), which requires a row inside the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &text = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text;
    case Qt::ToolTipRole: {
        const QString tip = m_entryToolTip ? m_entryToolTip(text) : QString();
        // An invalid variant tells the view that this entry has no tip.
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
        return {};
    }
}

Qt::ItemFlags ReferenceListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList ReferenceListModel::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData *ReferenceListModel::mimeData(const QModelIndexList &indexes) const
{
    QString text;
    for (const QModelIndex &index : indexes) {
        // Takes the first index that belongs to this model and ignores the rest.
        if (index.isValid() && index.model() == this) {
            text = m_entries.at(index.row());
            break;
        }
    }
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}
