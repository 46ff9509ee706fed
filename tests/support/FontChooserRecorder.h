#pragma once

#include "ui/FontChooser.h"

#include <QList>
#include <QQueue>

// Stands in for the font dialog while it lives: records each request and
// answers from a queue (cancelled when it runs dry).
class FontChooserRecorder : public FontChooser::Responder
{
public:
    struct Asked
    {
        QString title;
        FontChooser::Font preset;
        FontChooser::SizeRange sizes;
    };

    FontChooserRecorder() { FontChooser::setResponder(this); }
    ~FontChooserRecorder() override { FontChooser::setResponder(nullptr); }

    void queueChoice(const QString &family, double pointSize)
    {
        m_answers.enqueue(FontChooser::Font {family, pointSize});
    }
    void queueCancel() { m_answers.enqueue(std::nullopt); }

    QList<Asked> asked;

    std::optional<FontChooser::Font> choose(
        const QString &title, const FontChooser::Font &preset, const FontChooser::SizeRange &sizes) override
    {
        asked.append({title, preset, sizes});
        return m_answers.isEmpty() ? std::nullopt : m_answers.dequeue();
    }

private:
    QQueue<std::optional<FontChooser::Font>> m_answers;
};
