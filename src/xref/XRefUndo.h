#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class Catalogue;

// The reader's last changes to cross references, taken back newest first.
// One change is one action of the reader (adding, editing, deleting or
// dropping rows) and may touch several chapters: the chapter being read and
// those whose reciprocal entries it made or refreshed. Taking it back gives
// each of them its value from before, so no half of a link is left behind.
class XRefUndo
{
public:
    // How many changes can be taken back; older ones are forgotten.
    static constexpr int kSteps = 100;

    struct ChapterValue
    {
        int book = 0;
        int chapter = 0;
        QString value;
    };

    struct Step
    {
        // Where the reader made the change.
        int book = 0;
        int chapter = 0;
        // Each chapter it changed, with its value from before, once.
        QList<ChapterValue> before;
    };

    // The reader begins an action in chapter `chapter` of `book`.
    void begin(int book, int chapter);
    // The action changed this chapter, whose value was `before`. Only the
    // first change of a chapter in an action counts. Outside an action
    // nothing is kept.
    void changed(int book, int chapter, const QString &before);

    // An action that changed something is there to be taken back.
    bool canUndo() const;
    // The newest such action, no longer kept; nothing when there is none.
    std::optional<Step> takeNewest();
    // Values changed behind the history's back (all cross references
    // deleted) make what it kept meaningless.
    void clear();

    // Gives the chapters of the step their values from before; the books
    // whose values changed, each once.
    static QList<int> restore(Catalogue &catalogue, const Step &step);

private:
    void dropEmptyNewest();

    std::vector<Step> m_steps; // oldest first
    bool m_open = false; // the newest step is the action going on
};
