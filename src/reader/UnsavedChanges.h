#pragma once

#include <QCoreApplication>
#include <QStringList>

class QWidget;

// The changes of a run that could not be written at exit, told together in
// one message.
class UnsavedChanges
{
    Q_DECLARE_TR_FUNCTIONS(UnsavedChanges)

public:
    // `error` is the file and the reason, `what` what is lost.
    void add(const QString &error, const QString &what);
    bool any() const { return !m_lines.isEmpty(); }
    // The message, when anything was lost.
    void tell(QWidget *window) const;

private:
    QStringList m_lines;
};
